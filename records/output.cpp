/*
 * Replaces a file only once its new content is complete: the data go to a temporary file beside
 * the target, and commit renames it over the target. Call open first and commit last; whatever
 * ends without a successful commit goes through discard, which closes and removes the temporary
 * file.
 */
#include "records/output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/png_writer.h"

namespace {

// Reads errno, so call it before anything else can change it.
std::string reason(const std::string& path)
{
    return "cannot write " + path + ": " + std::strerror(errno);
}

} // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const std::string& path, std::string& error)
{
    discard();
    m_path = path;
    // Being in the target's directory keeps the rename within one file system.
    std::string pattern = path + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = reason(path);
        return false;
    }
    m_temp = pattern;
    m_file = fdopen(fd, "w");
    if (m_file == nullptr) {
        error = reason(path);
        ::close(fd);
        discard();
        return false;
    }
    // Rows are written one by one: a large buffer keeps that cheap.
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (m_file == nullptr) {
        error = "cannot write " + m_path;
        return false;
    }
    const bool written = std::ferror(m_file) == 0 && std::fflush(m_file) == 0;
    const int saved = errno;
    const bool closed = std::fclose(m_file) == 0;
    // fclose ends the stream even when it fails, so discard must not close it again.
    m_file = nullptr;
    if (!written || !closed) {
        errno = written ? errno : saved;
        error = reason(m_path);
        discard();
        return false;
    }
    // The temporary file is made private by mkstemp; the target gets the
    // usual permissions of a new file.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is restored at once; 022 turns 0666 into
    // 0644.
    umask(mask);
    chmod(m_temp.c_str(), 0666 & ~mask);
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        error = reason(m_path);
        discard();
        return false;
    }
    // With the name cleared, the destructor has nothing left to remove.
    m_temp.clear();
    return true;
}

void OutputFile::discard()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());
        m_temp.clear();
    }
}

bool write_png_whole(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error)
{
    OutputFile out;
    if (!out.open(path, error))
        return false;
    std::string png_error;
    if (!write_indexed_png(out.temp_path(), fb, monochrome, &png_error)) {
        error = "cannot write " + path + ": " + png_error;
        return false;
    }
    return out.commit(error);
}
