// Symbolic expressions and polynomials behind the Expr and Poly values.
// This model's procedures never make them; the runtime reaches them only
// through the entry points below, which fail cleanly.
#pragma once

#include "runtime/value.h"

namespace qz::sym {

struct SymExpr;  // the expression tree

// The payload of an Expr value.
struct ExprObj final : rt::Object {
    std::string printed;  // the expression's printed text
    bool is_number_zero = false;
};

// The payload of a Poly value.
struct PolyObj final : rt::Object {
    std::string printed;
    bool is_zero = true;
};

bool expr_is_truthy(const rt::Value& v);
bool poly_is_truthy(const rt::Value& v);

}  // namespace qz::sym
