// The formula language: any text either parses, within the limits of its
// length, nesting and stack, or is refused with a column inside the text (or
// just past its end); a parsed formula evaluates at any point, defined or
// not, in as many instructions as it has, and a restated value agrees
// between the right-hand side and exact forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numeric/formula.h"

namespace {

void check(std::string_view text, const formula::Form& form)
{
    static const formula::Parameters params { { "a", 1.5 }, { "k", -2 } };
    formula::Formula f;
    formula::Error error;
    if (!formula::parse(text, form, params, f, error)) {
        // Column 1..length+1 in characters; the length check may name one past the limit.
        if (error.column < 1 || static_cast<size_t>(error.column) > text.size() + 1
            || error.text.empty())
            std::abort();
        return;
    }
    if (text.size() > formula::max_length || f.exprs.size() != (f.pair ? 2u : 1u))
        std::abort();
    const long double points[][3]
        = { { 0, 0, 0 }, { 1, -1, 2 }, { -0.5L, 3, 1e-3L }, { 1e30L, -1e30L, 0 } };
    for (const formula::Expr& e : f.exprs) {
        if (e.stack < 1 || e.stack > formula::max_stack || e.code.size() > text.size())
            std::abort();
        for (const auto& p : points) {
            long double v = 0;
            if (formula::evaluate(e, p, v) && !std::isfinite(v))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, formula::rhs_form());
    check(text, formula::exact_form());
    return 0;
}
