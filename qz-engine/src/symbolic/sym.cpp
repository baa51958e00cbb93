#include "symbolic/sym.h"

#include <cmath>

#include "runtime/convert.h"

namespace qz::sym {

namespace {

SymExprPtr make_node(SymKind k) {
    auto e = std::make_shared<SymExpr>();
    e->kind = k;
    return e;
}

bool is_number(const SymExprPtr& e) { return e->kind == SymKind::Number; }

const char* func_name(SymFunc f) {
    switch (f) {
        case SymFunc::Sin: return "sin";
        case SymFunc::Cos: return "cos";
        case SymFunc::Tan: return "tan";
        case SymFunc::Exp: return "exp";
        case SymFunc::Log: return "log";
        case SymFunc::Sqrt: return "sqrt";
        case SymFunc::Abs: return "Abs";
        case SymFunc::Asin: return "asin";
        case SymFunc::Acos: return "acos";
        case SymFunc::Atan: return "atan";
        case SymFunc::Sinh: return "sinh";
        case SymFunc::Cosh: return "cosh";
        case SymFunc::Tanh: return "tanh";
    }
    return "?";
}

std::string number_text(const Rational& q) {
    if (q.get_den() == 1) return q.get_num().get_str(10);
    return q.get_num().get_str(10) + "/" + q.get_den().get_str(10);
}

// Flattens nested nodes of kind k, folds the numbers into one and drops the
// neutral element.
SymExprPtr make_assoc(SymKind k, std::vector<SymExprPtr> parts) {
    const bool add = k == SymKind::Add;
    Rational acc(add ? 0 : 1);
    std::vector<SymExprPtr> rest;
    std::vector<SymExprPtr> stack(parts.rbegin(), parts.rend());
    while (!stack.empty()) {
        SymExprPtr p = std::move(stack.back());
        stack.pop_back();
        if (p->kind == k) {
            for (auto it = p->items.rbegin(); it != p->items.rend(); ++it) stack.push_back(*it);
        } else if (is_number(p)) {
            if (add)
                acc += p->number;
            else
                acc *= p->number;
        } else {
            rest.push_back(std::move(p));
        }
    }
    if (!add && acc == 0) return make_number(Rational(0));
    // Numbers go last in a sum and first in a product, as they are printed.
    if (acc != (add ? 0 : 1)) {
        if (add)
            rest.push_back(make_number(acc));
        else
            rest.insert(rest.begin(), make_number(acc));
    }
    if (rest.empty()) return make_number(acc);
    if (rest.size() == 1) return rest[0];
    auto e = std::make_shared<SymExpr>();
    e->kind = k;
    e->items = std::move(rest);
    return e;
}

std::string print_prec(const SymExpr& e, int outer);

// Precedence: 1 sum, 2 product, 3 power, 4 atom.
int precedence(const SymExpr& e) {
    switch (e.kind) {
        case SymKind::Add: return 1;
        case SymKind::Mul: return 2;
        case SymKind::Pow: return 3;
        case SymKind::Number: return e.number.get_den() != 1 || e.number < 0 ? 2 : 4;
        default: return 4;
    }
}

std::string print_prec(const SymExpr& e, int outer) {
    std::string s;
    switch (e.kind) {
        case SymKind::Number: s = number_text(e.number); break;
        case SymKind::Pi: s = "pi"; break;
        case SymKind::E: s = "E"; break;
        case SymKind::ComplexInfinity: s = "zoo"; break;
        case SymKind::NaN: s = "nan"; break;
        case SymKind::Symbol: s = e.name; break;
        case SymKind::Func: s = std::string(func_name(e.func)) + "(" + print_prec(*e.items[0], 0) + ")"; break;
        case SymKind::Pow: s = print_prec(*e.items[0], 4) + "**" + print_prec(*e.items[1], 4); break;
        case SymKind::Mul: {
            size_t i = 0;
            if (is_number(e.items[0]) && e.items[0]->number < 0 && e.items.size() > 1) {
                // A negative coefficient is written as a leading minus sign.
                s = "-";
                Rational mag = -e.items[0]->number;
                if (mag == 1) {
                    i = 1;
                } else {
                    s += print_prec(*make_number(mag), 3) + "*";
                    i = 1;
                }
            }
            for (size_t j = i; j < e.items.size(); ++j) {
                if (j > i) s += "*";
                s += print_prec(*e.items[j], 3);
            }
            break;
        }
        case SymKind::Add: {
            for (size_t j = 0; j < e.items.size(); ++j) {
                std::string t = print_prec(*e.items[j], 1);
                if (j == 0)
                    s = t;
                else if (!t.empty() && t[0] == '-')
                    s += " - " + t.substr(1);
                else
                    s += " + " + t;
            }
            break;
        }
    }
    if (precedence(e) < outer) return "(" + s + ")";
    return s;
}

void strip_zeros(std::vector<Rational>& c) {
    while (!c.empty() && c.back() == 0) c.pop_back();
}

}  // namespace

PyError symbolic_unavailable() { return PyError::unsupported("symbolic algebra is not available"); }

SymExprPtr make_number(Rational q) {
    auto e = std::make_shared<SymExpr>();
    e->kind = SymKind::Number;
    e->number = std::move(q);
    return e;
}

SymExprPtr make_symbol(std::string name) {
    auto e = std::make_shared<SymExpr>();
    e->kind = SymKind::Symbol;
    e->name = std::move(name);
    return e;
}

SymExprPtr make_constant(SymKind k) { return make_node(k); }

SymExprPtr make_func(SymFunc f, SymExprPtr arg) {
    auto e = std::make_shared<SymExpr>();
    e->kind = SymKind::Func;
    e->func = f;
    e->items.push_back(std::move(arg));
    return e;
}

SymExprPtr make_add(std::vector<SymExprPtr> terms) { return make_assoc(SymKind::Add, std::move(terms)); }
SymExprPtr make_mul(std::vector<SymExprPtr> factors) { return make_assoc(SymKind::Mul, std::move(factors)); }

SymExprPtr make_pow(SymExprPtr base, SymExprPtr exp) {
    if (is_number(exp) && exp->number == 1) return base;
    if (is_number(exp) && exp->number == 0) return make_number(Rational(1));
    auto e = std::make_shared<SymExpr>();
    e->kind = SymKind::Pow;
    e->items = {std::move(base), std::move(exp)};
    return e;
}

const SymExprPtr& expr_ptr(const Value& v) { return v.obj_as<ExprObj>().expr; }
const SymExpr& expr_of(const Value& v) { return *expr_ptr(v); }
const Poly& poly_of(const Value& v) { return v.obj_as<PolyObj>().poly; }

bool expr_is_truthy(const Value& v) {
    const SymExpr& e = expr_of(v);
    return !(e.kind == SymKind::Number && e.number == 0);
}

bool poly_is_truthy(const Value& v) {
    const Poly& p = poly_of(v);
    return p.sym_coeffs ? !p.sym_coeffs->empty() : !p.coeffs.empty();
}

std::string print_expression(const SymExpr& e) { return print_prec(e, 0); }

SymExprPtr poly_as_expr(const Poly& p) {
    std::vector<SymExprPtr> coeffs;
    if (p.sym_coeffs) {
        coeffs = *p.sym_coeffs;
    } else {
        for (const auto& c : p.coeffs) coeffs.push_back(make_number(c));
    }
    std::vector<SymExprPtr> terms;
    SymExprPtr gen = make_symbol(p.gen);
    for (size_t i = coeffs.size(); i-- > 0;) {
        if (is_number(coeffs[i]) && coeffs[i]->number == 0) continue;
        SymExprPtr power = make_pow(gen, make_number(Rational(static_cast<long>(i))));
        terms.push_back(i == 0 ? coeffs[i] : make_mul({coeffs[i], power}));
    }
    return make_add(std::move(terms));
}

std::optional<double> expr_to_f64(const SymExpr& e, const SymbolLookup& lookup) {
    switch (e.kind) {
        case SymKind::Number: return rt::rational_to_double(e.number);
        case SymKind::Pi: return M_PI;
        case SymKind::E: return M_E;
        case SymKind::ComplexInfinity:
        case SymKind::NaN: return std::nullopt;
        case SymKind::Symbol: return lookup ? lookup(e.name) : std::nullopt;
        case SymKind::Add:
        case SymKind::Mul: {
            double acc = e.kind == SymKind::Add ? 0.0 : 1.0;
            for (const auto& it : e.items) {
                auto d = expr_to_f64(*it, lookup);
                if (!d) return std::nullopt;
                acc = e.kind == SymKind::Add ? acc + *d : acc * *d;
            }
            return acc;
        }
        case SymKind::Pow: {
            auto b = expr_to_f64(*e.items[0], lookup);
            auto x = expr_to_f64(*e.items[1], lookup);
            if (!b || !x) return std::nullopt;
            return std::pow(*b, *x);
        }
        case SymKind::Func: {
            auto a = expr_to_f64(*e.items[0], lookup);
            if (!a) return std::nullopt;
            switch (e.func) {
                case SymFunc::Sin: return std::sin(*a);
                case SymFunc::Cos: return std::cos(*a);
                case SymFunc::Tan: return std::tan(*a);
                case SymFunc::Exp: return std::exp(*a);
                case SymFunc::Log: return std::log(*a);
                case SymFunc::Sqrt: return std::sqrt(*a);
                case SymFunc::Abs: return std::fabs(*a);
                case SymFunc::Asin: return std::asin(*a);
                case SymFunc::Acos: return std::acos(*a);
                case SymFunc::Atan: return std::atan(*a);
                case SymFunc::Sinh: return std::sinh(*a);
                case SymFunc::Cosh: return std::cosh(*a);
                case SymFunc::Tanh: return std::tanh(*a);
            }
        }
    }
    return std::nullopt;
}

std::optional<double> expr_to_f64(const SymExpr& e) { return expr_to_f64(e, SymbolLookup{}); }

void collect_free_symbols(const SymExpr& e, std::vector<std::string>& names) {
    if (e.kind == SymKind::Symbol) {
        for (const auto& n : names)
            if (n == e.name) return;
        names.push_back(e.name);
        return;
    }
    for (const auto& it : e.items) collect_free_symbols(*it, names);
}

SymExprPtr clone_expr(const SymExprPtr& e) { return e; }

std::optional<PyResult> sym_binary_op(const Value& a, const Value& b, std::string_view) {
    auto symbolic = [](const Value& v) { return v.is(rt::Kind::Expr) || v.is(rt::Kind::Poly); };
    if (!symbolic(a) && !symbolic(b)) return std::nullopt;
    return PyResult(symbolic_unavailable());
}

SymExprPtr neg_expr(const SymExprPtr& e) { return make_mul({make_number(Rational(-1)), e}); }

Poly poly_neg(const Poly& p) {
    Poly out = p;
    for (auto& c : out.coeffs) c = -c;
    if (out.sym_coeffs)
        for (auto& c : *out.sym_coeffs) c = neg_expr(c);
    return out;
}

bool expr_has(const SymExpr& e, const SymExpr& sub) {
    if (&e == &sub) return true;
    if (e.kind == sub.kind && print_expression(e) == print_expression(sub)) return true;
    for (const auto& it : e.items)
        if (expr_has(*it, sub)) return true;
    return false;
}

PyResult call_sym_function(std::string_view, std::span<const Value>) { return symbolic_unavailable(); }

SymExprPtr expand_expr(const SymExprPtr& e) { return e; }

PyResult integrate_expr(const SymExprPtr&, std::span<const Value> args) {
    if (args.empty()) return PyError::unsupported("integrate without a variable");
    return symbolic_unavailable();
}

SymExprPtr subs_expr(const SymExprPtr& e, const SubsPairs& pairs) {
    if (e->kind == SymKind::Symbol) {
        for (const auto& [name, repl] : pairs)
            if (name == e->name) return repl;
        return e;
    }
    if (e->items.empty()) return e;
    std::vector<SymExprPtr> items;
    for (const auto& it : e->items) items.push_back(subs_expr(it, pairs));
    switch (e->kind) {
        case SymKind::Add: return make_add(std::move(items));
        case SymKind::Mul: return make_mul(std::move(items));
        case SymKind::Pow: return make_pow(items[0], items[1]);
        case SymKind::Func: return make_func(e->func, items[0]);
        default: return e;
    }
}

rt::Result<std::string> value_to_variable(const Value& v) {
    if (v.is(rt::Kind::Str)) return std::string(v.as_str());
    if (v.is(rt::Kind::Expr) && expr_of(v).kind == SymKind::Symbol) return expr_of(v).name;
    return PyError::type("a variable is expected");
}

rt::Result<SymExprPtr> value_to_expr(const Value& v) {
    if (v.is(rt::Kind::Poly)) return poly_as_expr(poly_of(v));
    if (auto e = to_expr(v)) return *e;
    return PyError::type(std::string("cannot make an expression of ") + rt::kind_name(v.kind()));
}

rt::Result<SubsPairs> subs_pairs_from_dict(const Value& dict) {
    if (!dict.is(rt::Kind::Dict)) return make_type_error("subs() arguments");
    std::vector<std::pair<Value, Value>> items;
    {
        rt::ReadBorrow b(dict.as_dict().borrow);
        items = dict.as_dict().items;
    }
    SubsPairs out;
    for (const auto& [k, v] : items) {
        QZ_TRY(std::string name, value_to_variable(k));
        QZ_TRY(SymExprPtr e, value_to_expr(v));
        out.emplace_back(std::move(name), std::move(e));
    }
    return out;
}

Value expr_to_value(SymExprPtr e) {
    register_symbolic_slots();
    auto* o = new ExprObj;
    o->expr = std::move(e);
    return Value::from_object(rt::Kind::Expr, o);
}

PyError make_type_error(std::string_view text) { return PyError::type(std::string(text)); }

Poly poly_diff(const Poly& p) {
    Poly out;
    out.gen = p.gen;
    for (size_t i = 1; i < p.coeffs.size(); ++i) out.coeffs.push_back(p.coeffs[i] * static_cast<long>(i));
    strip_zeros(out.coeffs);
    if (p.sym_coeffs) {
        out.sym_coeffs.emplace();
        for (size_t i = 1; i < p.sym_coeffs->size(); ++i)
            out.sym_coeffs->push_back(make_mul({make_number(Rational(static_cast<long>(i))), (*p.sym_coeffs)[i]}));
    }
    return out;
}

Poly poly_integrate(const Poly& p) {
    Poly out;
    out.gen = p.gen;
    if (!p.coeffs.empty()) {
        out.coeffs.push_back(Rational(0));
        for (size_t i = 0; i < p.coeffs.size(); ++i) {
            Rational c = p.coeffs[i] / Rational(static_cast<long>(i + 1));
            c.canonicalize();
            out.coeffs.push_back(c);
        }
    }
    if (p.sym_coeffs) {
        out.sym_coeffs.emplace();
        if (!p.sym_coeffs->empty()) out.sym_coeffs->push_back(make_number(Rational(0)));
        for (size_t i = 0; i < p.sym_coeffs->size(); ++i)
            out.sym_coeffs->push_back(
                make_mul({make_number(Rational(1, static_cast<unsigned long>(i + 1))), (*p.sym_coeffs)[i]}));
    }
    return out;
}

rt::Result<Poly> poly_monic(const Poly& p) {
    if (p.sym_coeffs) return symbolic_unavailable();
    Poly out = p;
    strip_zeros(out.coeffs);  // the leading coefficient must not be zero
    if (out.coeffs.empty()) return out;
    Rational lead = out.coeffs.back();
    for (auto& c : out.coeffs) {
        c /= lead;
        c.canonicalize();
    }
    return out;
}

rt::Result<Poly> poly_sqf_part(const Poly&) { return symbolic_unavailable(); }
rt::Result<SqfList> poly_sqf_list(const Poly&) { return symbolic_unavailable(); }

std::vector<Value> sqf_factors_to_values(const std::vector<std::pair<Poly, int64_t>>& factors) {
    std::vector<Value> out;
    for (const auto& [f, m] : factors) out.push_back(rt::new_tuple({poly_to_value(f), Value::integer(m)}));
    return out;
}

std::vector<SymExprPtr> poly_all_coeffs(const Poly& p) {
    std::vector<SymExprPtr> out;
    if (p.sym_coeffs) {
        out.assign(p.sym_coeffs->rbegin(), p.sym_coeffs->rend());
    } else {
        for (auto it = p.coeffs.rbegin(); it != p.coeffs.rend(); ++it) out.push_back(make_number(*it));
    }
    if (out.empty()) out.push_back(make_number(Rational(0)));
    return out;
}

Value exprs_to_value_list(const std::vector<SymExprPtr>& es) {
    std::vector<Value> items;
    items.reserve(es.size());
    for (const auto& e : es) items.push_back(expr_to_value(e));
    return rt::new_list(std::move(items));
}

Value poly_to_value(Poly p) {
    register_symbolic_slots();
    auto* o = new PolyObj;
    o->poly = std::move(p);
    return Value::from_object(rt::Kind::Poly, o);
}

SymExprPtr poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x) {
    Rational acc(0);
    for (auto it = coeffs.rbegin(); it != coeffs.rend(); ++it) {
        acc = acc * x + *it;
        acc.canonicalize();
    }
    return make_number(acc);
}

PyError eval_needs_point_error() { return PyError::type("eval() needs a point"); }

}  // namespace qz::sym
