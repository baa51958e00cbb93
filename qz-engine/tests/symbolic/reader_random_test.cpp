// Random texts over the expression alphabet: every one ends in an
// expression or a Value error of the reader, never a crash, a hang or
// another kind of error. Fixed seed, so a failure can be replayed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "symbolic/diff.h"
#include "symbolic/expand.h"
#include "symbolic/print.h"
#include "symbolic/reader.h"

using namespace qz::sym;

namespace {

// Pieces the texts are made of: single characters of the written language
// (typographic ones included), whole names and operators, and a few
// characters that the language refuses.
const std::vector<std::string> kPieces = {
    "x", "y", "z", "t", "e", "pi", "1", "2", "3", "0", "9", ".", "5", "e5", "E-3", "_",
    "+", "-", "*", "/", "^", "**", "(", ")", "(", ")", "[", "]", "{", "}", " ", " ", ",",
    "sin", "cos", "tan", "sec", "csc", "cot", "asin", "arccos", "atan", "sinh", "cosh", "tanh",
    "exp", "log", "ln", "sqrt", "abs", "w", "theta", "ab",
    "\u03C0", "\u00B2", "\u00B3", "\u00B7", "\u00D7", "\u2212", "\u03B8", "\u2074", "\u00A0",
    "<", "=", "==", "!", "%", "//", "~", "|", "&", "@", ":", ";", "#", "\\", "\n", "\r", "\t",
    "'", "\"", "j", "if", "else", "lambda", "for", "in", "not", "and", "or", "True", "...", "$",
};

// Pieces that mostly make readable expressions.
const std::vector<std::string> kPlausible = {
    "x", "y", "z", "t", "e", "pi", "1", "2", "3", "0", "64", "0.5", "+", "-", "*", "/", "^", "^",
    "(", ")", "sin(", "cos(", "exp(", "sqrt(", "log(", "\u00B2", " ", "x", "y", "2",
};

std::string random_text(std::mt19937_64& rng) {
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    const std::vector<std::string>& alphabet = kind < 5 ? kPlausible : kPieces;
    std::uniform_int_distribution<size_t> piece(0, alphabet.size() - 1);
    const size_t pieces = kind == 9 ? std::uniform_int_distribution<size_t>(60, 160)(rng)
                                    : std::uniform_int_distribution<size_t>(1, 14)(rng);
    std::string text;
    for (size_t i = 0; i < pieces; ++i) text += alphabet[piece(rng)];
    // Close what was opened, often enough to read.
    if (kind < 5 && std::uniform_int_distribution<int>(0, 1)(rng)) {
        int depth = 0;
        for (char c : text) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth > 0) text.append(static_cast<size_t>(depth), ')');
    }
    return text;
}

TEST(ExprReaderRandom, EveryTextEndsInAnExpressionOrAValueError) {
    std::mt19937_64 rng(20261214);
    int read_ok = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = random_text(rng);
        auto r = parse_expression(text);
        if (!r) {
            ASSERT_EQ(r.error().kind, qz::rt::ErrKind::Value) << "text: " << text << " -> " << r.error().debug_text();
            continue;
        }
        ++read_ok;
        EXPECT_FALSE(print_expression(**r).empty());
        // What was read can be worked on: bounded by a small budget here.
        qz::rt::set_work_limit(qz::rt::work_steps() + 200000);
        auto d = diff_expr_times(*r, "x", 2);
        auto x = expand_bounded(*r);
        qz::rt::clear_work_limit();
        qz::rt::reset_work_exhausted();
        for (const auto* res : {&d, &x}) {
            if (!*res) {
                EXPECT_EQ(res->error().kind, qz::rt::ErrKind::Unsupported) << text;
            }
        }
    }
    // The alphabet makes readable texts often enough to exercise the conversion.
    EXPECT_GT(read_ok, 200);
}

}  // namespace
