#include "platform/output_file.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/output_target.h"
#include "platform/paths.h"
#include "platform/png_writer.h"
#include "platform/temp_files.h"
#include "platform/texts.h"

namespace {

std::string reason(const std::string& path, int error)
{
    return output_reason(path, error);
}

// The reason of a failed write: errno, or a plain one when it says nothing.
int write_errno()
{
    return errno != 0 ? errno : EIO;
}

// Whether what was written to `fd` is on the disk. A file system that
// cannot sync (EINVAL) is taken at its word.
bool synced(int fd)
{
    return fsync(fd) == 0 || errno == EINVAL;
}

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Six letters and digits for a temporary file's name.

bool attribute_names(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t n = llistxattr(path.c_str(), list.data(), list.size());
    if (n < 0)
        return false;
    list.resize(static_cast<size_t>(n));
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

// Copies the extended attributes (ACLs among them) of `path` to `fd`.
// False when one of them cannot be read or set.
bool copy_attributes(const std::string& path, int fd)
{
    std::vector<std::string> names;
    if (!attribute_names(path, names))
        return false;
    for (const std::string& name : names) {
        const ssize_t size = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t n = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n < 0 || fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(n), 0) != 0)
            return false;
    }
    return true;
}

std::string wait_text(int ms)
{
    return ms % 1000 == 0 ? say("{1} с", "{1} s", { std::to_string(ms / 1000) })
                          : say("{1} мс", "{1} ms", { std::to_string(ms) });
}
} // namespace

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::fail(std::string& error, const std::string& text, bool refused)
{
    error = text;
    discard();
    m_refused = refused;
    return false;
}

bool OutputFile::open(const std::string& path, std::string& error)
{
    return open_target(path, false, error);
}

bool OutputFile::open_target(const std::string& path, bool probe, std::string& error)
{
    discard();
    m_refused = false;
    m_path = path;
    if (path.empty())
        return fail(error, say("у вывода нет имени файла", "an output needs a file name"), true);
    if (path == "-") {
        m_file = stdout;
        return true;
    }
    Resolved r;
    bool refused = false;
    if (!resolve_output(path, r, error, refused))
        return fail(error, error, refused);
    m_dir = r.dir;
    m_name = r.name;
    m_exists = r.exists;
    m_st = r.st;
    const std::string kind = refused_kind(r);
    if (!kind.empty())
        return fail(error, cannot_write(path, kind), true);
    if (m_exists && !S_ISREG(m_st.st_mode)) {
        // A FIFO or a character device: written as it is.
        if (!probe)
            return open_direct(error);
        if (faccessat(m_dir, m_name.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(error, reason(path, errno), false);
        return true;
    }
    return make_temp(error);
}

bool OutputFile::open_direct(std::string& error)
{
    const bool fifo = S_ISFIFO(m_st.st_mode);
    const int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0);
    int fd = -1;
    // A FIFO opened for writing without a reader fails at once (ENXIO):
    // tried again every 50 ms for the wait.
    for (int waited = 0;; waited += 50) {
        fd = openat(m_dir, m_name.c_str(), flags);
        if (fd >= 0 || errno != ENXIO || !fifo)
            break;
        if (waited >= m_fifo_wait)
            return fail(error,
                cannot_write(m_path,
                    say("за {1} ни одна программа не открыла FIFO для чтения",
                        "no program opened the FIFO for reading within {1}",
                        { wait_text(m_fifo_wait) })),
                false);
        timespec pause { 0, 50'000'000 };
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) { }
    }
    if (fd < 0)
        return fail(error, reason(m_path, errno), false);
    struct stat now { };
    if (fstat(fd, &now) != 0 || now.st_dev != m_st.st_dev || now.st_ino != m_st.st_ino) {
        ::close(fd);
        return fail(error,
            cannot_write(
                m_path, say("файл сменился, пока его открывали", "it changed while it was opened")),
            true);
    }
    if (fifo)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = fdopen(fd, "w");
    if (m_file == nullptr) {
        const int e = errno;
        ::close(fd);
        return fail(error, reason(m_path, e), false);
    }
    return true;
}

