// Code page 866: the table of its upper half and a compile-time converter so
// that the program's own texts can be written in UTF-8 in the sources:
//     const char* t = "Выход"_cp866;   // CP866 bytes, NUL-terminated
// A character that code page 866 lacks is a compile error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// Unicode code points of the bytes 0x80..0xFF.
inline constexpr char32_t upper_half[128] = {
    // 0x80: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ NBSP
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0
};

// The CP866 byte of a code point, or -1 when code page 866 lacks it.
// Code points below 0x80 are their own bytes.
constexpr int from_unicode(char32_t u)
{
    if (u < 0x80)
        return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (upper_half[i] == u)
            return 0x80 + i;
    return -1;
}

// The code point of a CP866 byte.
constexpr char32_t to_unicode(uint8_t b)
{
    return b < 0x80 ? b : upper_half[b - 0x80];
}

// Decodes one UTF-8 sequence at s[i] (i < n). Returns the code point and
// advances i, or returns 0xFFFFFFFF (i advanced by one) on malformed input.
constexpr char32_t decode_utf8(const char* s, size_t n, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFFFFFF;
    }
    if (i + extra >= n) {
        ++i;
        return 0xFFFFFFFF;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// A UTF-8 string literal converted to CP866 at compile time.
template <size_t N> struct Literal {
    char bytes[N] {};
    size_t size = 0;

    consteval Literal(const char (&s)[N])
    {
        size_t i = 0;
        while (i < N - 1) {
            const char32_t cp = decode_utf8(s, N - 1, i);
            const int b = cp == 0xFFFFFFFF ? -1 : from_unicode(cp);
            if (b < 0)
                throw "character not in code page 866";
            bytes[size++] = static_cast<char>(b);
        }
        bytes[size] = '\0';
    }
};

// A code page 866 text in UTF-8.
inline std::string to_utf8(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const char32_t c = to_unicode(static_cast<uint8_t>(ch));
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A UTF-8 text in code page 866; a character the code page lacks (or a
// byte that is not UTF-8) is `missing`.
inline std::string from_utf8(std::string_view text, char missing = '?')
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = decode_utf8(text.data(), text.size(), i);
        const int b = c == 0xFFFFFFFF ? -1 : from_unicode(c);
        out += b < 0 ? missing : static_cast<char>(b);
    }
    return out;
}

} // namespace cp866

template <cp866::Literal L> constexpr const char* operator""_cp866()
{
    return L.bytes;
}
