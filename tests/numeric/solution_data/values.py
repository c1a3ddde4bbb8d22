# The 40-digit values of solution_test.cpp: each solution integrated by
# mpmath's Taylor-series solver (odefun) at 60 digits, or evaluated from the
# constant of its closed form where the path meets a point at which the
# right-hand side is not smooth (equation 2 at x = 0). Start points are the
# floats the runs start from. Run: python3 values.py
import struct
import mpmath as mp

mp.mp.dps = 60


def f32(text):
    return mp.mpf(struct.unpack("f", struct.pack("f", float(text)))[0])


def first_order(rhs, x0, y0, x):
    # odefun integrates forwards: a point behind the start in s = -x.
    if x < x0:
        return mp.odefun(lambda s, y: -rhs(-s, y), -x0, y0)(-x)
    return mp.odefun(lambda t, y: rhs(t, y), x0, y0)(x)


def system(fx, fy, x0, y0, t):
    sol = mp.odefun(lambda s, v: [fx(v[0], v[1]), fy(v[0], v[1])], 0, [x0, y0])(t)
    return sol[0], sol[1]


def eq2_closed(x0, y0, x):
    # y = c x^2 + 1/c through (x0, y0): the root c of x0^2 c^2 - y0 c + 1 = 0
    # whose parabola has the slope (y + sqrt(y^2 - 4 x^2)) / x there.
    for c in ((y0 + mp.sqrt(y0 * y0 - 4 * x0 * x0)) / (2 * x0 * x0),
              (y0 - mp.sqrt(y0 * y0 - 4 * x0 * x0)) / (2 * x0 * x0)):
        slope = (y0 + mp.sqrt(y0 * y0 - 4 * x0 * x0)) / x0
        if abs(2 * c * x0 - slope) < mp.mpf(10) ** -40:
            return c * x * x + 1 / c
    raise ValueError


rhs = {
    1: lambda x, y: -mp.sqrt(1 - y * y),
    3: lambda x, y: mp.sqrt(4 - y * y) / y,
    4: lambda x, y: (y * y - 1) / 2,
    5: lambda x, y: x * y * (2 * y + 1) / (1 - y * y),
    6: lambda x, y: mp.sqrt(x * x + 2 * y) - x,
    7: lambda x, y: x / (1 - y * y),
    8: lambda x, y: 1 - y ** 4,
    13: lambda x, y: -x * y * (1 - x * x),
}
systems = {
    9: (lambda x, y: 1 - y * y, lambda x, y: x * y * (2 * y + 1)),
    10: (lambda x, y: y - x / 10, lambda x, y: -x - y / 10),
    11: (lambda x, y: y - (x * x + y * y) * x, lambda x, y: -x - (x * x + y * y) * y),
    12: (lambda x, y: -x + 2 * y, lambda x, y: -2 * x + y),
}

cases = [
    (1, "-1.62566841", "0.948571444", "-0.0256682932"),
    (1, "-1.62566841", "0.948571444", "0.974331677"),
    (1, "2", "-0.5", "0.5"),
    (2, "-3", "-6.5", "-5.96046448e-07"),
    (2, "-3", "-6.5", "1.5"),
    (2, "-3.04812837", "-6.19047642", "1"),
    (3, "-2.02139044", "0.0914285779", "-1.5"),
    (4, "-1.62566841", "0.933333337", "1"),
    (4, "1", "0.5", "-2"),
    (5, "-2.02139044", "1.08571434", "-1"),
    (6, "-1.52406418", "-1.12380958", "0"),
    (7, "-2.02139044", "0.933333337", "-1.5"),
    (7, "0.5", "0.5", "0.7"),
    (8, "-0.064171128", "1.0004952", "3"),
    (8, "0", "0.5", "-2"),
    (9, "-2.02139044", "1.08571434", "1"),
    (10, "0.298395723", "0.297142863", "5"),
    (11, "0.298395723", "0.297142863", "10"),
    (12, "0.988235354", "0.0190476198", "3"),
    (13, "-1.61229944", "3.98200011", "0.5"),
]

def literal(text):
    # A C++ floating literal: 2 -> 2.0.
    return text if "." in text or "e" in text else text + ".0"


for n, xs, ys, ats in cases:
    x0, y0 = f32(xs), f32(ys)
    at = mp.mpf(ats) if n >= 9 and n != 13 else f32(ats)
    if n in systems:
        x, y = system(*systems[n], x0, y0, at)
    elif n == 2:
        x, y = at, eq2_closed(x0, y0, at)
    else:
        x, y = at, first_order(rhs[n], x0, y0, at)
    print('    { %d, %sf, %sf, %sL, "%s", "%s" },' % (
        n, literal(xs), literal(ys), literal(ats), mp.nstr(x, 40, min_fixed=-5, max_fixed=5),
        mp.nstr(y, 40, min_fixed=-5, max_fixed=5)))

# The errors of table rows (records_measured_test.cpp): the distance of the
# row's point from the solution at its x, or for a system at its time
# n * h with h the float step.
rows = [
    # equation, x0, y0, the row's x, y (and for a system n, h)
    (1, "-1.62566841", "0.948571444", "-0.0256682932", "-0.34391135", None),
    (1, "2", "-0.5", "0.499999672", "0.828485489", None),
    (2, "-3", "-6.5", "0.0999993905", "-4.50222063", None),
    (8, "-0.064171128", "1.0004952", "1.13582885", "1.00000417", None),
    (8, "-0.064171128", "1.0004952", "1.10774362", "1.00001478", None),
    (10, "0.298395723", "0.297142863", "-0.121484436", "0.224675313", (250, "0.02")),
    (11, "0.298395723", "0.297142863", "-0.193231985", "-0.0407967381", (500, "0.02")),
]
print()
for n, xs, ys, rx, ry, steps in rows:
    x0, y0 = f32(xs), f32(ys)
    px, py = f32(rx), f32(ry)
    if steps:
        t = steps[0] * f32(steps[1])
        ex, ey = system(*systems[n], x0, y0, t)
    elif n == 2:
        ex, ey = px, eq2_closed(x0, y0, px)
    else:
        ex, ey = px, first_order(rhs[n], x0, y0, px)
    print('    { %d, "%s", %s },' % (n, rx, mp.nstr(mp.sqrt((px - ex) ** 2 + (py - ey) ** 2), 12)))
