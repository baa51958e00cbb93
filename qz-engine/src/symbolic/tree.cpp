// Syntax tree to canonical expression.
#include "symbolic/tree.h"

#include <cmath>

#include "runtime/fraction.h"
#include "runtime/num.h"
#include "symbolic/canon.h"
#include "symbolic/eval.h"

namespace qz::sym {

namespace {

// Turns a syntax tree into a canonical expression from the leaves up. ast_to_sym_expr starts a
// Converter whose convert method picks a rule by node kind, and binary and call come back to it
// for their operands. The first error ends the walk and is returned unchanged. Function names are
// looked up in a fixed table, and constant_magnitude supplies the size by which constant exponents
// are limited. The input text is kept only for the wording of error messages.
struct FunctionName {
    std::string_view name;
    SymFunc kind;
    bool square_root;
};

// Several spellings share one kind, such as ln and log. The row for sqrt carries Sin only to fill
// the field: call tests square_root first and never uses that kind.
constexpr FunctionName kFunctions[] = {
    {"sin", SymFunc::Sin, false},     {"cos", SymFunc::Cos, false},       {"tan", SymFunc::Tan, false},
    {"sec", SymFunc::Sec, false},     {"csc", SymFunc::Csc, false},       {"cot", SymFunc::Cot, false},
    {"asin", SymFunc::Asin, false},   {"arcsin", SymFunc::Asin, false},   {"acos", SymFunc::Acos, false},
    {"arccos", SymFunc::Acos, false}, {"atan", SymFunc::Atan, false},     {"arctan", SymFunc::Atan, false},
    {"sinh", SymFunc::Sinh, false},   {"cosh", SymFunc::Cosh, false},     {"tanh", SymFunc::Tanh, false},
    {"exp", SymFunc::Exp, false},     {"log", SymFunc::Log, false},       {"ln", SymFunc::Log, false},
    {"sqrt", SymFunc::Sin, true},
};

class Converter {
public:
    // Keeps a view and no copy, so the input text must outlive the converter.
    explicit Converter(std::string_view input) : input_(input) {}

    rt::Result<SymExprPtr> convert(const SyntaxNode& n) {
        switch (n.kind) {
            case SyntaxKind::IntLit: return make_number(Rational(n.int_value));
            case SyntaxKind::FloatLit: {
                // A literal too large for a double arrives as infinity, which has no rational
                // value, so it must be refused before the conversion below.
                if (!std::isfinite(n.float_value)) return unsupported();
                return make_number(rt::rational_of_shortest(n.float_value));
            }
            case SyntaxKind::ConstLit:
            case SyntaxKind::UnsupportedNode: return unsupported();
            case SyntaxKind::NameRef: return name(n.name);
            case SyntaxKind::BinOp: return binary(n);
            case SyntaxKind::UnaryOp: {
                auto operand = convert(*n.kids[0]);
                if (!operand) return operand;
                // Any operator other than minus leaves the operand as it is, which makes a unary
                // plus disappear.
                if (n.op == '-') return neg_expr(std::move(*operand));
                return operand;
            }
            case SyntaxKind::CallExpr: return call(n);
        }
        return unsupported();
    }

private:
    std::string_view input_;

    PyError unsupported() const { return PyError::value("unsupported syntax in " + rt::str_repr(input_)); }

    static rt::Result<SymExprPtr> name(const std::string& n) {
        // Only these four names become symbols. A function name without a call, such as a lone
        // sin, ends in the error below.
        if (n == "x" || n == "y" || n == "z" || n == "t") return make_symbol(n);
        if (n == "e") return sym_e();
        if (n == "pi") return sym_pi();
        return PyError::value("unknown name " + rt::str_repr(n) + " (this capability uses x, y, z, t)");
    }

    rt::Result<SymExprPtr> binary(const SyntaxNode& n) {
        // The left side is converted first, so when both sides are faulty the message is about the
        // left one.
        auto left = convert(*n.kids[0]);
        if (!left) return left;
        auto right = convert(*n.kids[1]);
        if (!right) return right;
        switch (n.op) {
            case '+': return add2_expr(std::move(*left), std::move(*right));
            case '-': return sub2_expr(std::move(*left), std::move(*right));
            case '*': return mul2_expr(std::move(*left), std::move(*right));
            case '/':
                // Tests the converted divisor and not its spelling, so a divisor that the
                // constructors reduced to zero is refused as well.
                if ((*right)->is_zero()) return PyError::value("division by zero in the expression");
                return div_expr(std::move(*left), std::move(*right));
            default: {  // '^'
                // The limit applies before make_pow does any work. It uses the absolute value, so
                // x^64 and x^-64 pass while x^65 and x^-65 are refused. An exponent with a
                // variable in it, as in 2^x, has no magnitude and passes.
                auto magnitude = constant_magnitude(**right);
                if (magnitude && *magnitude > 64) return PyError::value("exponents are limited to 64 in size");
                return make_pow(std::move(*left), std::move(*right));
            }
        }
    }

    rt::Result<SymExprPtr> call(const SyntaxNode& n) {
        const FunctionName* f = nullptr;
        for (const FunctionName& candidate : kFunctions)
            if (candidate.name == n.name) f = &candidate;
        // Names match exactly, case included, and a call must have one argument.
        if (!f || n.kids.size() != 1 || n.size != 0) return unsupported();
        auto arg = convert(*n.kids[0]);
        if (!arg) return arg;
        if (f->square_root) return sqrt_expr(std::move(*arg));
        return make_func(f->kind, std::move(*arg));
    }
};

}  // namespace

// Gives nothing both for an expression that is not constant and for a constant that has no double
// value, so a caller cannot tell the two apart.
std::optional<double> constant_magnitude(const SymExpr& e) {
    if (!is_constant_expr(e)) return std::nullopt;
    auto v = expr_to_f64(e);
    if (!v) return std::nullopt;
    return std::fabs(*v);
}

rt::Result<SymExprPtr> ast_to_sym_expr(const SyntaxNode& node, std::string_view input) {
    Converter converter(input);
    // The whole walk runs inside guard_work because the constructors charge the work budget and
    // may throw its exception at any depth.
    return guard_work([&] { return converter.convert(node); });
}

}  // namespace qz::sym
