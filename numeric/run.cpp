// The run with a sink of functions.
#include "numeric/run.h"

#include "numeric/run_loop.h"
#include "numeric/steppers.h"

namespace numeric {

namespace {

// point_sink as the loop takes a sink: its optional members do nothing
// when they are not given.
struct FunctionSink {
    const point_sink& s;

    template <typename T> bool before_step(T x, T y)
    {
        // A sink without before_step answers true, since false would end the run before its first
        // step.
        return s.before_step == nullptr || s.before_step(s.context, x, y);
    }
    bool point(const run_point& p) { return s.on_point(s.context, p); }
    void rejected(const run_point& p)
    {
        if (s.on_rejected != nullptr)
            s.on_rejected(s.context, p);
    }
    void end(run_end why) { s.on_end(s.context, why); }
};

// Fixes the number type and both flags at compile time, so each combination run() chooses gets its
// own instance of the loop.
template <typename T, bool Grid, bool Screen>
run_end run_in(const RunSetup& s, const point_sink& sink, int* kkk)
{
    FunctionSink f { sink };
    return run_with<T, Grid, Screen>(s, f, kkk);
}

} // namespace

// The order of the tests sets the precedence. A screen run is always float without the grid,
// whatever the arithmetic asks for, and extended wins over double_precision when both are set.
run_end run(const RunSetup& s, const point_sink& sink, int* kkk)
{
    const record_arithmetic& a = s.arithmetic;
    if (s.screen)
        return run_in<float, false, true>(s, sink, kkk);
    if (a.extended)
        return a.grid ? run_in<ld, true, false>(s, sink, kkk)
                      : run_in<ld, false, false>(s, sink, kkk);
    if (a.double_precision)
        return a.grid ? run_in<double, true, false>(s, sink, kkk)
                      : run_in<double, false, false>(s, sink, kkk);
    return a.grid ? run_in<float, true, false>(s, sink, kkk)
                  : run_in<float, false, false>(s, sink, kkk);
}

// The state goes through r and is written back whatever the step returns, so the caller's
// variables are assigned even when the result is false. A method number outside 1 to 4 takes no
// step and still returns true.
bool step(int mt, const Model& m, float& x, float& y, float& H, float H0, float E0, int& kkk)
{
    RunOf<float> r { x, y, H, H0, E0, kkk };
    const bool defined = with_equation(m.number, [&](auto n) {
        constexpr int N = decltype(n)::value;
        switch (mt) {
        case 1:
            return step_of<1, N>(m, r);
        case 2:
            return step_of<2, N>(m, r);
        case 3:
            return step_of<3, N>(m, r);
        case 4:
            return step_of<4, N>(m, r);
        default:
            return true;
        }
    });
    x = r.x;
    y = r.y;
    H = r.H;
    kkk = r.kkk;
    return defined;
}

} // namespace numeric
