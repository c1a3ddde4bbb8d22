/*
 * read_dos_text loads a file into a byte vector, and DosScanner then walks such a vector with a
 * single position, m_pos. The number readers work on a local copy of the position and store it
 * back only on success, so a failed read consumes nothing but leading white space. The other
 * readers advance m_pos directly. White space and digits are tested by byte value, independent of
 * the C locale.
 */
#include "platform/dostext.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

bool is_space(uint8_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

DosReadResult read_dos_text(const char* name, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name, "rb"));
    if (!file)
        return DosReadResult::cannot_open;

    uint8_t chunk[4096];
    size_t total = 0;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        if (n == 0)
            break;
        total += n;
        // The total is tested before the chunk is scanned. A file of exactly limit bytes passes.
        if (total > limit) {
            out.clear();
            return DosReadResult::too_large;
        }
        for (size_t i = 0; i < n; ++i) {
            // Whatever follows byte 26 is ignored, including later chunks, which are not even
            // read.
            if (chunk[i] == 26)
                return DosReadResult::ok;
            if (chunk[i] != 13)
                out.push_back(chunk[i]);
        }
    }
    // fread returns 0 both at the end of the file and on failure; only ferror tells them apart.
    // Partial data is dropped.
    if (std::ferror(file.get())) {
        out.clear();
        return DosReadResult::read_error;
    }
    return DosReadResult::ok;
}

void DosScanner::skip_space()
{
    while (m_pos < m_data.size() && is_space(m_data[m_pos]))
        ++m_pos;
}

bool DosScanner::read_int(int& value)
{
    skip_space();
    size_t p = m_pos;
    bool negative = false;
    if (p < m_data.size() && (m_data[p] == '+' || m_data[p] == '-')) {
        negative = m_data[p] == '-';
        ++p;
    }
    // A sign without a digit fails here, and m_pos still points at the sign.
    if (p >= m_data.size() || !is_digit(m_data[p]))
        return false;
    // Accumulate in 64 bits and saturate, so that a huge number cannot overflow.
    long long v = 0;
    while (p < m_data.size() && is_digit(m_data[p])) {
        // Once v has reached ten thousand million, further digits are consumed but no longer
        // added. That is already beyond the int range, so the clamps below give the right limit:
        // "4294967296" becomes 2147483647.
        if (v < 10000000000LL)
            v = v * 10 + (m_data[p] - '0');
        ++p;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        v = 2147483647LL;
    if (v < -2147483647LL - 1)
        v = -2147483647LL - 1;
    value = static_cast<int>(v);
    m_pos = p;
    return true;
}

bool DosScanner::read_float(float& value)
{
    skip_space();
    size_t p = m_pos;
    std::string text;
    if (p < m_data.size() && (m_data[p] == '+' || m_data[p] == '-'))
        text.push_back(static_cast<char>(m_data[p++]));
    size_t digits = 0;
    size_t int_digits = 0;
    while (p < m_data.size() && is_digit(m_data[p])) {
        // Leading digits beyond a few hundred only matter as magnitude: keep
        // the count and let the exponent below carry it.
        if (text.size() < 400)
            text.push_back(static_cast<char>(m_data[p]));
        else
            ++int_digits;
        ++p;
        ++digits;
    }
    if (p < m_data.size() && m_data[p] == '.') {
        text.push_back('.');
        ++p;
        while (p < m_data.size() && is_digit(m_data[p])) {
            if (text.size() < 400)
                text.push_back(static_cast<char>(m_data[p]));
            ++p;
            ++digits;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, while "." and "-"
    // are not.
    if (digits == 0)
        return false;
    if (p < m_data.size() && (m_data[p] == 'e' || m_data[p] == 'E')) {
        size_t q = p + 1;
        std::string exponent = "e";
        if (q < m_data.size() && (m_data[q] == '+' || m_data[q] == '-'))
            exponent.push_back(static_cast<char>(m_data[q++]));
        // The exponent counts only when a digit follows. From "2em" the value is 2, and "em" stays
        // unread.
        if (q < m_data.size() && is_digit(m_data[q])) {
            while (q < m_data.size() && is_digit(m_data[q])) {
                if (exponent.size() < 8)
                    exponent.push_back(static_cast<char>(m_data[q]));
                ++q;
            }
            text += exponent;
            p = q;
        }
    }
    value = int_digits > 0 ? std::strtof((text + "e999").c_str(), nullptr)
                           : std::strtof(text.c_str(), nullptr);
    m_pos = p;
    return true;
}

// With max_len 4, "abcdef" gives "abcd" and the next call gives "ef". At the end of the data out
// keeps its old contents.
bool DosScanner::read_word(std::string& out, size_t max_len)
{
    skip_space();
    if (m_pos >= m_data.size())
        return false;
    out.clear();
    while (m_pos < m_data.size() && !is_space(m_data[m_pos]) && out.size() < max_len)
        out.push_back(static_cast<char>(m_data[m_pos++]));
    return true;
}

bool DosScanner::read_char(uint8_t& c)
{
    if (m_pos >= m_data.size())
        return false;
    c = m_data[m_pos++];
    return true;
}

bool DosScanner::read_line(std::string& out, size_t max_len)
{
    if (m_pos >= m_data.size())
        return false;
    out.clear();
    while (m_pos < m_data.size() && m_data[m_pos] != '\n' && out.size() < max_len)
        out.push_back(static_cast<char>(m_data[m_pos++]));
    // A line of exactly max_len bytes loses its '\n' here too, so the next call does not return a
    // false empty line.
    if (m_pos < m_data.size() && m_data[m_pos] == '\n')
        ++m_pos;
    return true;
}
