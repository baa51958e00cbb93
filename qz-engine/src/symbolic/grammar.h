// The grammar of the expression language: a recursive-descent parser from
// the token list (symbolic/tokens.h) to a syntax tree, and the tree's size.
//
// The grammar is that of a general expression language (lambdas,
// conditionals, boolean operators, comparisons, bitwise operators, calls with
// keyword and starred arguments, attributes, tuples, generator expressions),
// but only numbers, names, the four arithmetic operators, powers, unary signs
// and calls of plain names keep their structure. Every other construct is
// read in full and kept only as an UnsupportedNode carrying its size, so
// that it counts against the reader's size limit before the conversion
// refuses it.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "symbolic/tokens.h"

namespace qz::sym {

enum class SyntaxKind : uint8_t { IntLit, FloatLit, ConstLit, NameRef, BinOp, UnaryOp, CallExpr, UnsupportedNode };

struct SyntaxNode;
using SyntaxNodePtr = std::unique_ptr<SyntaxNode>;

// A node of the syntax tree; children are owned by their parent.
struct SyntaxNode {
    SyntaxKind kind = SyntaxKind::ConstLit;
    mpz_class int_value;              // IntLit
    double float_value = 0;           // FloatLit
    std::string name;                 // NameRef; CallExpr: the function's name
    char op = 0;                      // BinOp: '+', '-', '*', '/' or '^' (for "**"); UnaryOp: '+' or '-'
    std::vector<SyntaxNodePtr> kids;  // BinOp: left, right; UnaryOp: operand; CallExpr: positional arguments
    uint64_t size = 0;                // CallExpr: the keyword size; UnsupportedNode: its stored size
};

// The tree of a whole token list (which must end with its EndTok), or
// nothing when the tokens do not form one expression (there is no error
// recovery and no message). Nesting deeper than the reader's 300-character
// limit allows also fails, so the recursion stays bounded for any input.
std::optional<SyntaxNodePtr> parse_syntax_tree(const std::vector<ExprToken>& tokens);

// The size that the reader's complexity limit counts: literals 1, names 2,
// binary operations left + right + 2, unary ones operand + 2, calls 3 + the
// positional arguments + the keyword size, unsupported nodes their stored
// size. Saturates at the largest count.
uint64_t syntax_tree_size(const SyntaxNode& node);

}  // namespace qz::sym
