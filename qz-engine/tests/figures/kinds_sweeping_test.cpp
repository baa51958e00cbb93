// The figure kinds that sweep a planned input: the grid of two inputs and
// the traces of complex roots, against small fake capabilities.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "figures/kinds.h"
#include "kinds_fixture.h"

namespace qz::figures::testing {
namespace {

// An absent input arrives as empty text and becomes NaN, which the fake answers can test for;
// std::stod would throw on the empty text.
double number_of(const core::NamedInputs& in, std::string_view name) {
    const std::string t = text_of(in, name);
    return t.empty() ? NAN : std::stod(t);
}

// The label repeats the name, so titles and captions show the bare name. Only the grid tests pass
// text_output, naming the output whose text colours the cells; the root traces leave it unset.
SweepInput scalar(std::string name, double value, std::optional<std::string> text_output = std::nullopt) {
    SweepInput s;
    s.name = name;
    s.label = name;
    s.value = value;
    s.text_output = std::move(text_output);
    return s;
}

// A fake plan whose status depends on x alone: below 1.2 it is low, from 1.2 on it is high. The
// request x = 1 therefore gives low, and a sweep around it can meet both texts. The input y only
// has to be present.
struct FigureGrid : ::testing::Test {
    FakeCapability cap;
    size_t answer_only = 1000;  // answer only this many solves
    FigureGrid() {
        cap.input("x", "number");
        cap.input("y", "number");
        cap.output("status", "status of the plan");
        // The lambda reads answer_only through this at each solve, so a test can lower the limit
        // after the fixture is built. The current solve is already counted in cap.solved: with a
        // limit of 8 the eighth solve still answers and the ninth gives an empty answer, which
        // leaves a blank cell.
        cap.answer = [this](const core::NamedInputs& in) -> Answer {
            if (cap.solved.size() > answer_only) return {};
            if (std::isnan(number_of(in, "y"))) return {};
            return {{"status", number_of(in, "x") < 1.2 ? "\"low\"" : "\"high\""}};
        };
    }
    // Each call starts with a new budget, but cap.solved keeps growing from call to call. A test
    // that counts solves, or relies on answer_only, must clear it between grids. The status handed
    // to the context has to agree with what the fake gives for x = 1.
    std::optional<FigureContent> grid(std::optional<uint64_t> budget) {
        SweepBudget b = cap.budget(budget);
        const core::NamedInputs request{{"x", text_value("1")}, {"y", text_value("0.5")}};
        return grid_figure(b, cap.context(request, {{"status", "\"low\""}}, "status = low"),
                           scalar("x", 1, "status"), scalar("y", 0.5));
    }
};

TEST_F(FigureGrid, SideFromThePointsLeft) {
    // One point short of 5 x 5 gives no figure, and the refusal comes before the first solve, so
    // no points are spent on a grid that can't be finished.
    EXPECT_FALSE(grid(24));
    EXPECT_TRUE(cap.solved.empty());
    const auto five = grid(25);
    ASSERT_TRUE(five);
    EXPECT_EQ(cap.solved.size(), 25u);
    EXPECT_EQ(five->title, "Status of the plan over x and y");
    EXPECT_EQ(five->caption,
              "Status of the plan for 25 (5 x 5) combinations of x and y around your inputs (the other inputs as "
              "entered); the ring marks your inputs, which give low. Blank cells admit no answer.");
    // The pattern stops before the closing quote, so it matches each numbered variant of the class
    // too: 25 cells plus one swatch each for low and high.
    EXPECT_EQ(count_of(five->body, "<rect class=\"qzp-b"), 25u + 2u) << "cells and legend swatches";
    EXPECT_NE(five->body.find("<circle class=\"qzp-k\""), std::string::npos);
    cap.solved.clear();
    const auto eleven = grid(400);
    ASSERT_TRUE(eleven);
    // A budget of 400 would pay for 20 x 20, yet the side stays at 11.
    EXPECT_EQ(cap.solved.size(), 121u);
    EXPECT_NE(eleven->caption.find(" for 121 (11 x 11) combinations"), std::string::npos)
        << "the count of cells is set apart from the grid size";
}

TEST_F(FigureGrid, EightCellsWithTwoTextsAreNeeded) {
    // All 25 cells are tried, but only seven get an answer, one too few for a figure.
    answer_only = 7;
    EXPECT_FALSE(grid(25));
    cap.solved.clear();
    answer_only = 8;
    const auto f = grid(25);
    ASSERT_TRUE(f);
    // The caption counts the answered cells, 8, while the size in brackets remains that of the
    // whole grid.
    EXPECT_EQ(f->caption.rfind("Status of the plan for 8 (5 x 5) combinations", 0), 0u);
}

TEST_F(FigureGrid, OneTextOrFiveTextsGiveNoGrid) {
    // A grid in a single colour would say nothing, so one text in all the cells gives no figure.
    cap.answer = [](const core::NamedInputs&) -> Answer { return {{"status", "\"low\""}}; };
    EXPECT_FALSE(grid(25));
    cap.answer = [this](const core::NamedInputs&) -> Answer {
        // The count of solves modulo 5 gives t1, t2, t3, t4 and t0 in turn, so the fifth solve
        // brings the fifth distinct text.
        return {{"status", "\"t" + std::to_string(cap.solved.size() % 5) + "\""}};
    };
    cap.solved.clear();
    EXPECT_FALSE(grid(25));
    EXPECT_EQ(cap.solved.size(), 5u) << "the fifth text ends the grid";
}

// Roots of x^2 + p x + q as complex answer values.
struct FigureRoots : ::testing::Test {
    FakeCapability cap;
    FigureRoots() {
        cap.input("p", "number");
        cap.input("q", "number");
        cap.output("r1");
        cap.output("r2");
        cap.output("rho", "spectral radius");
        cap.answer = [](const core::NamedInputs& in) -> Answer {
            const double p = number_of(in, "p");
            const double q = number_of(in, "q");
            // The square root is taken in complex numbers so that a negative discriminant gives a
            // conjugate pair and not NaN. For p = -1 and q = 0.5 it is the root of 1 - 2 = -1,
            // that is i, and the roots are 0.5 + 0.5i and 0.5 - 0.5i.
            const std::complex<double> d = std::sqrt(std::complex<double>(p * p - 4 * q, 0));
            const std::complex<double> a = (-p + d) / 2.0, b = (-p - d) / 2.0;
            const auto js = [](std::complex<double> z) {
                return "{\"re\": " + json::Value::number(z.real()).number_text() +
                       ", \"im\": " + json::Value::number(z.imag()).number_text() + "}";
            };
            // The requests and sweeps here keep p negative, where the root with +d has a modulus
            // at least as large as the other, so its modulus serves as the spectral radius.
            return {{"r1", js(a)}, {"r2", js(b)}, {"rho", json::Value::number(std::abs(a)).number_text()}};
        };
    }
};

// The radius 100.9 follows from half the frame height, 117 pixels, divided by 1.16: the range
// -1..1 is padded by 8 percent of its width on each side.
TEST_F(FigureRoots, MarkedWithTheUnitCircle) {
    const core::NamedInputs request{{"p", text_value("-1")}, {"q", text_value("0.5")}};
    SweepBudget b = cap.budget();
    const auto f = roots_figure(b, cap.context(request, cap.answer(request)), {});
    ASSERT_TRUE(f);
    // With no input to sweep, the roots come from the answer already in the context, and nothing
    // is solved.
    EXPECT_TRUE(cap.solved.empty());
    EXPECT_EQ(f->title, "The roots in the complex plane");
    EXPECT_EQ(f->caption, "Your inputs give r1 = 0.5 + 0.5i, r2 = 0.5 - 0.5i. Dashed: the unit circle.");
    // Bounds -1..1 on both axes: the circle is centred and reaches the padded edges.
    EXPECT_NE(f->body.find("<circle class=\"qzp-c4\" stroke-dasharray=\"5 4\" cx=\"300.0\" cy=\"161.0\" r=\"100.9\"/>"),
              std::string::npos);
    EXPECT_EQ(count_of(f->body, "<circle class=\"qzp-m\""), 2u);
    EXPECT_EQ(count_of(f->body, "<path"), 0u);
}

TEST_F(FigureRoots, TracedOverThePlan) {
    const core::NamedInputs request{{"p", text_value("-1")}, {"q", text_value("0.5")}};
    SweepBudget b = cap.budget();
    const FigureContext context = cap.context(request, cap.answer(request));
    cap.solved.clear();
    // Within this range, at p = -1.414, the discriminant p * p - 2 changes sign: the conjugate
    // pair meets on the real axis and parts into two real roots. The traces have to pass through
    // that meeting point.
    const auto f = roots_figure(b, context, {scalar("p", -1)});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "The roots in the complex plane as p varies");
    EXPECT_NE(f->caption.find(" The lines trace each root as p runs from -1.75 to -0.25 (the other inputs as entered)."),
              std::string::npos);
    EXPECT_GE(cap.solved.size(), 31u);
    // One path element for each root, even though the roots meet on the way.
    EXPECT_EQ(count_of(f->body, "<path class=\"qzp-c\""), 1u);
    EXPECT_EQ(count_of(f->body, "<path class=\"qzp-c2\""), 1u);
}

TEST_F(FigureRoots, WhatCountsAsARoot) {
    SweepBudget b = cap.budget();
    // An object without "im" is no complex value, and with no root at all there is no figure.
    EXPECT_FALSE(roots_figure(b, cap.context({}, {{"z", R"({"re": 1})"}}), {}));
    // Both parts must be numbers, so z is passed over. A zero imaginary part still makes w a root,
    // and the caption then leaves that part out.
    const auto f = roots_figure(b, cap.context({}, {{"z", R"({"re": 1, "im": "x"})"}, {"w", R"({"re": 3, "im": 0})"}}), {});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption, "Your inputs give w = 3.");
    SweepBudget b5 = cap.budget();
    const auto five = roots_figure(b5, cap.context({}, {{"a", "1"}, {"z1", R"({"re": 1, "im": 1})"}, {"z2", R"({"re": 2, "im": 1})"},
                                                         {"z3", R"({"re": 3, "im": 1})"}, {"z4", R"({"re": 4, "im": 1})"},
                                                         {"z5", R"({"re": 5, "im": 1})"}}), {});
    ASSERT_TRUE(five);
    // The plain number a is not a root, and of the five that are, four get a marker.
    EXPECT_EQ(count_of(five->body, "<circle class=\"qzp-m\""), 4u);
}

}  // namespace
}  // namespace qz::figures::testing
