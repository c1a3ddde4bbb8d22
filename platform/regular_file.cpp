// The one reader of small input files.
#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor, closed when the reading ends whichever way.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

const char* kind_problem(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a directory";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    return "not a regular file";
}

} // namespace

std::string size_text(size_t limit)
{
    constexpr size_t kb = 1024, mb = kb * kb;
    if (limit >= mb && limit % mb == 0)
        return std::to_string(limit / mb) + " MB";
    if (limit >= kb && limit % kb == 0)
        return std::to_string(limit / kb) + " KB";
    return std::to_string(limit) + (limit == 1 ? " byte" : " bytes");
}

bool read_regular_file(
    const std::string& path, size_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    if (path.empty()) {
        error = "the file name is empty";
        return false;
    }
    // O_NONBLOCK: opening a FIFO for reading returns at once even with no
    // writer; the type is then read from the descriptor itself.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st { };
    if (fstat(fd.get(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = kind_problem(st.st_mode);
        return false;
    }
    const std::string too_large = "larger than " + size_text(limit);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
        error = too_large;
        return false;
    }
    // The size is checked again while reading: a file may grow meanwhile.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        if (static_cast<size_t>(n) > limit - bytes.size()) {
            error = too_large;
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}
