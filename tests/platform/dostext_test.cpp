/*
 * Checks how DOS text files are loaded and then scanned for numbers, words, characters and lines.
 * The loading tests write files into a temporary directory and compare the bytes and result codes
 * that come back. The scanner tests work on bytes in memory, and each is one sequence: every read
 * starts where the last one stopped, so inserting or removing a read changes what the later ones
 * see.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "platform/dostext.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

std::vector<uint8_t> bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

} // namespace

TEST(DosText, DropsCarriageReturnsAndStopsAtEndOfFileByte)
{
    TempDir dir;
    // The string with a zero byte is given its length, since construction from a plain literal
    // would stop at the zero. The "cd" literal is separate because the \x escape would otherwise
    // take in c and d as hex digits.
    struct Case {
        std::string file;
        std::string expected;
    } cases[] = {
        { "a\r\nb\r\n", "a\nb\n" },
        { "\r\r\r", "" },
        { "ab\x1a"
          "cd",
            "ab" },
        { std::string("x\0y", 3), std::string("x\0y", 3) },
        { "", "" },
    };
    for (const auto& c : cases) {
        dir.write("f", c.file);
        std::vector<uint8_t> out;
        ASSERT_EQ(read_dos_text(dir.file("f").c_str(), out), DosReadResult::ok);
        EXPECT_EQ(out, bytes(c.expected)) << c.file;
    }
}

TEST(DosText, RefusesMissingAndOversizedFiles)
{
    TempDir dir;
    std::vector<uint8_t> out;
    EXPECT_EQ(read_dos_text(dir.file("none").c_str(), out), DosReadResult::cannot_open);
    dir.write("big", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100. A refused file
    // leaves the output empty.
    EXPECT_EQ(read_dos_text(dir.file("big").c_str(), out, 99), DosReadResult::too_large);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(read_dos_text(dir.file("big").c_str(), out, 100), DosReadResult::ok);
}

TEST(DosScanner, ReadsNumbersLikeScanf)
{
    const auto data = bytes("  12\t-7\n+3 x 0.1 -2.5e1 1e 7.");
    DosScanner s(data);
    int i = 0;
    ASSERT_TRUE(s.read_int(i));
    EXPECT_EQ(i, 12);
    ASSERT_TRUE(s.read_int(i));
    EXPECT_EQ(i, -7);
    ASSERT_TRUE(s.read_int(i));
    EXPECT_EQ(i, 3);
    // A failed read keeps the old value of i but has already passed the blanks, which is why
    // read_char next returns "x" and not a space.
    EXPECT_FALSE(s.read_int(i)); // "x" is no number and stays unread
    EXPECT_EQ(i, 3);
    uint8_t c = 0;
    ASSERT_TRUE(s.read_char(c)); // the blank before it was skipped
    EXPECT_EQ(c, 'x');
    float f = 0;
    ASSERT_TRUE(s.read_float(f));
    EXPECT_EQ(f, 0.1f);
    ASSERT_TRUE(s.read_float(f));
    EXPECT_EQ(f, -25.0f);
    // From "1e 7." the number takes only "1". The "e" stays for read_word, and "7." is then a
    // complete number despite its bare point.
    ASSERT_TRUE(s.read_float(f)); // an exponent without digits is not part of the number
    EXPECT_EQ(f, 1.0f);
    std::string w;
    ASSERT_TRUE(s.read_word(w, 10));
    EXPECT_EQ(w, "e");
    ASSERT_TRUE(s.read_float(f));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(s.read_float(f));
    EXPECT_TRUE(s.at_end());
}

TEST(DosScanner, SaturatesHugeNumbersAndCutsWords)
{
    const auto data = bytes(
        "99999999999999999999 -99999999999999999999 abcdefgh " + std::string(500, '9') + " rest");
    DosScanner s(data);
    int i = 0;
    ASSERT_TRUE(s.read_int(i));
    EXPECT_EQ(i, 2147483647);
    ASSERT_TRUE(s.read_int(i));
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(i, -2147483647 - 1);
    std::string w;
    // A word cut at its limit is not discarded: the next read continues with "defgh".
    ASSERT_TRUE(s.read_word(w, 3));
    EXPECT_EQ(w, "abc");
    ASSERT_TRUE(s.read_word(w, 30));
    EXPECT_EQ(w, "defgh");
    float f = 0;
    // 500 nines exceed the range of a float and give infinity. All the digits are consumed, so the
    // next word is "rest".
    ASSERT_TRUE(s.read_float(f));
    EXPECT_TRUE(std::isinf(f));
    ASSERT_TRUE(s.read_word(w, 30));
    EXPECT_EQ(w, "rest");
}

TEST(DosScanner, ReadsLinesUpToALimit)
{
    const auto data = bytes("first line\nsecond\n\nlast");
    DosScanner s(data);
    std::string l;
    // A line cut at the limit continues in the next read, here with " line". An empty line
    // succeeds with "", which sets it apart from the end of the data, where read_line returns
    // false.
    ASSERT_TRUE(s.read_line(l, 5));
    EXPECT_EQ(l, "first");
    ASSERT_TRUE(s.read_line(l, 100));
    EXPECT_EQ(l, " line");
    ASSERT_TRUE(s.read_line(l, 100));
    EXPECT_EQ(l, "second");
    ASSERT_TRUE(s.read_line(l, 100));
    EXPECT_EQ(l, "");
    ASSERT_TRUE(s.read_line(l, 100));
    EXPECT_EQ(l, "last");
    EXPECT_FALSE(s.read_line(l, 100));
}
