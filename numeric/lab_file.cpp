#include "numeric/lab_file.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "numeric/formula.h"
#include "numeric/lab_texts.h"
#include "platform/cp866.h"
#include "platform/regular_file.h"

// The parser is compiled here, whole, and reports problems as values.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

// toml++ 3.3's test for Unicode blanks reaches an unreachable branch for
// the characters of these ranges (most Cyrillic letters among them), which
// it tests wherever a blank may stand. They are handed to it moved up into
// plane 16 (U+100000 + c), where its tables answer plainly, and moved back
// in the strings read. Only an escape in a string (\U00100416) can give a
// character of the moved ranges besides them: the file itself may not hold
// one, and the strings tell the two apart by their text in the file.
constexpr char32_t trips[][2] = {
    { 0x00A1, 0x0499 },
    { 0x2C5E, 0x2FFF },
    { 0x3001, 0x3057 },
    { 0xFB26, 0xFEFE },
};
constexpr char32_t shift = 0x100000;

bool trips_toml(char32_t c)
{
    for (const auto& r : trips)
        if (c >= r[0] && c <= r[1])
            return true;
    return false;
}
bool moved(char32_t c)
{
    return c >= shift && trips_toml(c - shift);
}

// The character at byte i of s, read strictly as UTF-8 (no overlong form,
// no surrogate, nothing beyond U+10FFFF), i moved past it; false with i
// unchanged where s holds no such character.
bool next_utf8(std::string_view s, size_t& i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        c = b0;
        ++i;
        return true;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (s.size() - i <= static_cast<size_t>(extra))
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

void put_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The file's text as toml++ is given it, and the way back from its places
// to the file's own characters.
class Source {
public:
    // False with the place and the problem of the first character that
    // cannot be read.
    bool read(const std::string& text, toml::source_position& bad, std::string& problem)
    {
        m_text = text;
        m_lines = { 0 };
        m_safe.clear();
        toml::source_index line = 1, column = 1;
        for (size_t i = 0; i < text.size();) {
            char32_t c = 0;
            if (!next_utf8(text, i, c)) {
                bad = { line, column };
                problem = lab_text(LabText::not_utf8);
                return false;
            }
            if (moved(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                bad = { line, column };
                problem = lab_text(LabText::private_use, { code });
                return false;
            }
            put_utf8(m_safe, trips_toml(c) ? c + shift : c);
            if (c == '\n') {
                ++line;
                column = 1;
                m_lines.push_back(i);
            } else {
                ++column;
            }
        }
        return true;
    }

    const std::string& safe() const { return m_safe; }

    // The bytes of line `line` (1-based), without its line end.
    std::string_view line_text(toml::source_index line) const
    {
        if (line == 0 || line > m_lines.size())
            return {};
        const size_t begin = m_lines[line - 1];
        size_t end = line < m_lines.size() ? m_lines[line] : m_text.size();
        while (end > begin && (m_text[end - 1] == '\n' || m_text[end - 1] == '\r'))
            --end;
        return std::string_view(m_text).substr(begin, end - begin);
    }
    // The byte of the file at a place of toml++'s (characters counted).
    size_t offset(toml::source_position at) const
    {
        if (at.line == 0 || at.line > m_lines.size())
            return m_text.size();
        size_t i = m_lines[at.line - 1];
        for (toml::source_index col = 1; col < at.column && i < m_text.size(); ++col) {
            char32_t c = 0;
            if (!next_utf8(m_text, i, c))
                return m_text.size();
        }
        return i;
    }
    const std::string& text() const { return m_text; }

    // A string toml++ read from the region [begin, end) of the file, its
    // moved characters back as the file has them: each one that the file
    // holds as itself goes back, one that an escape of the string wrote stays.
    std::string restored(
        const std::string& value, toml::source_position begin, toml::source_position end) const
    {
        // What gave each moved character of the value, in order.
        std::vector<bool> from_file;
        const size_t from = offset(begin), to = offset(end);
        const bool escapes = from < m_text.size() && m_text[from] == '"';
        for (size_t i = from; i < to && i < m_text.size();) {
            if (escapes && m_text[i] == '\\' && i + 1 < m_text.size()) {
                if (m_text[i + 1] == 'U') {
                    const std::string hex = m_text.substr(i + 2, 8);
                    char* stop = nullptr;
                    const unsigned long v = std::strtoul(hex.c_str(), &stop, 16);
                    if (hex.size() == 8 && stop == hex.c_str() + 8
                        && moved(static_cast<char32_t>(v)))
                        from_file.push_back(false);
                }
                i += 2;
                continue;
            }
            char32_t c = 0;
            if (!next_utf8(m_text, i, c))
                break;
            if (trips_toml(c))
                from_file.push_back(true);
        }
        std::string out;
        size_t k = 0;
        for (size_t i = 0; i < value.size();) {
            char32_t c = 0;
            if (!next_utf8(value, i, c)) {
                out += value[i++];
                continue;
            }
            if (moved(c)) {
                const bool back = k < from_file.size() ? from_file[k] : true;
                ++k;
                put_utf8(out, back ? c - shift : c);
            } else {
                put_utf8(out, c);
            }
        }
        return out;
    }

    // Text of toml++'s own (its messages), every moved character back.
    static std::string restored(std::string_view text)
    {
        std::string out;
        for (size_t i = 0; i < text.size();) {
            char32_t c = 0;
            if (!next_utf8(text, i, c)) {
                out += text[i++];
                continue;
            }
            put_utf8(out, moved(c) ? c - shift : c);
        }
        return out;
    }

private:
    std::string m_text;
    std::string m_safe;
    std::vector<size_t> m_lines; // the byte where each line begins
};

// A decimal comma in `text`: a number right after "=", "[", "{" or ",", its
// digits, a comma and a digit ("= 0,5", "[-1,5"). The comma's place and the
// number as it should be written (0.5), when there is one.
bool decimal_comma(std::string_view text, size_t& comma, std::string& number)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=' && c != '[' && c != '{' && c != ',')
            continue;
        size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
            ++j;
        const size_t begin = j;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        const size_t digits = j;
        while (j < text.size() && digit(text[j]))
            ++j;
        if (j == digits || j + 1 >= text.size() || text[j] != ',' || !digit(text[j + 1]))
            continue;
        size_t end = j + 1;
        while (end < text.size() && digit(text[end]))
            ++end;
        comma = j;
        number = std::string(text.substr(begin, end - begin));
        number[j - begin] = '.';
        return true;
    }
    return false;
}

// What the TOML reader's `description` of a failure at `at` means, in the
// lab's words: "KEY: what" where the line begins with a key. `at` may move
// to a more telling place (a decimal comma).
std::string toml_problem(
    std::string_view description, const Source& source, toml::source_position& at)
{
    const std::string_view line = source.line_text(at.line);
    // The key the line gives a value to, when it begins with one.
    std::string key;
    {
        size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t begin = i;
        while (i < line.size()
            && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z')
                || (line[i] >= '0' && line[i] <= '9') || line[i] == '_' || line[i] == '-'))
            ++i;
        const size_t end = i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (end > begin
            && ((i < line.size() && line[i] == '=')
                || description.find("expected '='") != std::string_view::npos))
            key = std::string(line.substr(begin, end - begin));
    }
    auto keyed = [&](const std::string& what) { return key.empty() ? what : key + ": " + what; };
    size_t comma = 0;
    std::string number;
    if (decimal_comma(line, comma, number)) {
        // The column of the comma: its characters before it counted.
        toml::source_index column = 1;
        for (size_t i = 0; i < comma; ++column)
            if (char32_t c = 0; !next_utf8(line, i, c))
                ++i;
        at.column = column;
        return keyed(lab_text(LabText::decimal_comma, { number }));
    }
    // "Error while parsing CONTEXT: REASON", its characters moved back.
    const std::string all = Source::restored(description);
    const std::string_view text(all);
    const size_t colon = text.find(": ");
    std::string_view context
        = colon == std::string_view::npos ? std::string_view {} : text.substr(0, colon);
    if (const size_t space = context.rfind("parsing "); space != std::string_view::npos)
        context.remove_prefix(space + 8);
    const std::string_view reason = colon == std::string_view::npos ? text : text.substr(colon + 2);
    auto has = [](std::string_view s, std::string_view part) {
        return s.find(part) != std::string_view::npos;
    };
    // The character toml++ stopped at.
    const size_t byte = source.offset(at);
    const char here = byte < source.text().size() ? source.text()[byte] : '\n';
    if (has(reason, "end-of-file") || has(reason, "EOF"))
        return keyed(lab_text(LabText::toml_file_ends));
    if (has(reason, "cannot redefine existing")) {
        // "... existing integer 'a'": the name between the quotes.
        const size_t open = reason.find('\'');
        const size_t close = open == std::string_view::npos ? open : reason.find('\'', open + 1);
        const std::string name = close == std::string_view::npos
            ? key
            : std::string(reason.substr(open + 1, close - open - 1));
        return lab_text(LabText::toml_given_twice, { name });
    }
    if (has(context, "string")) {
        if (here == '\n' || here == '\r')
            return keyed(lab_text(LabText::toml_string_not_closed));
        if (has(reason, "escape"))
            return keyed(lab_text(LabText::toml_string_escape));
        return keyed(lab_text(LabText::toml_string_control));
    }
    if (has(reason, "expected '='"))
        return keyed(lab_text(LabText::toml_expected_equals));
    if (has(reason, "comment or whitespace"))
        return keyed(lab_text(LabText::toml_after_value));
    if (context == "array")
        return keyed(lab_text(LabText::toml_array));
    if (context == "inline table")
        return keyed(lab_text(here == '\n' || here == '\r' ? LabText::toml_inline_table_line
                                                           : LabText::toml_inline_table));
    if (context == "table header")
        return lab_text(LabText::toml_table_header);
    if (context == "root table" || has(reason, "bare key"))
        return lab_text(LabText::toml_expected_key);
    if (has(context, "integer") || has(context, "floating-point"))
        return keyed(lab_text(LabText::toml_number));
    if (context == "value" || context == "boolean" || has(context, "date") || has(context, "time")
        || has(reason, "expected value"))
        return keyed(lab_text(LabText::toml_expected_value));
    return keyed(lab_text(LabText::toml_other));
}

class Reader {
public:
    Reader(const std::string& name, const Source& source, std::string& error)
        : m_name(name)
        , m_source(source)
        , m_error(error)
    { }

    // The one line of a problem; what the file gave in it is shown with its
    // control characters escaped.
    bool fail(toml::source_position at, const std::string& text)
    {
        m_error = printable(m_name + ":" + std::to_string(at.line ? at.line : 1) + ":"
            + std::to_string(at.column ? at.column : 1) + ": " + text);
        return false;
    }
    bool fail(const toml::node& n, const std::string& text) { return fail(n.source().begin, text); }

    bool lab(const toml::table& top, Lab& out)
    {
        out = Lab {};
        const toml::array* equations = nullptr;
        for (auto&& [key, value] : top) {
            if (key.str() == "title") {
                if (!text(value, "title", max_lab_name, out.title))
                    return false;
            } else if (key.str() == "equation") {
                equations = value.as_array();
                if (equations == nullptr || !equations->is_array_of_tables())
                    return fail(value, lab_text(LabText::expected_equation_tables));
            } else {
                return fail(key.source().begin,
                    lab_text(LabText::unknown_key, { key_text(key), "title, equation" }));
            }
        }
        if (equations == nullptr || equations->empty())
            return fail(toml::source_position { 1, 1 }, lab_text(LabText::no_equations));
        if (equations->size() > max_lab_equations)
            return fail((*equations)[max_lab_equations],
                lab_text(LabText::too_many_equations, { std::to_string(max_lab_equations) }));
        for (const toml::node& e : *equations) {
            LabEquation eq;
            if (!equation(*e.as_table(), eq))
                return false;
            out.equations.push_back(std::move(eq));
        }
        return true;
    }

private:
    const std::string& m_name;
    const Source& m_source;
    std::string& m_error;

    // A key as the file gives it.
    std::string key_text(const toml::key& key) const
    {
        return m_source.restored(std::string(key.str()), key.source().begin, key.source().end);
    }
    // A string value as the file gives it.
    std::string string_text(const toml::node& n, const std::string& value) const
    {
        return m_source.restored(value, n.source().begin, n.source().end);
    }

    bool number(const toml::node& n, const std::string& what, double& v)
    {
        if (n.is_integer())
            v = static_cast<double>(n.as_integer()->get());
        else if (n.is_floating_point())
            v = n.as_floating_point()->get();
        else
            return fail(n, lab_text(LabText::expected_a_number, { what }));
        if (!std::isfinite(v))
            return fail(n, lab_text(LabText::expected_finite, { what }));
        return true;
    }

    bool pair(const toml::node& n, const std::string& what, double& a, double& b)
    {
        const toml::array* arr = n.as_array();
        if (arr == nullptr || arr->size() != 2) {
            // [0,5, 1,5] is four numbers to TOML, a pair written with
            // decimal commas to its writer.
            const size_t from = m_source.offset(n.source().begin);
            const size_t to = m_source.offset(n.source().end);
            size_t comma = 0;
            std::string number;
            if (arr != nullptr && from < to
                && decimal_comma(
                    std::string_view(m_source.text()).substr(from, to - from), comma, number))
                return fail({ n.source().begin.line,
                                static_cast<toml::source_index>(n.source().begin.column + comma) },
                    what + ": " + lab_text(LabText::decimal_comma, { number }));
            return fail(n, lab_text(LabText::expected_pair, { what }));
        }
        return number((*arr)[0], what, a) && number((*arr)[1], what, b);
    }

    // A text the screen shows: a string, or a table of languages
    // { ru = "...", en = "..." } of which the edition's language is taken,
    // the other one when it is missing; each language given is checked.
    bool text(const toml::node& n, const std::string& what, size_t limit, std::string& out)
    {
        return in_language(
            n, what, out, [&](const toml::node& v, const std::string& w, std::string& o) {
                return one_text(v, w, limit, o);
            });
    }

    // Reads `n` by `read`, itself or as a table of languages (see text()).
    template <class T, class Read>
    bool in_language(const toml::node& n, const std::string& what, T& out, Read read)
    {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return read(n, what, out);
        if (t->empty())
            return fail(n, lab_text(LabText::expected_text, { what }));
        T ru {}, en {};
        bool has_ru = false, has_en = false;
        for (auto&& [key, value] : *t) {
            const bool is_ru = key.str() == "ru";
            if (!is_ru && key.str() != "en")
                return fail(key.source().begin,
                    lab_text(LabText::unknown_language, { what, key_text(key) }));
            if (!read(value, what + "." + std::string(key.str()), is_ru ? ru : en))
                return false;
            (is_ru ? has_ru : has_en) = true;
        }
        const bool english = language() == Language::en;
        out = (english ? has_en : !has_ru) ? en : ru;
        return true;
    }

    // A string of at most `limit` characters, into code page 866.
    bool one_text(const toml::node& n, const std::string& what, size_t limit, std::string& out)
    {
        const toml::value<std::string>* s = n.as_string();
        if (s == nullptr)
            return fail(n, lab_text(LabText::expected_text, { what }));
        return screen_text(n, what, string_text(n, s->get()), limit, out);
    }

    // `utf8`, given by node n, in code page 866: at most `limit` characters,
    // each one the screen's fonts have.
    bool screen_text(const toml::node& n, const std::string& what, const std::string& utf8,
        size_t limit, std::string& out)
    {
        out.clear();
        for (size_t i = 0; i < utf8.size();) {
            const char32_t c = cp866::decode_utf8(utf8.data(), utf8.size(), i);
            const int byte = c == 0xFFFFFFFF ? -1 : cp866::from_unicode(c);
            if (byte < 0 || c < 0x20 || c == 0x7F) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                return fail(n, lab_text(LabText::cannot_be_shown, { what, code }));
            }
            out += static_cast<char>(byte);
        }
        if (out.size() > limit)
            return fail(n, lab_text(LabText::longer_than, { what, std::to_string(limit) }));
        return true;
    }

    // The lines of a caption: 1 to max_caption_lines strings.
    bool caption_lines(const toml::node& n, const std::string& what, std::vector<std::string>& out)
    {
        const toml::array* lines = n.as_array();
        if (lines == nullptr || lines->empty())
            return fail(n, lab_text(LabText::caption_expected_lines, { what }));
        if (lines->size() > max_caption_lines)
            return fail(n,
                lab_text(LabText::caption_too_many, { what, std::to_string(max_caption_lines) }));
        out.clear();
        for (const toml::node& line : *lines) {
            std::string s;
            if (!one_text(line, what, max_caption_line, s))
                return false;
            out.push_back(s);
        }
        return true;
    }

    // A formula of `form`; its problem's column counted from the string's
    // opening quote, as in a one-line string without escapes.
    bool formula_of(const toml::node& n, const std::string& what, const formula::Form& form,
        const formula::Parameters& params, std::string& source, formula::Formula& out)
    {
        const toml::value<std::string>* s = n.as_string();
        if (s == nullptr)
            return fail(n, lab_text(LabText::expected_string, { what }));
        source = string_text(n, s->get());
        formula::Error e;
        if (formula::parse(source, form, params, out, e))
            return true;
        toml::source_position at = n.source().begin;
        at.column = static_cast<toml::source_index>(at.column + e.column);
        return fail(at, what + ": " + e.text);
    }

    bool equation(const toml::table& t, LabEquation& e)
    {
        const toml::node* rhs = nullptr;
        const toml::node* exact = nullptr;
        const toml::node* caption = nullptr;
        const toml::node* nodes[5] = {}; // x, y, start, step, tolerance: where problems point
        bool named = false;
        bool start_given = false;
        for (auto&& [key, value] : t) {
            const std::string_view k = key.str();
            if (k == "name") {
                if (!text(value, "name", max_lab_name, e.name))
                    return false;
                named = true;
            } else if (k == "rhs") {
                rhs = &value;
            } else if (k == "exact") {
                exact = &value;
            } else if (k == "caption") {
                caption = &value;
            } else if (k == "parameters") {
                if (!parameters(value, e.parameters, e.ranges))
                    return false;
            } else if (k == "x") {
                nodes[0] = &value;
                if (!pair(value, "x", e.min_x, e.max_x))
                    return false;
            } else if (k == "y") {
                nodes[1] = &value;
                if (!pair(value, "y", e.min_y, e.max_y))
                    return false;
            } else if (k == "start") {
                nodes[2] = &value;
                if (!pair(value, "start", e.start_x, e.start_y))
                    return false;
                start_given = true;
            } else if (k == "step") {
                nodes[3] = &value;
                if (!bounds(value, "step", { "value", "min", "max", "by" }, e.step, e.step_min,
                        e.step_max, &e.step_by))
                    return false;
            } else if (k == "tolerance") {
                nodes[4] = &value;
                if (!bounds(value, "tolerance", { "value", "min", "max" }, e.tol, e.tol_min,
                        e.tol_max, nullptr))
                    return false;
            } else {
                return fail(key.source().begin,
                    lab_text(LabText::unknown_key,
                        { key_text(key),
                            "name, rhs, parameters, x, y, start, step, tolerance, exact, "
                            "caption" }));
            }
        }
        if (!named)
            return fail(t, lab_text(LabText::no_name));
        if (rhs == nullptr)
            return fail(t, lab_text(LabText::no_rhs));
        if (!formula_of(*rhs, "rhs", formula::rhs_form(), e.parameters, e.rhs_text, e.rhs))
            return false;
        if (exact != nullptr) {
            if (!formula_of(
                    *exact, "exact", formula::exact_form(), e.parameters, e.exact_text, e.exact))
                return false;
            if (e.exact.pair != e.rhs.pair)
                return fail(*exact,
                    lab_text(e.rhs.pair ? LabText::exact_system_form : LabText::exact_single_form));
            e.has_exact = true;
        }
        if (caption != nullptr) {
            if (!in_language(*caption, "caption", e.caption,
                    [&](const toml::node& v, const std::string& w, std::vector<std::string>& o) {
                        return caption_lines(v, w, o);
                    }))
                return false;
        } else {
            // The formula as it was read, its signs in ASCII.
            std::string s;
            if (!screen_text(*rhs, "rhs", formula::normalized(e.rhs_text), std::string::npos, s))
                return false;
            if (s.size() > max_caption_line)
                return fail(*rhs,
                    lab_text(LabText::rhs_caption_too_long, { std::to_string(max_caption_line) }));
            e.caption = { s };
        }
        if (!start_given) {
            e.start_x = (e.min_x + e.max_x) / 2;
            e.start_y = (e.min_y + e.max_y) / 2;
        }
        const std::string problem = lab_equation_problem(e);
        if (!problem.empty()) {
            const std::string field = problem.substr(0, problem.find(':'));
            const char* fields[] = { "x", "y", "start", "step", "tolerance" };
            for (int i = 0; i < 5; ++i)
                if (field == fields[i] && nodes[i] != nullptr)
                    return fail(*nodes[i], problem);
            // The default step, too small for the range given.
            if (field == "step" && nodes[0] != nullptr)
                return fail(*nodes[0], problem);
            return fail(t, problem);
        }
        // The start point must lie where the right-hand side is defined.
        if (!start_defined(e)) {
            char where[80];
            std::snprintf(where, sizeof where, "(%g, %g)", e.start_x, e.start_y);
            return fail(nodes[2] != nullptr ? *nodes[2] : *rhs,
                lab_text(LabText::start_undefined, { where }));
        }
        if (exact != nullptr) {
            const std::string p = exact_problem(e);
            if (!p.empty())
                return fail(*exact, p);
        }
        return true;
    }

    bool parameters(
        const toml::node& n, formula::Parameters& out, std::vector<ParameterRange>& ranges)
    {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return fail(n, lab_text(LabText::parameters_table));
        for (auto&& [key, value] : *t) {
            const std::string k = key_text(key);
            const std::string name_problem = parameter_name_problem(k);
            if (!name_problem.empty())
                return fail(key.source().begin, "parameters: " + name_problem);
            double v = 0;
            ParameterRange range;
            if (value.is_table()) {
                if (!turnable(*value.as_table(), k, v, range))
                    return false;
            } else if (!number(value, "parameters: " + k, v)) {
                return false;
            }
            out.emplace_back(k, v);
            ranges.push_back(range);
        }
        return true;
    }

    // A parameter that can be turned: { value, min, max, by }, all four,
    // min < max, the value within them and the increment above zero.
    bool turnable(const toml::table& t, const std::string& name, double& v, ParameterRange& r)
    {
        const std::string what = "parameters: " + name;
        double* targets[] = { &v, &r.min, &r.max, &r.by };
        const char* keys[] = { "value", "min", "max", "by" };
        bool given[4] = {};
        for (auto&& [key, value] : t) {
            int i = 0;
            while (i < 4 && key.str() != keys[i])
                ++i;
            if (i == 4)
                return fail(key.source().begin,
                    what + ": "
                        + lab_text(LabText::unknown_key, { key_text(key), "value, min, max, by" }));
            if (!number(value, what + "." + keys[i], *targets[i]))
                return false;
            given[i] = true;
        }
        for (int i = 0; i < 4; ++i)
            if (!given[i])
                return fail(t, lab_text(LabText::turnable_missing, { what, keys[i] }));
        if (!(r.min < r.max))
            return fail(t, lab_text(LabText::turnable_min_max, { what }));
        if (!(r.min <= v && v <= r.max))
            return fail(t, lab_text(LabText::turnable_value_outside, { what }));
        if (!(r.by > 0))
            return fail(t, lab_text(LabText::turnable_by, { what }));
        r.turnable = true;
        return true;
    }

    // { value, min, max[, by] }, each optional, into floats.
    bool bounds(const toml::node& n, const std::string& what,
        std::initializer_list<std::string_view> keys, float& value, float& lo, float& hi, float* by)
    {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return fail(n, lab_text(LabText::bounds_table, { what }));
        for (auto&& [key, v] : *t) {
            double d = 0;
            float* target = nullptr;
            if (key.str() == "value")
                target = &value;
            else if (key.str() == "min")
                target = &lo;
            else if (key.str() == "max")
                target = &hi;
            else if (key.str() == "by" && by != nullptr)
                target = by;
            if (target == nullptr) {
                std::string known;
                for (std::string_view k : keys)
                    known += (known.empty() ? "" : ", ") + std::string(k);
                return fail(key.source().begin,
                    what + ": " + lab_text(LabText::unknown_key, { key_text(key), known }));
            }
            const std::string name = what + "." + std::string(key.str());
            if (!number(v, name, d))
                return false;
            // Held in float, as the screen holds it.
            if (!(std::fabs(d) <= FLT_MAX))
                return fail(v, lab_text(LabText::beyond_float, { name, shortest_text(d) }));
            *target = static_cast<float>(d);
        }
        return true;
    }
};

} // namespace

bool read_lab(const std::string& text, const std::string& name, Lab& lab, std::string& error)
{
    Source source;
    Reader reader(name, source, error);
    toml::source_position bad {};
    std::string problem;
    if (!source.read(text, bad, problem))
        return reader.fail(bad, problem);
    toml::parse_result parsed
        = toml::parse(std::string_view(source.safe()), std::string_view(name));
    if (!parsed) {
        toml::source_position at = parsed.error().source().begin;
        const std::string what = toml_problem(parsed.error().description(), source, at);
        return reader.fail(at, what);
    }
    return reader.lab(parsed.table(), lab);
}

bool read_lab_file(const std::string& path, Lab& lab, std::string& error)
{
    std::string text;
    if (!read_regular_file(path, max_lab_file, text, error)) {
        error = (path.empty() ? "" : path + ": ") + lab_text(LabText::cannot_read, { error });
        return false;
    }
    return read_lab(text, path, lab, error);
}
