/*
 * Checks the encoder that turns UTF-8 text into code page 866 bytes, first on strings and then on
 * files. The string tests go through both halves of the code page and then through input that must
 * be refused with a line number and a reason. The file test uses one pair of paths throughout, and
 * its steps depend on their order, as each finds the files left by the one before.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/cp866.h"
#include "tests/support/test_support.h"
#include "tools/lib/cp866_encoder.h"

namespace {

// Writes one code point as UTF-8, independently of the code under test. The lead byte takes the
// high bits and each following byte six more: U+0416 gives 0xD0 0x96, and U+2500 gives 0xE2 0x94
// 0x80. It does not reject surrogates or values past U+10FFFF, so callers must pass valid
// characters.
std::string utf8_of(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(Cp866Encoder, EveryUpperHalfCodeComesFromItsCharacter)
{
    // An int counter is needed: an 8-bit one would wrap from 0xFF to 0 and the loop would never
    // end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char32_t cp = cp866::upper_half[b - 0x80];
        // The brackets show that a character takes nothing from its neighbours and yields exactly
        // one byte.
        const Cp866Result r = encode_cp866('<' + utf8_of(cp) + ">");
        ASSERT_TRUE(r.ok) << std::hex << b;
        EXPECT_EQ(r.bytes, std::string("<") + static_cast<char>(b) + ">") << std::hex << b;
    }
}

TEST(Cp866Encoder, AsciiStaysAsItIs)
{
    std::string all;
    for (int c = 0; c < 0x80; ++c)
        all += static_cast<char>(c);
    const Cp866Result r = encode_cp866(all + "\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, all + "\r\n");
    // Small Cyrillic letters lie in two separate ranges, so the sample has some from each: 0xA5 is
    // from the first and 0xE2 from the second.
    EXPECT_EQ(encode_cp866("Метод Эйлера").bytes, "\x8c\xa5\xe2\xae\xa4 \x9d\xa9\xab\xa5\xe0\xa0");
}

TEST(Cp866Encoder, RefusesWhatItCannotEncodeWithItsLine)
{
    struct Case {
        const char* name;
        std::string text;
        size_t line;
        const char* reason;
    };
    // Lines count from 1, so two line ends before the bad byte give 3. The overlong forms would
    // decode to ordinary characters, 0xC0 0xAF to '/' and 0xE0 0x81 0x81 to 'A', but must be
    // refused; 0xED 0xA0 0x80 is U+D800 and 0xF4 0x90 0x80 0x80 is U+110000.
    const Case cases[] = {
        { "euro sign", "one\ntwo\nЖ€ three\n", 3, "character U+20AC is not in code page 866" },
        { "em dash", "—", 1, "character U+2014 is not in code page 866" },
        { "byte order mark", "\xEF\xBB\xBFШаг", 1, "character U+FEFF is not in code page 866" },
        { "Latin-1 byte", "a\n\nb\xE9", 3, "malformed UTF-8" },
        { "stray continuation", "\x80", 1, "malformed UTF-8" },
        { "cut sequence", "ok\n\xD0", 2, "malformed UTF-8" },
        { "cut before a newline", "\xD0\n", 1, "malformed UTF-8" },
        { "overlong slash", "\xC0\xAF", 1, "malformed UTF-8" },
        { "overlong three bytes", "\xE0\x81\x81", 1, "malformed UTF-8" },
        { "surrogate", "\xED\xA0\x80", 1, "malformed UTF-8" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", 1, "malformed UTF-8" },
        { "byte FF", "\xFF", 1, "malformed UTF-8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cp866Result r = encode_cp866(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(Cp866Encoder, FileEncoding)
{
    testing_support::TempDir dir;
    const std::string in = dir.file("in.txt");
    const std::string out = dir.file("out.dat");
    std::string message;

    testing_support::write_file(in, "Шаг\r\n1 2\n");
    EXPECT_EQ(encode_cp866_file(in, out, message), 0);
    EXPECT_EQ(testing_support::read_file(out), "\x98\xa0\xa3\r\n1 2\n");

    // A refused source leaves no output behind, not even the old one.
    testing_support::write_file(in, "Шаг\nШаг…\n");
    EXPECT_EQ(encode_cp866_file(in, out, message), 1);
    EXPECT_EQ(message, in + ":2: character U+2026 is not in code page 866");
    // The first step created this file, so its absence shows that the refusal removed it.
    EXPECT_FALSE(std::ifstream(out).good());

    EXPECT_EQ(encode_cp866_file(dir.file("missing"), out, message), 1);
    EXPECT_EQ(message, dir.file("missing") + ": cannot be read");
    // The source is made valid again, so the failure that follows can only come from the output
    // path.
    testing_support::write_file(in, "ok\n");
    EXPECT_EQ(encode_cp866_file(in, dir.file("no/such/dir/out"), message), 1);
    EXPECT_EQ(message, dir.file("no/such/dir/out") + ": cannot be written");
}

} // namespace
