/*
 * Builds a message in one pass over its pattern, so a "%1" inside an inserted value stays as
 * written.
 */
#include "numeric/lab_texts.h"

#include "platform/cp866.h"

std::string lab_text(LabText key, std::initializer_list<std::string_view> args)
{
    const std::string pattern = cp866::to_utf8(text(key));
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const size_t n = static_cast<size_t>(next - '1');
        // With one argument, "%2" gives n = 1 and is copied unchanged; "%10" is %1 followed by
        // "0".
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            out += args.begin()[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
