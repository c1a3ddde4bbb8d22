/*
 * Turns the path an output was given into an open folder, a name in it and a stat of what stands
 * there, and words the refusals. OutputFile::open_target first calls resolve_output, which follows
 * the last component's symbolic links one by one, then gives the result to refused_kind for a
 * verdict on the kind of target. On success the open folder passes to the caller, who closes it;
 * on failure it is already closed. Messages carry the path as given, even after links have led
 * elsewhere.
 */
#include "platform/output_target.h"

#include <cerrno>
#include <fcntl.h>
#if __has_include(<linux/fs.h>)
#include <linux/fs.h>
#endif
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/texts.h"

namespace {

// Whether the kernel's protected_symlinks rule lets the caller follow the
// link `link` in the folder `folder`: anywhere but a sticky folder that all
// may write to, and there only a link of the caller or of the folder's owner.
bool may_follow(const struct stat& link, const struct stat& folder)
{
    // Both bits are needed: mode 1777 is shared, while 0755 or a plain 0777 is not, and there any
    // link may be followed.
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

void close_dir(Resolved& r)
{
    if (r.dir >= 0)
        ::close(r.dir);
    // With -1 a second call does nothing, rather than closing a number that may by then belong to
    // another open file.
    r.dir = -1;
}

} // namespace

std::string cannot_write(const std::string& path, const std::string& reason)
{
    if (reason.empty())
        return say("нельзя записать {1}", "cannot write {1}", { path });
    return say("нельзя записать {1}: {2}", "cannot write {1}: {2}", { path, reason });
}

std::string output_reason(const std::string& path, int error)
{
    return cannot_write(path, system_reason(error));
}

// The path must not be empty: open_target turns that away first. `refused` is true where a rule
// forbids the target, false where a system call failed or the links ran too long.
bool resolve_output(const std::string& path, Resolved& r, std::string& error, bool& refused)
{
    refused = false;
    std::string current = path;
    while (current.size() > 1 && current.back() == '/')
        current.pop_back();
    // The root needs its own test, as the loop above leaves "/" unstripped and so equal to `path`.
    if (current != path || current == "/") {
        // A name that ends in a slash can only be a folder.
        struct stat st { };
        if (stat(path.c_str(), &st) != 0) {
            error = output_reason(path, errno);
            return false;
        }
        refused = true;
        error = S_ISDIR(st.st_mode) ? cannot_write(path, say("это каталог", "it is a directory"))
                                    : output_reason(path, ENOTDIR);
        return false;
    }
    // Each round handles one name, so a chain of 39 links still resolves and a fortieth ends in
    // ELOOP.
    for (int depth = 0; depth < 40; ++depth) {
        const size_t slash = current.rfind('/');
        // "a.csv" gives "." and "a.csv", "/a.csv" gives "/" and "a.csv", "out/a.csv" gives "out"
        // and "a.csv".
        const std::string dir = slash == std::string::npos ? "."
            : slash == 0                                   ? "/"
                                                           : current.substr(0, slash);
        const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        // Links among the folders are left to the kernel here; only the last name is checked by
        // hand.
        r.dir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (r.dir < 0) {
            error = output_reason(path, errno);
            return false;
        }
        r.name = name;
        if (fstatat(r.dir, name.c_str(), &r.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = output_reason(path, errno);
                close_dir(r);
                return false;
            }
            if (depth > 0) {
                error = cannot_write(path,
                    say("символическая ссылка ведёт в никуда (ссылка в никуда не проходится)",
                        "the symbolic link leads to nothing (a dangling link is not followed)"));
                refused = true;
                close_dir(r);
                return false;
            }
            // r.st holds nothing useful in this case, so callers must look at r.exists first.
            r.exists = false;
            return true;
        }
        if (!S_ISLNK(r.st.st_mode)) {
            r.exists = true;
            return true;
        }
        struct stat folder { };
        if (fstat(r.dir, &folder) != 0 || !may_follow(r.st, folder)) {
            error = cannot_write(path,
                say("символическая ссылка в каталоге со sticky-битом, куда могут писать все, "
                    "проходится, только если это ссылка самого вызывающего или владельца "
                    "каталога",
                    "a symbolic link in a sticky folder that all may write to is followed only "
                    "when it is the caller's or the folder owner's"));
            refused = true;
            close_dir(r);
            return false;
        }
        // Some file systems report a link's size as 0; the buffer is then 256 bytes.
        std::string link(static_cast<size_t>(r.st.st_size > 0 ? r.st.st_size : 255) + 1, '\0');
        const ssize_t n = readlinkat(r.dir, name.c_str(), link.data(), link.size());
        close_dir(r);
        if (n <= 0) {
            error = output_reason(path, n < 0 ? errno : ENOENT);
            return false;
        }
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder it lies in: "../b.csv" found in "out" becomes
        // "out/../b.csv".
        current = link[0] == '/' ? link : dir + "/" + link;
    }
    error = output_reason(path, ELOOP);
    return false;
}

// An empty answer means no objection. The kinds are told from the stat alone, and only a regular
// file is opened, since opening a device or a FIFO can have effects of its own.
std::string refused_kind(const Resolved& r)
{
    if (!r.exists)
        return {};
    const mode_t mode = r.st.st_mode;
    if (S_ISDIR(mode))
        return say("это каталог", "it is a directory");
    if (S_ISBLK(mode))
        return say("это блочное устройство", "it is a block device");
    if (S_ISSOCK(mode))
        return say("это сокет", "it is a socket");
    if (!S_ISREG(mode))
        return {};
    const int fd = openat(r.dir, r.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A file the caller may not read cannot be asked for its flags, so it is not refused here; the
    // later steps decide.
    if (fd < 0)
        return {};
#ifdef FS_IOC_GETFLAGS
    int flags = 0;
    // Where the file system does not answer this request, the file is treated as having neither
    // flag.
    const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (known && (flags & FS_IMMUTABLE_FL))
        return say("это неизменяемый файл (chattr +i)", "it is immutable (chattr +i)");
    if (known && (flags & FS_APPEND_FL))
        return say("это файл только для дописывания (chattr +a)", "it is append-only (chattr +a)");
#else
    // A system without the Linux file flags (the web page's) has no such files.
    ::close(fd);
#endif
    return {};
}

// The names of the extended attributes of the file at `path` (a link is not
// followed). False when they cannot be read; none on a file system without.
