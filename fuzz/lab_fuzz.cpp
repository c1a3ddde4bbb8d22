// Lab files: any text is either a lab within its limits (1 to 12 equations,
// names and captions that fit the screens, formulas that evaluate) or is
// refused with one line naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numeric/lab_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Lab lab;
    std::string error;
    if (!read_lab(text, "lab.toml", lab, error)) {
        if (error.rfind("lab.toml:", 0) != 0 || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (lab.equations.empty() || lab.equations.size() > max_lab_equations)
        std::abort();
    for (const LabEquation& e : lab.equations) {
        if (e.name.size() > max_lab_name || e.caption.empty()
            || e.caption.size() > max_caption_lines || !lab_equation_problem(e).empty())
            std::abort();
        const long double vars[3] = { e.start_x, e.start_y, 0 };
        for (const formula::Expr& x : e.rhs.exprs) {
            long double v = 0;
            if (!formula::evaluate(x, vars, v) || !std::isfinite(v))
                std::abort();
        }
        if (e.has_exact && e.exact.pair != e.rhs.pair)
            std::abort();
    }
    return 0;
}
