#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/png_writer.h"

namespace {

constexpr int stop_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE };
// The signals the writer takes while a temporary file exists: the stop
// signals, and SIGXFSZ, ignored so that a file size limit fails the write.
constexpr int taken_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ };

// The temporary files that exist now, for the signal handler: fixed slots
// of a folder's descriptor and a plain name, so that the handler only reads
// memory and unlinks. What each signal did before the first temporary file
// is put back once the last one is gone, so that a program's own handling
// of the signals (the window's Ctrl+C) is as it was between outputs.
struct TempFiles {
    static constexpr int slots = 8;
    char names[slots][NAME_MAX + 1];
    volatile std::sig_atomic_t dirs[slots];
    volatile std::sig_atomic_t used[slots];
    struct sigaction previous[std::size(taken_signals)];
    bool replaced[std::size(taken_signals)];
};
TempFiles g_temps;

bool any_temp()
{
    for (int i = 0; i < TempFiles::slots; ++i)
        if (g_temps.used[i])
            return true;
    return false;
}

void restore_handlers()
{
    for (size_t k = 0; k < std::size(taken_signals); ++k) {
        if (g_temps.replaced[k])
            sigaction(taken_signals[k], &g_temps.previous[k], nullptr);
        g_temps.replaced[k] = false;
    }
}

extern "C" void remove_temps_and_stop(int sig)
{
    for (int i = 0; i < TempFiles::slots; ++i)
        if (g_temps.used[i])
            unlinkat(g_temps.dirs[i], g_temps.names[i], 0);
    // The signal then does what it did without this handler.
    for (size_t k = 0; k < std::size(taken_signals); ++k)
        if (taken_signals[k] == sig && g_temps.replaced[k])
            sigaction(sig, &g_temps.previous[k], nullptr);
    std::raise(sig);
}

// Before the first temporary file: a signal the program ignores (nohup)
// stays ignored.
void install_handlers()
{
    for (size_t k = 0; k < std::size(taken_signals); ++k) {
        const int sig = taken_signals[k];
        if (g_temps.replaced[k] || sigaction(sig, nullptr, &g_temps.previous[k]) != 0
            || g_temps.previous[k].sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = sig == SIGXFSZ ? SIG_IGN : remove_temps_and_stop;
        sigemptyset(&action.sa_mask);
        for (int other : stop_signals)
            sigaddset(&action.sa_mask, other);
        g_temps.replaced[k] = sigaction(sig, &action, nullptr) == 0;
    }
}

// Holds the stop signals back while a temporary file comes or goes, so that
// none can stop the program between the file's making (or renaming) and its
// entry in the table: a pending one is delivered at the end.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : stop_signals)
            sigaddset(&set, sig);
        sigprocmask(SIG_BLOCK, &set, &m_before);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t m_before;
};

int register_temp(int dir, const std::string& name)
{
    if (!any_temp())
        install_handlers();
    for (int i = 0; i < TempFiles::slots; ++i) {
        if (g_temps.used[i])
            continue;
        std::memcpy(g_temps.names[i], name.c_str(), name.size() + 1);
        g_temps.dirs[i] = dir;
        g_temps.used[i] = 1;
        return i;
    }
    return -1;
}

void unregister_temp(int& slot)
{
    if (slot >= 0)
        g_temps.used[slot] = 0;
    slot = -1;
    if (!any_temp())
        restore_handlers();
}

