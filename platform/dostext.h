// Data files are DOS text streams: every carriage-return byte is dropped and
// a byte 26 ends the data. One reader serves every loader, and one scanf-like
// reader takes words and numbers from what it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DosReadResult { ok, cannot_open, too_large, read_error };

// Reads the whole file `name` as a DOS text stream into `out`. Files longer
// than `limit` bytes (before dropping CRs) are refused with too_large and
// nothing is read.
DosReadResult read_dos_text(const char* name, std::vector<uint8_t>& out, size_t limit = 16u << 20);

// Reads tokens from a byte buffer the way fscanf does.
class DosScanner {
public:
    explicit DosScanner(const std::vector<uint8_t>& data)
        : m_data(data)
    { }

    // "%d": skips white space, reads an optional sign and digits. False (and
    // `value` untouched) when no number is there; the position then stays
    // at the offending character, as scanf leaves it.
    bool read_int(int& value);
    // "%f": a decimal number with optional sign, fraction and exponent,
    // converted to the nearest float.
    bool read_float(float& value);
    // "%s" with a width: skips white space and reads up to `max_len`
    // non-blank bytes into `out` (the rest of a longer word stays unread).
    bool read_word(std::string& out, size_t max_len);
    // "%c": the next byte, white space included.
    bool read_char(uint8_t& c);
    // Skips white space (as a blank in a format does).
    void skip_space();
    // Reads bytes up to and not including '\n' (consumed), at most `max_len`
    // bytes (the rest of the line then stays unread).
    bool read_line(std::string& out, size_t max_len);

    bool at_end() const { return m_pos >= m_data.size(); }
    size_t position() const { return m_pos; }
    void seek(size_t pos) { m_pos = pos < m_data.size() ? pos : m_data.size(); }

private:
    const std::vector<uint8_t>& m_data;
    size_t m_pos = 0;
};
