// The phase window's ranges on which the run tests draw each equation,
// symmetric about the centre (equation 8 about y = 1). They are the tests'
// own, not the shipped catalogue's: the tests' start points are chosen for
// them.
#pragma once

namespace testing_support {

struct Range {
    double minX, maxX, minY, maxY;
};

// Indexed by the equation number, 1..13.
inline constexpr Range test_ranges[14] = {
    {},
    { -4, 4, -1.5, 1.5 },
    { -5, 5, -10, 10 },
    { -3, 3, -3, 3 },
    { -4, 4, -3, 3 },
    { -3, 3, -2, 2 },
    { -3, 3, -3, 3 },
    { -3, 3, -2, 2 },
    { -2, 2, 0, 2 },
    { -3, 3, -2, 2 },
    { -1, 1, -1, 1 },
    { -1, 1, -1, 1 },
    { -2, 2, -2, 2 },
    { -2, 2, -5, 5 },
};

} // namespace testing_support
