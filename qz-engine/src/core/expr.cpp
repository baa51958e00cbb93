/*
 * Turns JSON formula objects into ExprNode trees by recursive descent. compile_expr tries one key
 * after another, and the first that fits settles the node's kind; for operators and calls it hands
 * the operand array to compile_expr_list, which calls compile_expr on the items in turn. A failure
 * at any depth stops the work and its message travels up unchanged, so a caller gets a whole tree
 * or none. The evaluators index the two children of a power without checking, relying on the shape
 * built here.
 */
#include "core/expr.h"

#include <cmath>
#include <utility>

namespace qz::core {

namespace {

using R = json::Expected<ExprNode>;

// A number's text read as a finite float.
std::optional<double> finite_number(const json::Value* v) {
    // Null is accepted, so the result of a find can be passed in directly without a test of its
    // own.
    if (!v || !v->is_number()) return std::nullopt;
    auto d = v->as_double();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

// Two floats from an array's first two elements, replacing what does not read
// as a finite number.
void read_pair(const json::Array& a, double fallback0, double fallback1, double& x, double& y) {
    // Both elements are read without a size check, so a caller must first make sure there are two.
    // With the quotient's fallbacks 0 and 1, {"q": [3, "x"]} becomes 3/1.
    auto p = finite_number(&a[0]);
    auto q = finite_number(&a[1]);
    x = p ? *p : fallback0;
    y = q ? *q : fallback1;
}

struct NamedFunction {
    const char* name;
    ExprFunction f;
};

// Names match exactly, case included: "Abs" is known, "abs" is refused. A new function needs an
// entry here and a case in both apply_function and bounded_call.
constexpr NamedFunction kFunctions[] = {
    {"sin", ExprFunction::Sin},     {"cos", ExprFunction::Cos},     {"tan", ExprFunction::Tan},
    {"asin", ExprFunction::Asin},   {"acos", ExprFunction::Acos},   {"atan", ExprFunction::Atan},
    {"exp", ExprFunction::Exp},     {"expm1", ExprFunction::Expm1}, {"log", ExprFunction::Log},
    {"log1p", ExprFunction::Log1p}, {"Abs", ExprFunction::Abs},     {"sinh", ExprFunction::Sinh},
    {"cosh", ExprFunction::Cosh},   {"tanh", ExprFunction::Tanh},   {"LambertW", ExprFunction::LambertW},
};

// A branch value written as a plain decimal: 2 -> "2", 0.5 -> "0.5".
std::string plain_decimal(double d) {
    // The 1e18 limit keeps the cast inside long long, which ends near 9.22e18. NaN, infinities and
    // fractions go to double_repr.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e18)
        return std::to_string(static_cast<long long>(d));
    std::string s = json::double_repr(d);
    return s;
}

ExprNode number_node(double v) {
    ExprNode n;
    n.kind = ExprNode::Kind::Number;
    n.a = v;
    return n;
}

}  // namespace

// Keeps the array's order, which matters because sums and products are evaluated left to right. An
// empty array is valid: as a sum it later evaluates to 0, as a product to 1.
json::Expected<std::vector<ExprNode>> compile_expr_list(const json::Value& v) {
    using L = json::Expected<std::vector<ExprNode>>;
    const json::Array* a = v.if_array();
    if (!a) return L::failure("bad list");
    std::vector<ExprNode> out;
    out.reserve(a->size());
    for (const json::Value& item : *a) {
        auto n = compile_expr(item);
        if (!n) return L::failure(n.error());
        out.push_back(std::move(n).value());
    }
    return out;
}

json::Expected<ExprNode> compile_expr(const json::Value& v) {
    if (!v.is_object()) return R::failure("an expression node must be an object");

    // The order of these tests decides when an object has several keys. An "n", "c" or "s" of the
    // wrong type fails at once, while a "k" that is no string or a "q" that is no array falls
    // through to the later keys.
    if (const json::Value* n = v.find("n")) {
        auto d = finite_number(n);
        if (!d) return R::failure("bad number");
        return number_node(*d);
    }
    if (const json::Value* k = v.find("k"); k && k->is_string()) {
        if (k->str() == "e") return number_node(2.718281828459045);
        if (k->str() == "pi") return number_node(3.141592653589793);
        return R::failure("unknown constant " + k->str());
    }
    if (const json::Value* q = v.find("q"); q && q->is_array()) {
        const json::Array& a = q->items();
        // A quotient needs two elements; fewer is refused like a bad complex.
        if (a.size() < 2) return R::failure("bad quotient");
        ExprNode node;
        node.kind = ExprNode::Kind::Quotient;
        // Numerator and denominator stay undivided, because eval_power recognises an exponent of
        // exactly 1/3 or -1/3 by these two fields.
        read_pair(a, 0.0, 1.0, node.a, node.b);
        return node;
    }
    if (const json::Value* c = v.find("c")) {
        const json::Array* a = c->if_array();
        if (!a || a->size() < 2) return R::failure("bad complex");
        ExprNode node;
        node.kind = ExprNode::Kind::Complex;
        read_pair(*a, 0.0, 0.0, node.a, node.b);
        return node;
    }
    if (const json::Value* s = v.find("s")) {
        if (!s->is_string()) return R::failure("bad symbol");
        ExprNode node;
        node.kind = ExprNode::Kind::Symbol;
        node.symbol = s->str();
        return node;
    }
    if (const json::Value* sum = v.find("+")) {
        auto items = compile_expr_list(*sum);
        if (!items) return R::failure(items.error());
        ExprNode node;
        node.kind = ExprNode::Kind::Sum;
        node.children = std::move(items).value();
        return node;
    }
    if (const json::Value* prod = v.find("*")) {
        auto items = compile_expr_list(*prod);
        if (!items) return R::failure(items.error());
        ExprNode node;
        node.kind = ExprNode::Kind::Product;
        node.children = std::move(items).value();
        return node;
    }
    if (const json::Value* pw = v.find("^")) {
        auto items = compile_expr_list(*pw);
        if (!items) return R::failure(items.error());
        auto& list = items.value();
        if (list.size() < 2) return R::failure("bad power");
        ExprNode node;
        node.kind = ExprNode::Kind::Power;
        node.children.push_back(std::move(list[list.size() - 2]));
        node.children.push_back(std::move(list[list.size() - 1]));
        return node;
    }
    const json::Value* f = v.find("f");
    const json::Value* args = v.find("a");
    if (!f || !args) return R::failure("unknown expression node");
    // A name that is not a string becomes empty, matches no table entry and ends as "unsupported
    // function".
    std::string name = f->is_string() ? f->str() : std::string();
    const NamedFunction* fn = nullptr;
    for (const auto& e : kFunctions)
        if (name == e.name) fn = &e;
    if (!fn) return R::failure("unsupported function " + name);
    ExprNode node;
    node.kind = ExprNode::Kind::Call;
    node.function = fn->f;
    // The optional second argument picks the branch and must be a literal, as in {"f": "LambertW",
    // "a": [{"s": "x"}, {"n": -1}]}. It is settled now, so evaluation only reads node.branch. A
    // number that cannot be read becomes NaN, equals neither 0 nor -1 and is refused.
    if (fn->f == ExprFunction::LambertW) {
        const json::Array* a = args->if_array();
        if (!a || a->empty() || a->size() > 2) return R::failure("bad LambertW arguments");
        if (a->size() == 2) {
            const json::Value* bn = (*a)[1].find("n");
            if (!bn || !bn->is_number()) return R::failure("bad LambertW branch");
            auto d = bn->as_double();
            double b = d ? *d : std::nan("");
            if (b == 0.0)
                node.branch = 0;
            else if (b == -1.0)
                node.branch = -1;
            else
                return R::failure("unsupported LambertW branch " + plain_decimal(b));
        }
    }
    // For LambertW this also compiles the branch literal into a second child, but the evaluators
    // look only at the first.
    auto items = compile_expr_list(*args);
    if (!items) return R::failure(items.error());
    node.children = std::move(items).value();
    return node;
}

}  // namespace qz::core
