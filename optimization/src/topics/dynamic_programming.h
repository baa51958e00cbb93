// The two dynamic programmes: the discounted Markov decision process
// (policy iteration in exact fractions, certified by the Bellman equation)
// and Wagner-Whitin lot sizing (the forward programme in exact fractions,
// certified by simulating the plan).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/num.h"
#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// A Markov decision process made exact: rewards[s][a], transitions[s*m + a]
// (each row divided by its exact sum), gamma, n states and m actions.
struct Mdp {
    std::vector<std::vector<kit::Num>> rewards;
    std::vector<std::vector<kit::Num>> transitions;
    kit::Num gamma;
    int64_t n = 0;
    int64_t m = 0;
};

// Reads and validates (R, T, gamma). Value errors, in this order: "every
// input must be a finite number" (gamma), "the discount factor must be
// between 0 and 1 (exclusive)", "rewards: one row per state (at most 10),
// one column per action (at most 5)", "transitions: {n*m} rows (state 1
// action 1, state 1 action 2, ...) of {n} probabilities", then row by row of
// T "every number must be finite" or "every transition row must be
// probabilities summing to 1" (a negative entry, or a sum more than 1e-9
// away from 1), and last the rewards' "every number must be finite".
// Throws rt::PyException.
Mdp read_mdp(const rt::Value& R, const rt::Value& T, const rt::Value& gamma);

// Bodies: (R, T, gamma) and (demand, K, h).
rt::PyResult mdp_discounted(std::span<const rt::Value> args);
rt::PyResult wagner_whitin_lot_sizing(std::span<const rt::Value> args);

// Checks. The MDP check recomputes every action value in floating point
// from the reported values (1.0 when the inputs no longer read or the values
// have the wrong count); the lot-sizing check simulates the reported plan,
// prices it and runs the body again.
rt::PyResult check_mdp_discounted(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_wagner_whitin_lot_sizing(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