bool OutputFile::make_temp(std::string& error)
{
    int fd = -1;
    {
        const temp_files::HeldSignals held;
        for (int tries = 0; tries < 100 && fd < 0; ++tries) {
            std::string name = m_name + "." + temp_files::suffix();
            if (name.size() > NAME_MAX)
                name = m_name.substr(0, NAME_MAX - 7) + name.substr(name.size() - 7);
            // A new target's mode is the umask's (or the folder's default
            // ACL's), as for any new file; an old one's is set below.
            fd = openat(m_dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                m_exists ? 0600 : 0666);
            if (fd < 0 && errno != EEXIST)
                break;
            if (fd >= 0) {
                m_temp = name;
                m_slot = temp_files::enter(m_dir, m_temp);
            }
        }
    }
    if (fd < 0)
        return fail(error, reason(m_path, errno), false);
    m_file = fdopen(fd, "w+");
    if (m_file == nullptr) {
        const int e = errno;
        ::close(fd);
        return fail(error, reason(m_path, e), false);
    }
    if (m_exists && !keep_attributes(fd, error))
        return false;
    // Rows are written one by one: a large buffer keeps that cheap.
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool OutputFile::keep_attributes(int fd, std::string& error)
{
    // Owner first: a change of owner clears the set-id bits.
    bool kept = (m_st.st_uid == geteuid() && m_st.st_gid == getegid())
        || fchown(fd, m_st.st_uid, m_st.st_gid) == 0;
    // An ACL the folder's default gave the new file is not the target's.
    fremovexattr(fd, "system.posix_acl_access");
    fchmod(fd, m_st.st_mode & 07777);
    const std::string source = "/proc/self/fd/" + std::to_string(m_dir) + "/" + m_name;
    kept = copy_attributes(source, fd) && kept;
    if (kept)
        return true;
    if (faccessat(m_dir, m_name.c_str(), W_OK, AT_EACCESS) == 0) {
        m_in_place = true;
        return true;
    }
    // The caller's own file may lose what cannot be kept; another user's
    // file is not made the caller's.
    if (m_st.st_uid == geteuid())
        return true;
    return fail(error, reason(m_path, EACCES), false);
}

bool OutputFile::unchanged(std::string& error)
{
    struct stat now { };
    const bool exists = fstatat(m_dir, m_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        error = reason(m_path, errno);
        return false;
    }
    // The kind and owner too: a file removed may give its inode number to
    // the link made next.
    if (exists == m_exists
        && (!exists
            || (now.st_dev == m_st.st_dev && now.st_ino == m_st.st_ino
                && (now.st_mode & S_IFMT) == (m_st.st_mode & S_IFMT) && now.st_uid == m_st.st_uid)))
        return true;
    error = cannot_write(m_path,
        say("файл сменился во время работы (на его место поставлен файл или ссылка)",
            "it changed during the run (a file or a link was put in its place)"));
    m_refused = true;
    return false;
}

bool OutputFile::copy_in_place(std::string& error)
{
    const int target = openat(m_dir, m_name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (target < 0) {
        error = reason(m_path, errno);
        return false;
    }
    struct stat now { };
    if (fstat(target, &now) != 0 || now.st_dev != m_st.st_dev || now.st_ino != m_st.st_ino) {
        ::close(target);
        error = cannot_write(
            m_path, say("файл сменился во время работы", "it changed during the run"));
        m_refused = true;
        return false;
    }
    const int temp = fileno(m_file);
    bool ok = ftruncate(target, 0) == 0 && lseek(temp, 0, SEEK_SET) == 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(temp, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(target, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    ok = ok && synced(target);
    const int e = write_errno();
    ::close(target);
    if (!ok)
        error = reason(m_path, e);
    return ok;
}

bool OutputFile::commit(std::string& error)
{
    m_refused = false;
    if (m_file == nullptr) {
        error = cannot_write(m_path);
        return false;
    }
    if (m_file == stdout) {
        m_file = nullptr;
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            error = say("нельзя записать в стандартный вывод: {1}",
                "cannot write to standard output: {1}", { system_reason(write_errno()) });
            return false;
        }
        return true;
    }
    // A temporary file is on the disk before it replaces the target, so that
    // a crash after the rename cannot leave the target empty or short.
    const bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0
        && (m_temp.empty() || synced(fileno(m_file)));
    const int write_error = write_errno();
    if (!written)
        return fail(error, reason(m_path, write_error), false);
    if (m_temp.empty()) {
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!closed)
            return fail(error, reason(m_path, write_errno()), false);
        discard();
        return true;
    }
    if (!unchanged(error)) {
        const bool refused = m_refused;
        return fail(error, error, refused);
    }
    if (m_in_place) {
        // A stop signal waits for the copy: the target is never left half
        // written.
        const temp_files::HeldSignals held;
        if (!copy_in_place(error)) {
            const bool refused = m_refused;
            return fail(error, error, refused);
        }
        discard();
        return true;
    }
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed)
        return fail(error, reason(m_path, write_errno()), false);
    {
        const temp_files::HeldSignals held;
        if (renameat(m_dir, m_temp.c_str(), m_dir, m_name.c_str()) != 0)
            return fail(error, reason(m_path, errno), false);
        temp_files::remove(m_slot);
        m_temp.clear();
    }
    // The rename is on the disk once its folder is.
    const bool dir_synced = synced(m_dir);
    const int sync_error = write_errno();
    discard();
    if (!dir_synced) {
        error = reason(m_path, sync_error);
        return false;
    }
    return true;
}

void OutputFile::discard()
{
    if (m_file != nullptr && m_file != stdout)
        std::fclose(m_file);
    m_file = nullptr;
    if (!m_temp.empty()) {
        const temp_files::HeldSignals held;
        unlinkat(m_dir, m_temp.c_str(), 0);
        m_temp.clear();
        temp_files::remove(m_slot);
    }
    close_fd(m_dir);
    m_in_place = false;
}

std::string output_path(const std::string& path)
{
    return path == "-" ? path : absolute_path(path);
}

bool check_output(const std::string& path, std::string& error, bool* refused)
{
    OutputFile check;
    const bool ok = check.open_target(path, true, error);
    if (refused)
        *refused = !ok && check.refused();
    return ok;
}

bool write_png_file(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error)
{
    OutputFile out;
    if (!out.open(path, error))
        return false;
    std::string message;
    if (!write_indexed_png(out.stream(), fb, monochrome, &message)) {
        error = cannot_write(path, message);
        return false;
    }
    return out.commit(error);
}