std::string reason(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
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
std::string temp_suffix()
{
    static constexpr char letters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long v = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u
            ^ static_cast<unsigned long long>(getpid());
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(v);
            v = v * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string s;
    for (unsigned char b : bytes)
        s += letters[b % (sizeof letters - 1)];
    return s;
}

// Where a path leads by the link rules: its folder, open, and its name
// there; the kind of what stands there (when anything does).
struct Resolved {
    int dir = -1;
    std::string name;
    bool exists = false;
    struct stat st { };
};

// Whether the kernel's protected_symlinks rule lets the caller follow the
// link `link` in the folder `folder`: anywhere but a sticky folder that all
// may write to, and there only a link of the caller or of the folder's owner.
bool may_follow(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Follows `path` to the file an output replaces. False with the message;
// `refused` says the link rules refused it (rather than a missing folder).
bool resolve(const std::string& path, Resolved& r, std::string& error, bool& refused)
{
    refused = false;
    std::string current = path;
    while (current.size() > 1 && current.back() == '/')
        current.pop_back();
    if (current != path || current == "/") {
        // A name that ends in a slash can only be a folder.
        struct stat st { };
        if (stat(path.c_str(), &st) != 0) {
            error = reason(path, errno);
            return false;
        }
        refused = true;
        error = S_ISDIR(st.st_mode) ? "cannot write " + path + ": it is a directory"
                                    : reason(path, ENOTDIR);
        return false;
    }
    for (int depth = 0; depth < 40; ++depth) {
        const size_t slash = current.rfind('/');
        const std::string dir = slash == std::string::npos ? "."
            : slash == 0                                   ? "/"
                                                           : current.substr(0, slash);
        const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        r.dir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (r.dir < 0) {
            error = reason(path, errno);
            return false;
        }
        r.name = name;
        if (fstatat(r.dir, name.c_str(), &r.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = reason(path, errno);
                close_fd(r.dir);
                return false;
            }
            if (depth > 0) {
                error = "cannot write " + path
                    + ": the symbolic link leads to nothing (a dangling link is not followed)";
                refused = true;
                close_fd(r.dir);
                return false;
            }
            r.exists = false;
            return true;
        }
        if (!S_ISLNK(r.st.st_mode)) {
            r.exists = true;
            return true;
        }
        struct stat folder { };
        if (fstat(r.dir, &folder) != 0 || !may_follow(r.st, folder)) {
            error = "cannot write " + path
                + ": a symbolic link in a sticky folder that all may write to is followed only "
                  "when it is the caller's or the folder owner's";
            refused = true;
            close_fd(r.dir);
            return false;
        }
        std::string link(static_cast<size_t>(r.st.st_size > 0 ? r.st.st_size : 255) + 1, '\0');
        const ssize_t n = readlinkat(r.dir, name.c_str(), link.data(), link.size());
        close_fd(r.dir);
        if (n <= 0) {
            error = reason(path, n < 0 ? errno : ENOENT);
            return false;
        }
        link.resize(static_cast<size_t>(n));
        current = link[0] == '/' ? link : dir + "/" + link;
    }
    error = reason(path, ELOOP);
    return false;
}

// A target kind the writer refuses: a folder, a block device, a socket, an
// immutable or append-only file. Empty when it is written.
std::string refused_kind(const Resolved& r)
{
    if (!r.exists)
        return {};
    const mode_t mode = r.st.st_mode;
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISBLK(mode))
        return "it is a block device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    if (!S_ISREG(mode))
        return {};
    const int fd = openat(r.dir, r.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    int flags = 0;
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (known && (flags & FS_IMMUTABLE_FL))
        return "it is immutable (chattr +i)";
    if (known && (flags & FS_APPEND_FL))
        return "it is append-only (chattr +a)";
    return {};
}

// The names of the extended attributes of the file at `path` (a link is not
// followed). False when they cannot be read; none on a file system without.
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
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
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
        return fail(error, "an output needs a file name", true);
    if (path == "-") {
        m_file = stdout;
        return true;
    }
    Resolved r;
    bool refused = false;
    if (!resolve(path, r, error, refused))
        return fail(error, error, refused);
    m_dir = r.dir;
    m_name = r.name;
    m_exists = r.exists;
    m_st = r.st;
    const std::string kind = refused_kind(r);
    if (!kind.empty())
        return fail(error, "cannot write " + path + ": " + kind, true);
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
                "cannot write " + m_path + ": no program opened the FIFO for reading within "
                    + wait_text(m_fifo_wait),
                false);
        timespec pause { 0, 50'000'000 };
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) { }
    }
    if (fd < 0)
        return fail(error, reason(m_path, errno), false);
    struct stat now { };
    if (fstat(fd, &now) != 0 || now.st_dev != m_st.st_dev || now.st_ino != m_st.st_ino) {
        ::close(fd);
        return fail(error, "cannot write " + m_path + ": it changed while it was opened", true);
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
        const HeldSignals held;
        for (int tries = 0; tries < 100 && fd < 0; ++tries) {
            std::string name = m_name + "." + temp_suffix();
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
                m_slot = register_temp(m_dir, m_temp);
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
    error = "cannot write " + m_path
        + ": it changed during the run (a file or a link was put in its place)";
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
        error = "cannot write " + m_path + ": it changed during the run";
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
        const HeldSignals held;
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
        const HeldSignals held;
        if (renameat(m_dir, m_temp.c_str(), m_dir, m_name.c_str()) != 0)
            return fail(error, reason(m_path, errno), false);
        unregister_temp(m_slot);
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
        const HeldSignals held;
        unlinkat(m_dir, m_temp.c_str(), 0);
        m_temp.clear();
        unregister_temp(m_slot);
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

namespace {

// What a file is for the comparisons: an existing file's device and inode,
// or a new name's folder and the name; standard output apart.
struct FileId {
    bool standard_output = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name; // of a new file
    bool direct = false; // a FIFO or a device, written as it is: it loses nothing
    bool operator==(const FileId& o) const
    {
        return standard_output == o.standard_output && dev == o.dev && ino == o.ino
            && name == o.name;
    }
};

bool output_id(const std::string& path, FileId& id, std::string& error)
{
    id = FileId {};
    if (path == "-") {
        id.standard_output = true;
        return true;
    }
    Resolved r;
    bool refused = false;
    if (!resolve(path, r, error, refused)) {
        // A folder that cannot be opened is reported by the output's check;
        // the name stands for itself here.
        if (refused)
            return false;
        id.name = std::filesystem::path(path).lexically_normal().string();
        return true;
    }
    struct stat st = r.st;
    if (!r.exists) {
        fstat(r.dir, &st);
        id.name = r.name;
    }
    close_fd(r.dir);
    id.direct = r.exists && !S_ISREG(st.st_mode);
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return true;
}

bool input_id(const std::string& path, FileId& id)
{
    id = FileId {};
    if (path == "-") {
        id.standard_output = true;
        return true;
    }
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return false;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return true;
}

std::string same_text(const std::string& a, const std::string& b, const std::string& path)
{
    return a + " and " + b + " name the same file, "
        + (path == "-" ? std::string("standard output") : path);
}

} // namespace

void RunFiles::input(std::string what, std::string path)
{
    m_inputs.push_back({ std::move(what), std::move(path) });
}

void RunFiles::input_folder(std::string what, std::string dir)
{
    m_folders.push_back({ std::move(what), std::move(dir) });
}

void RunFiles::output(std::string what, std::string path)
{
    m_outputs.push_back({ std::move(what), std::move(path) });
}

bool RunFiles::check(std::string& error) const
{
    std::vector<FileId> outputs(m_outputs.size());
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        if (!output_id(m_outputs[i].path, outputs[i], error))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (outputs[j] == outputs[i]) {
                error = same_text(m_outputs[j].what, m_outputs[i].what, m_outputs[i].path);
                return false;
            }
    }
    auto output_of = [&](const FileId& id) {
        // An input read from a device or a FIFO is not harmed by writing to it.
        for (size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i] == id && !outputs[i].direct)
                return static_cast<int>(i);
        return -1;
    };
    for (const Entry& in : m_inputs) {
        FileId id;
        const int o = input_id(in.path, id) ? output_of(id) : -1;
        if (o >= 0) {
            error = same_text(in.what, m_outputs[static_cast<size_t>(o)].what, in.path);
            return false;
        }
    }
    for (const Entry& folder : m_folders) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder.path, ec), end; !ec && it != end;
             it.increment(ec)) {
            FileId id;
            const int o = input_id(it->path().string(), id) ? output_of(id) : -1;
            if (o >= 0) {
                error = same_text(
                    folder.what + " " + it->path().lexically_relative(folder.path).string(),
                    m_outputs[static_cast<size_t>(o)].what, m_outputs[static_cast<size_t>(o)].path);
                return false;
            }
        }
    }
    return true;
}

bool same_file(const std::string& a, const std::string& b)
{
    FileId ia, ib;
    std::string error;
    if (!output_id(a, ia, error) || !output_id(b, ib, error))
        return a == b;
    return ia == ib;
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
