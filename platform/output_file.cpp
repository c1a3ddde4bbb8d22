#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/png_writer.h"

namespace {

// The temporary files that exist now, for the signal handler: fixed slots
// of plain characters, so that the handler only reads memory and unlinks.
constexpr int temp_slots = 8;
constexpr size_t temp_path_size = 4096;
char g_temp_paths[temp_slots][temp_path_size];
volatile std::sig_atomic_t g_temp_used[temp_slots];

constexpr int stop_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE };

// What each stop signal did before the first temporary file, put back once
// the last one is gone, so that a program's own handling of the signals
// (the window's Ctrl+C) is as it was between outputs.
struct sigaction g_previous[std::size(stop_signals)];
bool g_replaced[std::size(stop_signals)];

bool any_temp()
{
    for (int i = 0; i < temp_slots; ++i)
        if (g_temp_used[i])
            return true;
    return false;
}

void restore_handlers()
{
    for (size_t k = 0; k < std::size(stop_signals); ++k) {
        if (g_replaced[k])
            sigaction(stop_signals[k], &g_previous[k], nullptr);
        g_replaced[k] = false;
    }
}

extern "C" void remove_temps_and_stop(int sig)
{
    for (int i = 0; i < temp_slots; ++i)
        if (g_temp_used[i])
            unlink(g_temp_paths[i]);
    // The signal then does what it did without this handler.
    for (size_t k = 0; k < std::size(stop_signals); ++k)
        if (stop_signals[k] == sig && g_replaced[k])
            sigaction(sig, &g_previous[k], nullptr);
    std::raise(sig);
}

// Before the first temporary file: a signal the program ignores (nohup)
// stays ignored.
void install_handlers()
{
    for (size_t k = 0; k < std::size(stop_signals); ++k) {
        const int sig = stop_signals[k];
        if (g_replaced[k] || sigaction(sig, nullptr, &g_previous[k]) != 0
            || g_previous[k].sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = remove_temps_and_stop;
        sigemptyset(&action.sa_mask);
        for (int other : stop_signals)
            sigaddset(&action.sa_mask, other);
        g_replaced[k] = sigaction(sig, &action, nullptr) == 0;
    }
}

int register_temp(const std::string& path)
{
    if (path.size() >= temp_path_size)
        return -1;
    if (!any_temp())
        install_handlers();
    for (int i = 0; i < temp_slots; ++i) {
        if (g_temp_used[i])
            continue;
        std::memcpy(g_temp_paths[i], path.c_str(), path.size() + 1);
        g_temp_used[i] = 1;
        return i;
    }
    if (!any_temp())
        restore_handlers();
    return -1;
}

void unregister_temp(int& slot)
{
    if (slot >= 0)
        g_temp_used[slot] = 0;
    slot = -1;
    if (!any_temp())
        restore_handlers();
}

std::string reason(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
}

std::string directory_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, also when
// the last link points to a file not made yet. False (errno ELOOP) for a
// chain too long.
bool follow_links(const std::string& path, std::string& target)
{
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st { };
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return true;
        link.resize(static_cast<size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : directory_of(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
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

// Whether the directory's entries (a rename in it) are on the disk. A
// directory that cannot be opened for reading cannot be synced and is left
// as it is.
bool directory_synced(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool ok = synced(fd);
    const int sync_error = errno;
    ::close(fd);
    errno = sync_error;
    return ok;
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
    if (path.empty()) {
        error = "an output needs a file name";
        return false;
    }
    if (path == "-") {
        m_file = stdout;
        return true;
    }
    if (!follow_links(path, m_target)) {
        error = reason(path, errno);
        return false;
    }
    struct stat st { };
    const bool exists = stat(m_target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error = reason(path, errno);
        return false;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        error = "cannot write " + path + ": it is a directory";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a FIFO or a socket: written as it is.
        const int fd = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || (m_file = fdopen(fd, "w")) == nullptr) {
            error = reason(path, errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        return true;
    }
    std::string pattern = m_target + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = reason(path, errno);
        return false;
    }
    m_temp = pattern;
    m_slot = register_temp(m_temp);
    if (exists) {
        // Owner first: a change of owner clears the set-id bits.
        if (geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) { }
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    m_file = fdopen(fd, "w");
    if (m_file == nullptr) {
        error = reason(path, errno);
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
    if (m_file == stdout) {
        m_file = nullptr;
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            error = "cannot write to standard output: " + std::string(std::strerror(write_errno()));
            return false;
        }
        return true;
    }
    // A temporary file is on the disk before it replaces the target, so that
    // a crash after the rename cannot leave the target empty or short.
    const bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0
        && (m_temp.empty() || synced(fileno(m_file)));
    const int write_error = write_errno();
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed) {
        error = reason(m_path, written ? write_errno() : write_error);
        discard();
        return false;
    }
    if (m_temp.empty())
        return true;
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        error = reason(m_path, errno);
        discard();
        return false;
    }
    unregister_temp(m_slot);
    m_temp.clear();
    // The rename is on the disk once its directory is.
    if (!directory_synced(directory_of(m_target))) {
        error = reason(m_path, write_errno());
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
        unlink(m_temp.c_str());
        m_temp.clear();
    }
    unregister_temp(m_slot);
}

std::string output_path(const std::string& path)
{
    return path == "-" ? path : absolute_path(path);
}

bool check_output(const std::string& path, std::string& error)
{
    if (path == "-")
        return true;
    std::string target;
    struct stat st { };
    if (!path.empty() && follow_links(path, target) && stat(target.c_str(), &st) == 0
        && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
        if (access(target.c_str(), W_OK) == 0)
            return true;
        error = reason(path, errno);
        return false;
    }
    OutputFile check;
    return check.open(path, error);
}

bool same_file(const std::string& a, const std::string& b)
{
    if (a == "-" || b == "-")
        return a == b;
    struct stat sa {
    }, sb {};
    const bool a_exists = stat(a.c_str(), &sa) == 0;
    const bool b_exists = stat(b.c_str(), &sb) == 0;
    if (a_exists || b_exists)
        return a_exists && b_exists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string ta, tb;
    follow_links(a, ta);
    follow_links(b, tb);
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(ta, ea), ea);
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(tb, eb), eb);
    return ea || eb ? ta == tb : ca == cb;
}

bool write_png_file(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error)
{
    OutputFile out;
    if (!out.open(path, error))
        return false;
    std::string message;
    if (!write_indexed_png(out.stream(), fb, monochrome, &message)) {
        error = "cannot write " + path + ": " + message;
        return false;
    }
    return out.commit(error);
}
