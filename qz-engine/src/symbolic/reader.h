// The reader of written expressions: text as a person types it ("3x^2 +
// sin(2x)", "2(x+1)(x-1)", "sin²(x)", "5·10³") to a canonical expression,
// or the message that says why it cannot be read.
//
// It bounds and normalises the text, rewrites the usual shorthand into
// explicit syntax with fixed patterns of the runtime's `re` module (powers of
// function names, run-together variable names, implicit multiplication),
// reads the result with the expression language (tokens.h, grammar.h),
// bounds the tree's size and converts it (tree.h). The variables are x, y, z
// and t; the constants pi and e.
#pragma once

#include <string>
#include <string_view>

#include "symbolic/expr.h"

namespace qz::sym {

// The expression, or a Value error with one of the reader's messages:
//   "the expression is missing or too long"  empty or blank text, or more
//                                            than 300 characters (counted
//                                            before trimming)
//   "cannot read the expression {}"          tokens or grammar fail; {} is
//                                            the input as given, quoted
//   "the expression is too complex"          syntax tree of size 160 or more
//   the conversion's messages (tree.h)
//   "the expression is undefined"            the result holds zoo or nan
// A work-limit error of the constructors passes through.
rt::Result<SymExprPtr> parse_expression(std::string_view text);

// The rewriting stages on the trimmed text: typographic characters and
// brackets, function powers (at most 4), run-together names, "*" after a
// digit and after ")". Exposed for tests.
std::string rewrite_written_expression(std::string_view trimmed);

// Every non-overlapping match of a fixed pattern replaced (\1, \2 in the
// replacement name groups); the text unchanged when matching fails.
std::string substitute_fixed(std::string_view pattern, std::string_view replacement, std::string_view text);

// True when e is or contains zoo or nan anywhere.
bool contains_undefined(const SymExpr& e);

}  // namespace qz::sym
