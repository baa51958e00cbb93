// Game theory: two-person zero-sum games (2 x 2 by formula, any size up to
// 12 x 12 by a pair of exact linear programs) and the pure and mixed Nash
// equilibria of bimatrix games. Payoffs are read into exact fractions and
// every decision is exact; answers become floats at the end.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "procedure.h"
#include "runtime/rational.h"

namespace qz::opt {

using Payoffs = std::vector<std::vector<rt::Rational>>;

// A non-empty rectangular matrix of at most `limit` rows and columns, its
// entries made exact (0.1 -> 1/10). Throws, in this order, the Value errors
// "the {name} must be a rectangular matrix", "at most {limit} strategies per
// player", then those of the exact conversion ("expected a number", "every
// number must be finite").
Payoffs read_payoff_matrix(const rt::Value& M, std::string_view name, int limit);

// The row player's ("row payoff matrix") and the column player's ("column
// payoff matrix") payoffs, A read first; then "the row and column payoff
// matrices must have the same shape".
struct Bimatrix {
    Payoffs A, B;
};
Bimatrix read_bimatrix(const rt::Value& A, const rt::Value& B, int limit);

// The game's value and one optimal strategy per player, from the row
// player's and the column player's linear programs on the matrix shifted so
// that every entry is at least 1.
struct GameSolution {
    rt::Rational value;
    std::vector<rt::Rational> row, col;
};
GameSolution zero_sum_lp(const Payoffs& A);

// Every cell [row, column] (1-based, row-major) where the row player's payoff
// is a largest one of its column and the column player's payoff a largest one
// of its row, ties included.
std::vector<std::pair<int, int>> _pure_ne(const Payoffs& MA, const Payoffs& MB);

rt::PyResult zero_sum_2x2(std::span<const rt::Value> args);
rt::PyResult zero_sum_game(std::span<const rt::Value> args);
rt::PyResult pure_nash_equilibria(std::span<const rt::Value> args);
rt::PyResult mixed_nash_2x2(std::span<const rt::Value> args);

rt::PyResult check_zero_sum_2x2(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_zero_sum_game(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_pure_nash_equilibria(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_mixed_nash_2x2(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
