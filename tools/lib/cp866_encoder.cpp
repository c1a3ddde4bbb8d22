/*
 * Turns UTF-8 text into code page 866, one byte per character, and stops at the first fault.
 * encode_cp866 takes code points from decode_strict, maps each one and counts lines for the
 * message; encode_cp866_file wraps it with reading and writing. The whole text is encoded before
 * the output is opened for writing.
 */
#include "tools/lib/cp866_encoder.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/cp866.h"

namespace {

// Lies above U+10FFFF, the highest value decode_strict accepts, so it cannot be mistaken for a
// character.
constexpr char32_t kBad = 0xFFFFFFFF;

std::string code_point_name(char32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Decodes one strictly well-formed UTF-8 sequence at s[i], advancing i past
// it; kBad (i advanced by one) for anything else.
char32_t decode_strict(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t least;
    // C0 and C1 are left out because they could only start overlong forms of ASCII; stray
    // continuation bytes reach the last branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        least = 0x10000;
    } else {
        ++i;
        return kBad;
    }
    // The remaining count includes the lead byte, so a two-byte form with one byte left gives 1 <=
    // 1 and is refused before s[i + k] is read.
    if (s.size() - i <= static_cast<size_t>(extra)) {
        ++i;
        return kBad;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kBad;
        }
        // Each continuation byte adds six bits: D0 9F gives 0x10, then 0x400 | 0x1F = U+041F.
        cp = (cp << 6) | (b & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, below the least value 0x800 for three bytes, and is refused as
    // overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kBad;
    }
    i += extra + 1;
    return cp;
}

} // namespace

Cp866Result encode_cp866(std::string_view utf8)
{
    Cp866Result r;
    r.bytes.reserve(utf8.size());
    size_t line = 1;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = decode_strict(utf8, i);
        if (cp == kBad) {
            r.line = line;
            r.reason = "malformed UTF-8";
            r.bytes.clear();
            return r;
        }
        const int b = cp866::from_unicode(cp);
        if (b < 0) {
            r.line = line;
            r.reason = "character " + code_point_name(cp) + " is not in code page 866";
            r.bytes.clear();
            return r;
        }
        // Counted after the character is accepted, so a line feed belongs to the line it ends.
        if (cp == '\n')
            ++line;
        r.bytes.push_back(static_cast<char>(b));
    }
    r.ok = true;
    return r;
}

int encode_cp866_file(const std::string& in, const std::string& out, std::string& message)
{
    // Binary mode here and on output keeps line endings as they are.
    std::ifstream src(in, std::ios::binary);
    if (!src) {
        message = in + ": cannot be read";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    if (src.bad()) {
        message = in + ": cannot be read";
        return 1;
    }
    const Cp866Result r = encode_cp866(text);
    if (!r.ok) {
        // A stale output would let the build go on with the old text.
        std::remove(out.c_str());
        std::ostringstream m;
        m << in << ':' << r.line << ": " << r.reason;
        message = m.str();
        return 1;
    }
    std::ofstream dst(out, std::ios::binary | std::ios::trunc);
    dst.write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // then.
    dst.close();
    if (!dst) {
        std::remove(out.c_str());
        message = out + ": cannot be written";
        return 1;
    }
    return 0;
}
