// The equilibria of the catalogue's systems and of typed ones, with their
// eigenvalues and types, and the equilibrium solutions of equations in x.
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "numeric/equilibria.h"
#include "numeric/formula.h"
#include "numeric/model.h"
#include "plot/catalogue.h"

namespace {

using numeric::EquilibriumType;
using numeric::Model;
using cd = std::complex<double>;

struct Want {
    double x, y;
    EquilibriumType type;
    cd lambda0, lambda1;
};

void expect_equilibria(const Model& m, const std::vector<Want>& want)
{
    const std::vector<numeric::Equilibrium> got = numeric::equilibria(m);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("equilibrium " + std::to_string(i));
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
        EXPECT_EQ(got[i].type, want[i].type);
        for (int k = 0; k < 2; ++k) {
            const cd w = k == 0 ? want[i].lambda0 : want[i].lambda1;
            EXPECT_NEAR(got[i].lambda[k].real(), w.real(), 1e-9) << k;
            EXPECT_NEAR(got[i].lambda[k].imag(), w.imag(), 1e-9) << k;
        }
    }
}

const numeric::Ranges square { -3, 3, -3, 3 };

TEST(Equilibria, OfTheCatalogueSystems)
{
    const double s6 = std::sqrt(6.0), s2 = std::sqrt(2.0), s3 = std::sqrt(3.0);
    // x' = 1 - y^2, y' = x y (2y + 1): a saddle below, a centre above.
    expect_equilibria(Model(9, nullptr, nullptr, square),
        { { 0, -1, EquilibriumType::saddle, { s2, 0 }, { -s2, 0 } },
            { 0, 1, EquilibriumType::centre, { 0, s6 }, { 0, -s6 } } });
    expect_equilibria(Model(10, nullptr, nullptr, square),
        { { 0, 0, EquilibriumType::stable_focus, { -0.1, 1 }, { -0.1, -1 } } });
    // The origin of system 11 is a centre of its linearisation alone.
    expect_equilibria(Model(11, nullptr, nullptr, square),
        { { 0, 0, EquilibriumType::centre, { 0, 1 }, { 0, -1 } } });
    expect_equilibria(Model(12, nullptr, nullptr, square),
        { { 0, 0, EquilibriumType::centre, { 0, s3 }, { 0, -s3 } } });
}

formula::Formula parse_rhs(const std::string& text)
{
    formula::Formula f;
    formula::Error e;
    EXPECT_TRUE(formula::parse(text, formula::rhs_form(), {}, f, e)) << e.text;
    return f;
}

TEST(Equilibria, OfTypedSystems)
{
    const double s2 = std::sqrt(2.0);
    // Duffing: a saddle between two centres.
    const formula::Formula duffing = parse_rhs("x' = y; y' = x - x^3");
    expect_equilibria(Model(lab_system, &duffing, nullptr, square),
        { { -1, 0, EquilibriumType::centre, { 0, s2 }, { 0, -s2 } },
            { 0, 0, EquilibriumType::saddle, { 1, 0 }, { -1, 0 } },
            { 1, 0, EquilibriumType::centre, { 0, s2 }, { 0, -s2 } } });
    // Lotka-Volterra: the extinct origin a saddle, the coexistence a centre.
    const formula::Formula lv = parse_rhs("x' = x*(1 - y); y' = y*(x - 1)");
    expect_equilibria(Model(lab_system, &lv, nullptr, square),
        { { 0, 0, EquilibriumType::saddle, { 1, 0 }, { -1, 0 } },
            { 1, 1, EquilibriumType::centre, { 0, 1 }, { 0, -1 } } });
    // Nodes of both kinds, and only those inside the ranges.
    const formula::Formula nodes = parse_rhs("x' = 1 - x^2; y' = -x*y");
    expect_equilibria(Model(lab_system, &nodes, nullptr, square),
        { { -1, 0, EquilibriumType::unstable_node, { 2, 0 }, { 1, 0 } },
            { 1, 0, EquilibriumType::stable_node, { -1, 0 }, { -2, 0 } } });
    expect_equilibria(Model(lab_system, &nodes, nullptr, { 0, 3, -3, 3 }),
        { { 1, 0, EquilibriumType::stable_node, { -1, 0 }, { -2, 0 } } });
}

TEST(Equilibria, TypesFromTraceAndDeterminant)
{
    struct Case {
        numeric::Jacobian j;
        EquilibriumType type;
    };
    const Case cases[] = {
        { { 1, 0, 0, -1 }, EquilibriumType::saddle },
        { { -1, 0, 0, -2 }, EquilibriumType::stable_node },
        { { 1, 0, 0, 2 }, EquilibriumType::unstable_node },
        { { -1, 1, -1, -1 }, EquilibriumType::stable_focus },
        { { 1, 1, -1, 1 }, EquilibriumType::unstable_focus },
        { { 0, 1, -1, 0 }, EquilibriumType::centre },
        { { 1, 1, 1, 1 }, EquilibriumType::degenerate },
        // A trace lost to rounding is still a centre.
        { { 0.1 + 0.2 - 0.3, 2, -2, 0 }, EquilibriumType::centre },
    };
    for (const Case& c : cases) {
        numeric::Equilibrium e;
        numeric::classify(c.j, e);
        EXPECT_EQ(e.type, c.type) << c.j.xx << " " << c.j.xy << " " << c.j.yx << " " << c.j.yy;
    }
}

TEST(Equilibria, SolutionsOfEquationsInX)
{
    // y' = (y^2 - 1)/2 has y = -1 and y = 1; y' = -x y (1 - x^2) has y = 0;
    // y' = 1 - y^4 in [0.998, 1.002] has y = 1; a slope that depends on x
    // has none.
    const formula::Formula tilted = parse_rhs("y' = y - x");
    struct Case {
        Model m;
        std::vector<double> want;
    };
    const Case cases[] = {
        { Model(4, nullptr, nullptr, { -4, 4, -2, 2 }), { -1, 1 } },
        { Model(13, nullptr, nullptr, { -2.06, 0.94, -0.88, 4.55 }), { 0 } },
        { Model(8, nullptr, nullptr, { -2.4, 2.4, 0.998, 1.002 }), { 1 } },
        { Model(lab_equation, &tilted, nullptr, square), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equation " + std::to_string(c.m.number));
        const std::vector<double> got = numeric::equilibrium_solutions(c.m);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-12);
    }
    // A system has no equilibrium solutions, an equation in x no equilibria.
    EXPECT_TRUE(numeric::equilibrium_solutions(Model(10, nullptr, nullptr, square)).empty());
    EXPECT_TRUE(numeric::equilibria(Model(4, nullptr, nullptr, square)).empty());
}

} // namespace
