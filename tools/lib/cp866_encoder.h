// UTF-8 to code page 866: the data files are kept in UTF-8 and the program
// reads them in code page 866.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Cp866Result {
    bool ok = false;
    std::string bytes; // the encoded text when ok
    size_t line = 0; // 1-based line of the first fault when not ok
    std::string reason; // what is wrong there
};

// Encodes `utf8` byte for byte: ASCII stays as it is, every other character
// becomes its code page 866 byte. Malformed UTF-8 (stray or missing
// continuation bytes, overlong forms, surrogates, code points past U+10FFFF)
// and characters that code page 866 lacks are refused with their line.
Cp866Result encode_cp866(std::string_view utf8);

// Encodes the file `in` into the file `out`. Returns 0, or 1 with a message
// "IN:LINE: reason" (or "IN: reason" when a file cannot be read or
// written) in `message`; nothing is left at `out` then.
int encode_cp866_file(const std::string& in, const std::string& out, std::string& message);
