// The reader of small input files: what it reads, and every kind of file it
// refuses at once, a FIFO without a writer among them.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"
#include "platform/texts.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

TEST(RegularFile, ReadsARegularFileWholeUpToTheLimit)
{
    TempDir dir;
    // Bytes beyond text too: the reader takes the file as it is.
    const std::string bytes = std::string("a\r\nb\0c\x1a", 7) + std::string(40000, 'x');
    // The explicit length of 7 above keeps the bytes after the NUL, which would otherwise end the
    // literal. The file is 40007 bytes long.
    dir.write("f", bytes);
    dir.write("empty", "");
    // The limit is inclusive: 40007 bytes pass under a limit of 40007, and an empty file passes
    // even under 0.
    const struct {
        const char* name;
        size_t limit;
        std::string read;
    } cases[] = {
        { "f", bytes.size(), bytes }, // exactly the limit
        { "f", 1 << 20, bytes },
        { "empty", 0, "" },
        { "empty", 10, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        // Filled beforehand to show that the reader replaces the old contents instead of
        // appending, for the empty file as well.
        std::string read = "old";
        std::string error;
        ASSERT_TRUE(read_regular_file(dir.file(c.name), c.limit, read, error)) << error;
        EXPECT_EQ(read, c.read);
    }
}

TEST(RegularFile, RefusesAllButARegularFileWithinTheLimit)
{
    // The reasons are compared word for word and the reader takes no language argument, so the
    // language has to be set first.
    set_language(Language::en);
    TempDir dir;
    // One byte over 1024, so that the 1 KB limit is missed by the smallest possible margin.
    dir.write("f", std::string(1025, 'x'));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    // A relative link target is resolved from the link's own directory, so this leads to the "dir"
    // made just above. The reader follows the link and reports what it finds there.
    ASSERT_EQ(symlink("dir", dir.file("to-dir").c_str()), 0);
    const struct {
        std::string path;
        size_t limit;
        const char* reason;
    } cases[] = {
        { "", 1 << 20, "the file name is empty" },
        { dir.file("missing"), 1 << 20, "No such file or directory" },
        { dir.file("f"), 1024, "larger than 1 KB" },
        { dir.file("f"), 1, "larger than 1 byte" },
        { dir.file("f"), 1000, "larger than 1000 bytes" },
        { dir.file("f"), 0, "larger than 0 bytes" },
        // No writer: a blocking open would wait for ever.
        { dir.file("fifo"), 1 << 20, "it is a FIFO, not a regular file" },
        { dir.file("dir"), 1 << 20, "it is a directory" },
        { dir.file("to-dir"), 1 << 20, "it is a directory" },
        { "/dev/null", 1 << 20, "it is a device, not a regular file" },
        { "/dev/zero", 1 << 20, "it is a device, not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts non-empty so that the check below proves the reader clears it on failure, even
        // when the path is empty and there is nothing to open.
        std::string read = "old";
        std::string error;
        EXPECT_FALSE(read_regular_file(c.path, c.limit, read, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(read, "") << "nothing is kept of a refused file";
    }
}

TEST(RegularFile, SizesInTheWordsOfTheMessages)
{
    set_language(Language::en);
    // A size is given in the largest unit that divides it exactly, never rounded. 1048576 + 1024
    // is 1025 times 1024 and reads "1025 KB", while one byte over 1 MB falls back to bytes. Zero
    // counts as bytes, and only 1 takes the singular.
    const struct {
        size_t limit;
        const char* text;
    } cases[] = {
        { 1 << 20, "1 MB" },
        { 3 << 20, "3 MB" },
        { 64 << 10, "64 KB" },
        { (1 << 20) + 1024, "1025 KB" },
        { (1 << 20) + 1, "1048577 bytes" },
        { 1, "1 byte" },
        { 0, "0 bytes" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(size_text(c.limit), c.text) << c.limit;
}

// The Russian edition gives every reason in Russian, the page's "1 МБ"
// among them, and the system's errors in its own words.
TEST(RegularFile, ReasonsOfTheRussianEdition)
{
    set_language(Language::ru);
    TempDir dir;
    dir.write("f", std::string(1025, 'x'));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    // "f/inside" treats the regular file "f" as a directory, which gives a different system error
    // from a missing name. The limits 1000 and 1024 bring out the byte and the KB wording for the
    // same file.
    const struct {
        std::string path;
        size_t limit;
        const char* reason;
    } cases[] = {
        { "", 1 << 20, "пустое имя файла" },
        { dir.file("missing"), 1 << 20, "нет такого файла или каталога" },
        { dir.file("f/inside"), 1 << 20, "это не каталог" },
        { dir.file("f"), 1000, "больше 1000 байт" },
        { dir.file("f"), 1024, "больше 1 КБ" },
        { dir.file("fifo"), 1 << 20, "это FIFO, а не обычный файл" },
        { dir.file("dir"), 1 << 20, "это каталог" },
        { "/dev/null", 1 << 20, "это устройство, а не обычный файл" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string read;
        std::string error;
        EXPECT_FALSE(read_regular_file(c.path, c.limit, read, error));
        EXPECT_EQ(error, c.reason);
    }
    // The Russian noun follows the last digits: 2 to 4 take "байта", as do 22 and 1023, while 12
    // and 112 take "байт" because the teens are an exception. 1 and 21 use the singular, which is
    // spelled the same as the form after 5. 1023 is also the last size before KB begins.
    const struct {
        size_t limit;
        const char* text;
    } sizes[] = {
        { 1 << 20, "1 МБ" },
        { 64 << 10, "64 КБ" },
        { 100, "100 байт" },
        { 1, "1 байт" },
        { 2, "2 байта" },
        { 4, "4 байта" },
        { 5, "5 байт" },
        { 12, "12 байт" },
        { 21, "21 байт" },
        { 22, "22 байта" },
        { 112, "112 байт" },
        { 1023, "1023 байта" },
    };
    for (const auto& c : sizes)
        EXPECT_EQ(size_text(c.limit), c.text) << c.limit;
    // The phrase is the size text with "больше" in front, the same wording the refusals above
    // carry as their reason.
    EXPECT_EQ(larger_than(1 << 20), "больше 1 МБ");
}

} // namespace
