// Record texts in the shown notation: the signs, exponents and minus signs
// that change, and those that must not.
#include <gtest/gtest.h>

#include "text/notation.h"

namespace qz::text {
namespace {

TEST(ShownNotation, SignsAndExponents) {
    struct Case {
        const char* text;
        const char* shown;  // nullptr: unchanged
    } cases[] = {
        {"fixed cost >= 0", "fixed cost \u2265 0"},
        {"1 <= c <= N", "1 \u2264 c \u2264 N"},
        {"4ac - b^2 != 0 (an isolated critical point)", "4ac \u2212 b\u00B2 \u2260 0 (an isolated critical point)"},
        {"x>=-1, y<=+2", "x\u2265-1, y\u2264+2"},
        {"u_i + v_j <= c_ij)", "u_i + v_j \u2264 c_ij)"},
        // Arrows and longer operators stay.
        {"a <=> b, a <== b, x >>= 1, a <<= 2, p => q, a->=b, a !== b, a =>= b", nullptr},
        {"<=", "\u2264"},
        {"=", nullptr},
        {"!", nullptr},
        // Exponents after a letter, digit, bracket, norm or prime.
        {"2 pi r^2 + 2V/r", "2 pi r\u00B2 + 2V/r"},
        {"H (Q-s)^2/(2Q) + B s^2/(2Q)", "H (Q-s)\u00B2/(2Q) + B s\u00B2/(2Q)"},
        {"c_B B^-1 and Phi^{-1}(SL) and 10^{+12}",
         "c_B B\u207B\u00B9 and Phi\u207B\u00B9(SL) and 10\u207A\u00B9\u00B2"},
        {"[Q A^T; A 0], g^T g / g^T Q g", "[Q A\u1D40; A 0], g\u1D40 g / g\u1D40 Q g"},
        {"x^n, 2^{n}, ||x||^2, f'^2, \u03C3^2", "x\u207F, 2\u207F, ||x||\u00B2, f'\u00B2, \u03C3\u00B2"},
        {"0123456789: x^0123456789", "0123456789: x\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079"},
        {"x^2.", "x\u00B2."},
        // Carets that are not such an exponent stay with what follows them.
        {"^2 and a ^ 2 and a^ and x^-", nullptr},
        {"x^0.5, 2^nd, x^Tx, x^T_1, n_ij^{w_j}, x^{}, x^{2, x^{-}", nullptr},
        {"x^^2, x^{T}y", "x^^2, x\u1D40y"},
        {"", nullptr},
        {"\xFF^2 <= \xC3", "\xFF\u00B2 \u2264 \xC3"},
        // A formula's minus: between blanks, or a sign before a letter.
        {"the minimiser x* = -Q^{-1} c (unique)", "the minimiser x* = \u2212Q\u207B\u00B9 c (unique)"},
        {"-x^2 + 6x, (-b)/(2a), [-c; b], Q x=-c", "\u2212x\u00B2 + 6x, (\u2212b)/(2a), [\u2212c; b], Q x=\u2212c"},
        {"1 - p2/p1", "1 \u2212 p2/p1"},
        // Hyphens in words and names, signs of numbers, dashes and arrows stay.
        {"non-negative, Wagner-Whitin, A-B 4, -1, x = -2.5, a -> b, a--b, x -", nullptr},
        {"- item", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(shown_notation(c.text), c.shown ? c.shown : c.text) << c.text;
}

}  // namespace
}  // namespace qz::text
