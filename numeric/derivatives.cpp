/*
 * Both routines seed x and y as dual variables, run the shared right-hand side once and read the
 * derivatives off the result; on false the outputs are left unwritten.
 */
#include "numeric/derivatives.h"

#include "numeric/dual.h"
#include "numeric/equations.h"

namespace numeric {

using D = Dual<double>;

bool jacobian(const Model& m, double x, double y, Jacobian& j, double& fx, double& fy)
{
    if (!m.system())
        return false;
    return with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        D dx, dy;
        if (!rhs::system_n<N, D>(m, variable_x(x), variable_y(y), dx, dy))
            return false;
        j = { dx.dx, dx.dy, dy.dx, dy.dy };
        fx = dx.v;
        fy = dy.v;
        return true;
    });
}

bool slope_derivatives(const Model& m, double x, double y, double& f, double& by_x, double& by_y)
{
    if (m.system())
        return false;
    return with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        bool undefined = false;
        const D s = rhs::rf_n<N, D>(m, variable_x(x), variable_y(y), undefined);
        // Equation 7 at (0, 1) is not flagged undefined yet returns vertical_slope, a constant
        // with zero derivatives, so both tests are needed. The float widens to double exactly,
        // which makes the equality reliable.
        if (undefined || s.v == static_cast<double>(rhs::vertical_slope))
            return false;
        f = s.v;
        by_x = s.dx;
        by_y = s.dy;
        return true;
    });
}

} // namespace numeric
