// The expression printer, one rule per variant.
#include "symbolic/print.h"

#include <algorithm>

#include "symbolic/canon.h"

namespace qz::sym {

namespace {

// Turns an expression tree into text by recursion, with one rule per kind. Sums, products and
// powers render their operands to separate strings first, so that they can inspect a leading minus
// or add parentheses before appending to the output. Sums are ordered by term_degree, and products
// are split into a numerator and a denominator. Parentheses go in where the text would otherwise
// group differently from the tree.
std::string number_text(const Rational& q) {
    if (q.get_den() == 1) return q.get_num().get_str(10);
    return q.get_num().get_str(10) + "/" + q.get_den().get_str(10);
}

void print_to(const SymExpr& e, std::string& out);

std::string text_of(const SymExpr& e) {
    std::string s;
    print_to(e, s);
    return s;
}

// A factor of a product: sums in parentheses, nothing else.
std::string factor_text(const SymExpr& f) {
    // Without the parentheses, 2 times x + 1 would print as 2*x + 1.
    if (f.is(SymKind::Add)) return "(" + text_of(f) + ")";
    return text_of(f);
}

void print_add(const SymExpr& e, std::string& out) {
    struct Term {
        Rational degree;
        bool number;
        // Borrowed from e.items, which outlives this list.
        const SymExpr* t;
    };
    std::vector<Term> terms;
    terms.reserve(e.items.size());
    for (const SymExprPtr& t : e.items) terms.push_back({term_degree(*t), t->is_number(), t.get()});
    // The sort must be stable so that terms that tie keep their stored order. Stored as 1, sin(x),
    // x**2, the sum prints as "x**2 + sin(x) + 1": the last two both have degree 0, and the number
    // goes last.
    std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
        if (a.degree != b.degree) return a.degree > b.degree;
        return !a.number && b.number;
    });
    for (size_t i = 0; i < terms.size(); ++i) {
        std::string t = text_of(*terms[i].t);
        if (i == 0) {
            out += t;
        } else if (!t.empty() && t[0] == '-') {
            // A term's own minus sign becomes the operator, so x and -3/4 print as "x - 3/4" and
            // not "x + -3/4". The first term keeps its sign as it is.
            out += " - ";
            out.append(t, 1, std::string::npos);
        } else {
            out += " + ";
            out += t;
        }
    }
}

void print_mul(const SymExpr& e, std::string& out) {
    // The coefficient and the other factors, as split_coefficient parts them.
    const bool has_coeff = e.items[0]->is_number();
    // Only the first item is examined, so this relies on a product being non-empty and holding its
    // numeric coefficient in front.
    Rational c = has_coeff ? e.items[0]->number : Rational(1);
    std::vector<SymExprPtr> factors(e.items.begin() + (has_coeff ? 1 : 0), e.items.end());
    std::vector<std::string> num, den;
    std::vector<SymExprPtr> numf, denf;
    for (const SymExprPtr& f : factors) {
        if (f->is(SymKind::Pow) && f->exponent()->is_number() && f->exponent()->number < 0)
            denf.push_back(make_pow(f->base(), make_number(-f->exponent()->number)));
        else
            numf.push_back(f);
    }
    // The sign is dropped here and written once, ahead of the whole product.
    mpz_class p = abs(c.get_num());
    // A coefficient of 1 is left out unless the numerator would then be empty, as in "1/(x*y)".
    // For -3/2 * x * y**(-2), num is 3, x and den is 2, y**2, which prints "-3*x/(2*y**2)".
    if (!(p == 1 && !numf.empty())) num.push_back(p.get_str(10));
    for (const SymExprPtr& f : numf) num.push_back(factor_text(*f));
    if (c.get_den() != 1) den.push_back(c.get_den().get_str(10));
    for (const SymExprPtr& f : denf) den.push_back(factor_text(*f));
    if (c < 0) out += "-";
    for (size_t i = 0; i < num.size(); ++i) {
        if (i) out += "*";
        out += num[i];
    }
    if (den.empty()) return;
    out += "/";
    if (den.size() == 1) {
        out += den[0];
        return;
    }
    // Several divisors need parentheses, since in a/b*c the c would multiply.
    out += "(";
    for (size_t i = 0; i < den.size(); ++i) {
        if (i) out += "*";
        out += den[i];
    }
    out += ")";
}

void print_pow(const SymExpr& e, std::string& out) {
    const SymExpr& b = *e.base();
    const SymExpr& x = *e.exponent();
    std::string bare = text_of(b);
    // Without parentheses the power would bind to part of the base only: -2 squared must print as
    // "(-2)**2" and 2/3 squared as "(2/3)**2".
    bool wrap = b.is(SymKind::Add) || b.is(SymKind::Mul) || b.is(SymKind::Pow) ||
                (b.is_number() && (b.number < 0 || b.number.get_den() != 1));
    std::string B = wrap ? "(" + bare + ")" : bare;
    if (x.is_number()) {
        const Rational& n = x.number;
        // The special exponents are tested before the general forms, which would otherwise catch
        // them. The square root forms use the bare text because their own parentheses already
        // enclose it.
        if (n == Rational(1, 2)) {
            out += "sqrt(" + bare + ")";
        } else if (n == -1) {
            out += "1/" + B;
        } else if (n == Rational(-1, 2)) {
            out += "1/sqrt(" + bare + ")";
        } else if (n.get_den() == 1 && n >= 0) {
            out += B + "**" + n.get_num().get_str(10);
        } else {
            // Parentheses keep a fractional exponent whole: x**2/3 would mean x**2 divided by 3.
            out += B + "**(" + number_text(n) + ")";
        }
        return;
    }
    if (x.is(SymKind::Pi) || x.is(SymKind::E) || x.is(SymKind::Symbol)) {
        out += B + "**" + text_of(x);
        return;
    }
    out += B + "**(" + text_of(x) + ")";
}

void print_to(const SymExpr& e, std::string& out) {
    switch (e.kind) {
        case SymKind::Number: out += number_text(e.number); return;
        case SymKind::Pi: out += "pi"; return;
        case SymKind::E: out += "E"; return;
        case SymKind::ComplexInfinity: out += "zoo"; return;
        case SymKind::NaN: out += "nan"; return;
        case SymKind::Symbol: out += e.name; return;
        case SymKind::Func:
            out += func_name(e.func);
            out += "(";
            print_to(*e.arg(), out);
            out += ")";
            return;
        case SymKind::Add: print_add(e, out); return;
        case SymKind::Mul: print_mul(e, out); return;
        case SymKind::Pow: print_pow(e, out); return;
    }
}

}  // namespace

Rational term_degree(const SymExpr& t) {
    switch (t.kind) {
        case SymKind::Symbol: return Rational(1);
        case SymKind::Pow:
            // The exponent counts as it stands, even when negative or fractional; a symbolic
            // exponent gives degree 0.
            if (t.base()->is(SymKind::Symbol) && t.exponent()->is_number()) return t.exponent()->number;
            return Rational(0);
        case SymKind::Mul: {
            Rational d(0);
            // x**2*y has degree 3, and 3*x/y has 0 + 1 - 1 = 0.
            for (const SymExprPtr& f : t.items) d += term_degree(*f);
            return d;
        }
        default: return Rational(0);
    }
}

std::string print_expression(const SymExpr& e) {
    // Needed because print_mul builds new powers for the denominator, and printing must not use up
    // the work limit.
    ChargeFree free;
    std::string s;
    print_to(e, s);
    return s;
}

}  // namespace qz::sym
