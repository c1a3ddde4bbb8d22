// The one reader of small input files.
#include "platform/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/texts.h"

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

std::string kind_problem(mode_t mode)
{
    if (S_ISDIR(mode))
        return say("это каталог", "it is a directory");
    if (S_ISFIFO(mode))
        return say("это FIFO, а не обычный файл", "it is a FIFO, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return say("это устройство, а не обычный файл", "it is a device, not a regular file");
    return say("это не обычный файл", "not a regular file");
}

// The Russian word after a number of bytes: "байта" after 2, 3, 4, 22, ...;
// "байт" after any other (1 байт, 5 байт, 12 байт, 21 байт).
const char* bytes_ru(size_t n)
{
    const size_t last = n % 10, tens = n % 100 / 10;
    return last >= 2 && last <= 4 && tens != 1 ? " байта" : " байт";
}

} // namespace

std::string size_text(size_t limit)
{
    constexpr size_t kb = 1024, mb = kb * kb;
    if (limit >= mb && limit % mb == 0)
        return say("{1} МБ", "{1} MB", { std::to_string(limit / mb) });
    if (limit >= kb && limit % kb == 0)
        return say("{1} КБ", "{1} KB", { std::to_string(limit / kb) });
    return std::to_string(limit) + say(bytes_ru(limit), limit == 1 ? " byte" : " bytes");
}

std::string larger_than(size_t limit)
{
    return say("больше {1}", "larger than {1}", { size_text(limit) });
}

bool read_regular_file(
    const std::string& path, size_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    if (path.empty()) {
        error = say("пустое имя файла", "the file name is empty");
        return false;
    }
    // O_NONBLOCK: opening a FIFO for reading returns at once even with no
    // writer; the type is then read from the descriptor itself.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = system_reason(errno);
        return false;
    }
    struct stat st { };
    if (fstat(fd.get(), &st) != 0) {
        error = system_reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = kind_problem(st.st_mode);
        return false;
    }
    const std::string too_large = larger_than(limit);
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
            error = system_reason(errno);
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
