// Compiled formula nodes of the distribution document. Formulas are trees of
// JSON objects ({"n": 2}, {"s": "x"}, {"+": [...]}, {"f": "exp", "a": [...]});
// the loader compiles them into ExprNode trees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/json.h"

namespace qz::core {

enum class ExprFunction : uint8_t {
    Sin, Cos, Tan, Asin, Acos, Atan, Exp, Expm1, Log, Log1p, Abs, Sinh, Cosh, Tanh, LambertW,
};

struct ExprNode {
    enum class Kind : uint8_t { Number, Quotient, Complex, Symbol, Sum, Product, Power, Call };
    Kind kind = Kind::Number;
    double a = 0;  // number value; quotient numerator; complex real part
    double b = 0;  // quotient denominator; complex imaginary part
    std::string symbol;
    // Sum and product: the terms; power: base then exponent; call: arguments.
    std::vector<ExprNode> children;
    ExprFunction function = ExprFunction::Sin;
    int branch = 0;  // LambertW: 0 or -1
};

// Compiles one node; failures carry the loader's messages ("bad number",
// "unknown constant {}", "bad list", "unsupported function {}", ...).
json::Expected<ExprNode> compile_expr(const json::Value& v);
// Compiles a JSON array of nodes ("bad list" when it is not an array).
json::Expected<std::vector<ExprNode>> compile_expr_list(const json::Value& v);

}  // namespace qz::core
