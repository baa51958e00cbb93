// Solving a relation for its asked quantity. Each closed-form solution
// ("form") of the asked quantity gives at most one candidate: the most
// accurate finite variant is evaluated, polished by a few Newton steps on
// the relation's residual, tested against the quantity's sign and verified
// against the relation. Forms that overflow, underflow or cancel are judged
// by their order of magnitude instead, so the answer can say why no value is
// shown.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine.h"
#include "core/magnitude.h"
#include "core/relation.h"
#include "runtime/num.h"
#include "text/utf8.h"

namespace qz::core {
namespace {

// As an uncertainty, infinity means that no estimate could be made. solve_relation lets such a
// value stand, and answer_relation then declines to show it unless the value is zero.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kCannotAllHold = "These inputs cannot all hold at once: check each value and its unit.";

std::string spaced(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

const RelationSymbol* find_symbol(const std::vector<RelationSymbol>& symbols, std::string_view name) {
    for (const RelationSymbol& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

std::string display_name(const RelationSymbol& s) { return s.desc.empty() ? spaced(s.kind) : s.desc; }

// The base-unit text of the symbol's kind ("1" for a pure number).
std::string unit_text(const RelationSymbol& s, const Pack& pack) {
    const Kind* k = pack.find_kind(s.kind);
    return k ? k->unit : std::string();
}

std::string unit_suffix(const RelationSymbol& s, const Pack& pack) {
    std::string u = unit_text(s, pack);
    // A pure number has the unit "1", which would read oddly after a value: "0.5", not "0.5 1".
    return u.empty() || u == "1" ? std::string() : " " + u;
}

std::string sign_word(std::string_view sign) {
    if (sign == "nonnegative") return "zero or more";
    if (sign == "positive") return "greater than zero";
    return "valid";
}

// Whether x breaks the sign constraint ("nonnegative", "positive").
bool violates(std::string_view sign, double x) {
    // NaN breaks neither constraint, since both comparisons are false; this is why solve_relation
    // looks for non-finite inputs before it tests signs.
    return (sign == "nonnegative" && x < 0) || (sign == "positive" && x <= 0);
}

std::string exponent_text(double m) {
    // Rounds the logarithm down to a whole exponent: 308.6 becomes 308 and -310.2 becomes -311.
    return rt::format_sig_digits(std::floor(m), 17);
}

bool finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// A finite plain value, or nothing.
std::optional<Complex> finite_value(const ExprNode& e, const Bindings& b) {
    auto v = eval_expr(e, b);
    if (!v || !finite(*v)) return std::nullopt;
    return *v;
}

// A candidate x with its absolute uncertainty u, in the same base unit as x.
struct Polished {
    double x;
    double u;
};

// Newton steps on the relation's residual as a function of the asked
// quantity, each accepted only while it shrinks the residual. The
// uncertainty is what is left of the residual (with its error bound) over
// the slope.
Polished polish(const Relation& r, std::string_view t, const Bindings& b, double x0) {
    ResidualSum rx = residual_sum(r.residual_terms, b, t, x0);
    // Without a residual there is nothing to polish; the candidate goes back unchanged and the
    // check in solve_relation decides about it.
    if (!rx.ok) return {x0, kInf};
    double x = x0;
    double slope = std::nan("");
    for (int step = 0; step < 6; ++step) {
        // The step is relative to x: for x = 20 it is 2e-6. The floor of 1e-300 keeps it from
        // becoming zero, which would make the slope 0/0.
        double h = std::max(std::fabs(x), 1e-300) * 1e-7;
        ResidualSum up = residual_sum(r.residual_terms, b, t, x + h);
        ResidualSum down = residual_sum(r.residual_terms, b, t, x - h);
        // Returns the starting value, not x, so steps already taken are dropped when a
        // neighbouring point cannot be evaluated.
        if (!up.ok || !down.ok) return {x0, kInf};
        slope = (up.sum - down.sum) / (2 * h);
        // A residual within twice its own error bound is rounding noise, and further steps would
        // chase it. The test comes after the slope is computed because the uncertainty needs a
        // slope even when the first residual is already zero.
        if (rx.sum == 0 || std::fabs(rx.sum) <= 2 * rx.err || slope == 0 || !std::isfinite(slope)) break;
        double next = x - rx.sum / slope;
        // Polishing may only refine. A step of more than a thousandth of x (0.02 for x = 20) could
        // lead to a different root than the one the form stands for, so it is refused.
        if (!std::isfinite(next) || std::fabs(next - x) > 0.001 * std::max(std::fabs(x), 1e-300)) break;
        ResidualSum rn = residual_sum(r.residual_terms, b, t, next);
        if (!rn.ok) return {x0, kInf};
        // Equal counts as no progress, so the loop cannot wander between points of the same
        // residual.
        if (std::fabs(rn.sum) >= std::fabs(rx.sum)) break;
        x = next;
        rx = rn;
    }
    // A flat residual says nothing about how far x may be off.
    if (slope == 0 || !std::isfinite(slope)) return {x, kInf};
    // Dividing by the slope turns an error in the residual into an error in x: a residual of 1e-12
    // with a bound of 1e-12 and a slope of 2 gives u = 1e-12.
    return {x, (rx.err + std::fabs(rx.sum)) / std::fabs(slope)};
}

// What the forms without a usable value revealed about the result. One instance is shared by all
// forms of a solve, a later form overwrites an earlier finding, and solve_relation reads it only
// when no solution was found. Both numbers of magnitude are base-10 logarithms; the int is the
// sign.
struct Flags {
    std::optional<double> beyond_range;
    std::optional<std::pair<int, double>> impossible_sign;
    bool unreliable = false;
};

// The order of magnitude and sign of a sum whose value overflows, from its
// terms: each must have a reliable, known magnitude and a known sign; the
// terms are added as s 10^(m - g) around the largest order g. Unknown when a
// term is not so known, or when the terms cancel to below a thousandth of
// the largest (no digit to report).
struct SumEstimate {
    bool known = false;
    double m = 0;
    int s = 1;
};
SumEstimate overflowing_sum(const ExprNode& node, const Bindings& b) {
    if (node.kind != ExprNode::Kind::Sum || node.children.empty()) return {};
    std::vector<std::pair<double, int>> terms;
    double g = -std::numeric_limits<double>::infinity();
    for (const ExprNode& t : node.children) {
        // One term of doubtful size spoils the whole estimate, since it might cancel the others.
        if (!magnitude_reliable(t, b)) return {};
        const Magnitude tm = log10_magnitude(t, b);
        const Sign ts = sign_of(t, b);
        if (!tm.known || !ts.known || !std::isfinite(tm.m)) return {};
        terms.emplace_back(tm.m, ts.s);
        g = std::max(g, tm.m);
    }
    double sum = 0;
    // Working relative to the largest term avoids the overflow. For 1.5e308 + 1.2e308 the
    // logarithms are 308.176 and 308.079, the scaled terms 1 and 0.8, and the result is 308.176 +
    // log10(1.8) = 308.43. The clamp at -400 turns a far smaller term into zero.
    for (const auto& [m, sg] : terms) sum += sg * std::pow(10.0, std::max(m - g, -400.0));
    if (!(std::fabs(sum) >= 1e-3)) return {};
    return {true, g + std::log10(std::fabs(sum)), sum < 0 ? -1 : 1};
}

void magnitude_analysis(const RelationForm& f, std::string_view sign, const Bindings& b, Flags& flags);

// The order of magnitude of a form that gives no finite value: by its most
// reliable expression, else, for a sum, by its terms.
void overflow_analysis(const RelationForm& f, std::string_view sign, const Bindings& b, Flags& flags) {
    // magnitude_analysis reports through the flags alone, so comparing them with this copy tells
    // whether it reached a conclusion and the estimate by terms can be skipped.
    const Flags before = flags;
    magnitude_analysis(f, sign, b, flags);
    if (flags.beyond_range != before.beyond_range || flags.impossible_sign != before.impossible_sign ||
        flags.unreliable != before.unreliable)
        return;
    // A sum whose terms are known but whose total overflows (p - q with p
    // and -q near the top of the range) is beyond range, not without a value.
    const SumEstimate est = overflowing_sum(f.form, b);
    // A total up to 1e307 would fit in a double, so its size does not explain the missing value
    // and no flag is set.
    if (!est.known || !(est.m > 307)) return;
    // The sign comes before the size: a huge negative length is reported as impossible, not as too
    // large.
    if ((sign == "nonnegative" && est.s < 0) || (sign == "positive" && est.s <= 0))
        flags.impossible_sign = std::pair{est.s, est.m};
    else
        flags.beyond_range = est.m;
}

// The overflow analysis of one form by the magnitude of its most reliable
// expression.
void magnitude_analysis(const RelationForm& f, std::string_view sign, const Bindings& b, Flags& flags) {
    const ExprNode* e = nullptr;
    // The form itself is preferred; otherwise the first variant whose magnitude can be relied on
    // stands in for it.
    if (magnitude_reliable(f.form, b)) {
        e = &f.form;
    } else {
        for (const ExprNode& v : f.variants)
            if (magnitude_reliable(v, b)) {
                e = &v;
                break;
            }
    }
    if (!e) {
        // With no reliable expression, only a form that contains log1p is marked as having lost
        // its digits. Other forms leave the flags alone, and if nothing else turns up the solve
        // ends in NoRealValue.
        if (contains_log1p(f.form)) flags.unreliable = true;
        return;
    }
    Magnitude m = log10_magnitude(*e, b);
    if (!m.known || !(m.m > 307)) return;
    Sign s = sign_of(*e, b);
    // A known size with an unknown sign supports neither "beyond range" nor "impossible sign".
    if (!s.known)
        flags.unreliable = true;
    else if ((sign == "nonnegative" && s.s < 0) || (sign == "positive" && s.s <= 0))
        flags.impossible_sign = std::pair{s.s, m.m};
    else
        flags.beyond_range = m.m;
}

// The constant is the smallest normal double. Below it, digits are lost gradually, so such a value
// is reported by its magnitude instead of being shown. Zero is excluded because solve_relation
// treats it separately.
bool subnormal(double x) { return x != 0 && std::fabs(x) < 2.2250738585072014e-308; }

}  // namespace

// The terms are summed as complex numbers and the size of the sum is set against the size of the
// terms, which makes the result independent of units. The callers judge the numbers; nothing is
// accepted or refused here.
std::optional<RelationCheck> relation_check(const Relation& relation, const Bindings& bindings) {
    Complex s{0, 0};
    double moduli = 0, errors = 0, bounded = 0;
    for (const ExprNode& t : relation.residual_terms) {
        auto v = eval_expr_bounded(t, bindings);
        // One term without a finite value means that the check cannot be made, which differs from
        // a check that fails: solve_relation drops the candidate, and answer_relation reports that
        // no real value fits.
        if (!v || !finite(v->z)) return std::nullopt;
        s.re += v->z.re;
        s.im += v->z.im;
        moduli += modulus(v->z);
        errors += v->err;
    }
    for (const ExprNode& t : relation.residual_bounded) {
        auto v = eval_expr(t, bindings);
        if (!v || !finite(*v)) return std::nullopt;
        bounded += modulus(*v);
    }
    // For v - d/t with v = 5 and d/t = 4.999, the sum is 0.001 and the moduli add up to 9.999, a
    // relative residual of about 1e-4. The residual_bounded terms can only raise the scale, never
    // lower it.
    double scale = std::max(moduli, bounded);
    // When the terms are all zero the relation holds exactly, and dividing would give NaN.
    if (!(scale > 0)) return RelationCheck{0, 0};
    return RelationCheck{modulus(s) / scale, errors / scale};
}

// After the input checks, each form ends in one of four ways: a verified solution, a sign-rejected
// value, a flag, or nothing. Solutions win over everything else, so a form that fails does not
// hide the answer of another; the flags and rejected values only serve to explain why there is
// none.
RelationOutcome solve_relation(const Relation& relation, std::string_view t, const Bindings& b) {
    using O = RelationOutcome;
    // An input that is not finite in its base unit (read as 1e999, or
    // 1e308 km converted to metres) is named as such, before any sign.
    for (const RelationSymbol& s : relation.symbols) {
        auto it = b.find(s.name);
        if (it != b.end() && !std::isfinite(it->second)) return {O::InputNotFinite{it->second, s.name}};
    }
    for (const RelationSymbol& s : relation.symbols) {
        auto it = b.find(s.name);
        if (it != b.end() && violates(s.sign, it->second)) return {O::InputSign{it->second, s.name}};
    }
    const RelationSymbol* asked = find_symbol(relation.symbols, t);
    // "any" matches neither constraint in violates, so an unlisted quantity may take either sign.
    std::string sign = asked ? asked->sign : "any";
    const std::vector<RelationForm>* forms = relation.forms_for(t);
    if (!forms) return {O::NoRealValue{std::string(t)}};

    std::vector<Polished> solutions;
    std::vector<double> rejected;
    Flags flags;
    for (const RelationForm& f : *forms) {
        // The expression to use: the form, else its alternative, else the
        // first variant, whichever is finite first.
        auto first = eval_expr(f.form, b);
        // The expression could not be evaluated at all, as opposed to giving infinity or NaN, so
        // there is no magnitude to analyse and the form leaves no trace.
        if (!first) continue;
        const ExprNode* e = nullptr;
        Complex v;
        if (finite(*first)) {
            e = &f.form;
            v = *first;
        } else if (auto alt = f.alt ? finite_value(*f.alt, b) : std::nullopt) {
            e = &*f.alt;
            v = *alt;
        } else {
            for (const ExprNode& w : f.variants) {
                if (auto wv = finite_value(w, b)) {
                    e = &w;
                    v = *wv;
                    break;
                }
            }
        }
        // Evaluable, but not finite in any version: the magnitude may still explain why.
        if (!e) {
            overflow_analysis(f, sign, b, flags);
            continue;
        }
        // The variant with the smallest relative error bound.
        for (const ExprNode& w : f.variants) {
            // Evaluated anew for each variant because e may have changed in the previous round.
            // The comparison is strict, so on a tie the earlier expression stays.
            auto eb = eval_expr_bounded(*e, b);
            auto wb = eval_expr_bounded(w, b);
            if (!eb || !wb || !finite(wb->z) || !std::isfinite(wb->err)) continue;
            double mw = modulus(wb->z);
            if (!(mw > 0)) continue;
            double mv = modulus(v);
            // A value of zero counts as infinitely uncertain. If the form cancelled to 0 while a
            // variant still gives a nonzero value with a finite bound, the variant takes over.
            double e_rel = mv > 0 ? eb->err / mv : kInf;
            if (wb->err / mw < e_rel) {
                e = &w;
                v = wb->z;
            }
        }
        // A small error bound is not sufficient: an expression whose magnitude is not reliable
        // gives way to the first finite variant whose magnitude is. If there is none, the choice
        // stands.
        if (!magnitude_reliable(*e, b)) {
            for (const ExprNode& w : f.variants) {
                if (!magnitude_reliable(w, b)) continue;
                if (auto wv = finite_value(w, b)) {
                    e = &w;
                    v = *wv;
                    break;
                }
            }
        }
        if (v.im == 0 && subnormal(v.re)) {
            // For 1e-310 this stores -310, and the negative exponent makes relation_failure_text
            // say "smaller than the smallest number".
            flags.beyond_range = std::log10(std::fabs(v.re));
            continue;
        }
        // An exact zero can be a true result, an underflow or the remains of a cancellation. The
        // steps below separate these before the zero is accepted as a candidate.
        if (v.re == 0 && v.im == 0) {
            if (!magnitude_reliable(*e, b) && contains_log1p(*e)) {
                // Looks for another expression of the same form that can tell a real zero from
                // lost digits; the form itself is tried first.
                const ExprNode* reliable = magnitude_reliable(f.form, b) ? &f.form : nullptr;
                for (size_t i = 0; !reliable && i < f.variants.size(); ++i)
                    if (magnitude_reliable(f.variants[i], b)) reliable = &f.variants[i];
                if (!reliable) {
                    flags.unreliable = true;
                    continue;
                }
                // A positive quantity cannot be zero, so the zero needs an explanation: a
                // magnitude below 1e-307 means underflow, anything else means lost digits. With
                // another sign constraint the zero goes on as a candidate.
                if (sign == "positive") {
                    Magnitude m = log10_magnitude(*reliable, b);
                    if (m.known && m.m < -307)
                        flags.beyond_range = m.m;
                    else
                        flags.unreliable = true;
                    continue;
                }
            }
            // Without this step an underflowed zero would be rejected by its sign, and the message
            // would call the inputs contradictory although the value is merely too small.
            if (sign == "positive") {
                Magnitude m = log10_magnitude(*e, b);
                if (m.known && m.m < -307) {
                    flags.beyond_range = m.m;
                    continue;
                }
            }
        }
        // An imaginary part up to 1e-9 of the real part (or 1e-9 itself when the real part is
        // below 1) counts as rounding. A larger one means this form has no real value here: the
        // square root of -4 gives 2i and is dropped.
        if (std::fabs(v.im) > 1e-9 * std::max(std::fabs(v.re), 1.0)) continue;

        auto bounded = eval_expr_bounded(*e, b);
        double e_err = bounded ? bounded->err : kInf;
        Polished cand{0.0, kInf};
        // The error is as large as the value, so not even its sign is certain, and zero is tried
        // as the candidate instead.
        if (bounded && v.re != 0 && bounded->err >= std::fabs(v.re)) {
            cand = {0.0, kInf};
        } else {
            // Adding 0.0 turns a negative zero into a plain zero.
            double x = v.re + 0.0;
            // Zero is not polished, because polish scales both its difference step and its largest
            // move by x.
            cand = x == 0 ? Polished{0.0, kInf} : polish(relation, t, b, x);
        }
        if (violates(sign, cand.x)) {
            // Kept so that the failure text can show the value that came out.
            rejected.push_back(cand.x);
            continue;
        }
        // relation_check needs the asked quantity bound too; the copy leaves the caller's bindings
        // without it.
        Bindings with = b;
        with[std::string(t)] = cand.x;
        auto check = relation_check(relation, with);
        // Both limits must be exceeded: a residual of 1e-8 still passes when its bound is 5e-9,
        // since four times that is 2e-8. This drops values that solve a form but not the relation,
        // such as an extra root brought in by squaring. answer_relation applies the same limits,
        // so change them together.
        if (!check || (check->residual > 1e-9 && check->residual > 4 * check->bound)) continue;
        // Two forms may reach the same root with different rounding. 20 and 20.00001 differ by
        // 1e-5, within the 2e-5 allowed, and count as one; otherwise the answer would be
        // ambiguous. The first one found is kept.
        bool seen = std::any_of(solutions.begin(), solutions.end(), [&](const Polished& s) {
            return std::fabs(cand.x - s.x) <= 1e-6 * std::max(std::fabs(s.x), 1.0);
        });
        if (seen) continue;
        // Two independent estimates, one from the residual and one from the expression's own error
        // bound; the smaller is used.
        solutions.push_back({cand.x, std::min(cand.u, e_err)});
    }

    std::string name(t);
    if (solutions.size() == 1) {
        auto [x, u] = solutions.front();
        // A finite uncertainty at least as large as the value means it cannot be told from zero: x
        // = 1e-12 with u = 3e-12 becomes 0. An uncertainty that is not finite says nothing about
        // x, so x is kept.
        if (u < std::fabs(x) || !std::isfinite(u)) return {O::Solved{x, u}};
        // Zero is not allowed for a positive quantity, so the collapse to zero is reported as a
        // rejected sign.
        if (sign == "positive") return {O::SignRejected{name, {0.0}}};
        return {O::Solved{0.0, u}};
    }
    if (solutions.size() > 1) {
        std::vector<double> xs;
        for (const Polished& s : solutions) xs.push_back(s.x);
        return {O::Several{name, std::move(xs)}};
    }
    // From here on there is no solution, and the most specific explanation comes first: size,
    // impossible sign, lost digits, a value of the wrong sign, and last the general statement.
    if (flags.beyond_range) return {O::BeyondRange{*flags.beyond_range, name}};
    if (flags.impossible_sign) return {O::ImpossibleSign{flags.impossible_sign->first, flags.impossible_sign->second, name}};
    if (flags.unreliable) return {O::Unreliable{name}};
    if (!rejected.empty()) return {O::SignRejected{name, std::move(rejected)}};
    return {O::NoRealValue{name}};
}

// Returns the sentence without the relation's name, which answer_relation puts in front.
std::string relation_failure_text(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                  const RelationOutcome& outcome, const GivenTexts& given_texts) {
    using O = RelationOutcome;
    // Takes the symbol from whichever alternative has one; Solved has none and gives an empty
    // name.
    std::string name = std::visit(
        [](const auto& o) -> std::string {
            if constexpr (requires { o.symbol; }) return o.symbol;
            return {};
        },
        outcome.v);
    // Stands in for a name that is not among the symbols, so the sentence can still show that
    // name.
    RelationSymbol fallback;
    fallback.name = name;
    const RelationSymbol* sp = find_symbol(symbols, name);
    const RelationSymbol& s = sp ? *sp : fallback;
    std::string d = display_name(s), n = s.name, u = unit_suffix(s, pack), w = sign_word(s.sign);
    auto value_text = [&](double v) { return rt::format_sig_digits(v, 4) + u; };
    auto head = [&] { return d + " (" + n + ")"; };
    if (auto* o = std::get_if<O::InputSign>(&outcome.v)) {
        // Prefers the input as it was written, so the reader sees "-5 km/h" and not the converted
        // -1.389 m/s.
        auto it = given_texts.find(n);
        return head() + " must be " + w + ", but it was given as " +
               (it != given_texts.end() ? it->second : value_text(o->value)) + ". Check this input.";
    }
    if (auto* o = std::get_if<O::InputNotFinite>(&outcome.v)) {
        // The text as given, unless it only repeats the value that is not
        // finite (a number too large to read is kept as inf or nan).
        auto it = given_texts.find(n);
        std::string given;
        if (it != given_texts.end() && it->second.find("inf") == std::string::npos &&
            it->second.find("nan") == std::string::npos)
            given = ", given as " + it->second + ",";
        std::string beyond;
        // The remark about the largest number applies to infinity alone; a NaN input gets the
        // plain statement.
        if (std::isinf(o->value))
            beyond = ": it lies beyond the largest number this program can represent (about 1e308" + u + ")";
        return head() + given + " is not a finite number" + beyond + ". Check this input.";
    }
    if (auto* o = std::get_if<O::SignRejected>(&outcome.v))
        return "with these inputs, " + head() + " would come out as " +
               value_text(o->values.empty() ? 0.0 : o->values.front()) + ", which is impossible: it must be " + w +
               ". " + kCannotAllHold;
    if (auto* o = std::get_if<O::Several>(&outcome.v)) {
        std::string list;
        for (double x : o->values) list += (list.empty() ? "" : ", ") + value_text(x);
        return "these inputs allow " + std::to_string(o->values.size()) + " values of " + head() + ": " + list +
               ". The formula alone cannot choose between them; use a capability or a condition that tells them "
               "apart.";
    }
    if (auto* o = std::get_if<O::BeyondRange>(&outcome.v)) {
        // The sign of the exponent tells the two ends of the range apart: 310 is too large, -310
        // too small.
        if (o->m >= 0)
            return "with these inputs, " + head() + " comes out at about 1e" + exponent_text(o->m) + u +
                   ", larger than the largest number this program can represent (about 1e308).";
        return "with these inputs, " + head() + " comes out at about 1e" + exponent_text(o->m) + u +
               ", smaller than the smallest number this program can represent (about 1e-308): it is effectively "
               "zero.";
    }
    if (std::holds_alternative<O::Unreliable>(outcome.v))
        return "with these inputs " + head() +
               " cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of the "
               "result survives in double precision. Check each value and its unit.";
    if (auto* o = std::get_if<O::ImpossibleSign>(&outcome.v))
        return "with these inputs, " + head() + " would come out at about " + (o->s < 0 ? "-" : "") + "1e" +
               exponent_text(o->m) + u + ", which is impossible: it must be " + w + ". " + kCannotAllHold;
    // No real value (and, defensively, anything else).
    return "with these inputs, no real value of " + head() +
           " satisfies the formula (it would need, for example, the square root or logarithm of a negative "
           "number, or a division by zero). " + kCannotAllHold;
}

SolveResult answer_relation(const Relation& relation, const Pack& pack, const Bindings& bindings,
                            const GivenTexts& given_texts, const std::vector<std::string>& bound_names,
                            const std::vector<std::string>& assumptions, const std::optional<std::string>& target) {
    using O = RelationOutcome;
    // Solving needs exactly one quantity without a value. The checks up to solve_relation
    // establish that, and otherwise return a message.
    std::vector<const RelationSymbol*> unknowns;
    for (const RelationSymbol& s : relation.symbols)
        if (!bindings.count(s.name)) unknowns.push_back(&s);
    if (unknowns.empty())
        return outcome_result(Outcome::InvalidInput, "every quantity of " + relation.key +
                                                   " is given; leave out the one to compute (or pass target=).");

    std::optional<std::string> asked = target;
    if (!asked && unknowns.size() == 1) asked = unknowns.front()->name;
    // With several unknowns the relation's left-hand side is assumed to be wanted. For v = d/t
    // with only d given, v is asked and the message names t as missing.
    if (!asked && std::any_of(unknowns.begin(), unknowns.end(), [&](auto* s) { return s->name == relation.lhs; }))
        asked = relation.lhs;
    // With no quantity chosen, each unknown counts as missing.
    bool others = std::any_of(unknowns.begin(), unknowns.end(), [&](auto* s) { return !asked || s->name != *asked; });
    if (!asked || others) {
        std::string missing;
        for (const RelationSymbol* s : unknowns) {
            if (asked && s->name == *asked) continue;
            missing += (missing.empty() ? "" : ", ") + s->name + " (" + display_name(*s) + ", " + unit_text(*s, pack) + ")";
        }
        std::string example;
        // The example call lists every symbol except the one to compute, including those already
        // given, so that it is complete as it stands.
        const std::string& left_out = asked ? *asked : relation.lhs;
        for (const RelationSymbol& s : relation.symbols) {
            if (s.name == left_out) continue;
            example += (example.empty() ? "" : ", ") + s.name + "='... " + unit_text(s, pack) + "'";
        }
        return outcome_result(Outcome::NeedsInput, relation.key + " needs " + missing + ". Example: solve(" +
                                                 rt::str_repr(relation.key) + ", " + example + ").");
    }

    RelationOutcome outcome = solve_relation(relation, *asked, bindings);
    auto* solved = std::get_if<O::Solved>(&outcome.v);
    if (!solved) {
        // Beyond range and unreliable are limits of the computation, not mistakes in the request,
        // hence OutOfScope. Several values need a choice; what remains points to the inputs.
        const Outcome code = std::holds_alternative<O::Several>(outcome.v) ? Outcome::Ambiguous
                             : std::holds_alternative<O::BeyondRange>(outcome.v) ||
                                     std::holds_alternative<O::Unreliable>(outcome.v)
                                 ? Outcome::OutOfScope
                                 : Outcome::InvalidInput;
        return outcome_result(code, relation.name + ": " +
                                        relation_failure_text(relation.symbols, pack, outcome, given_texts));
    }

    double x = solved->x, u = solved->u;
    const RelationSymbol* sym = find_symbol(relation.symbols, *asked);
    RelationSymbol fallback;
    fallback.name = *asked;
    const RelationSymbol& s = sym ? *sym : fallback;
    Bindings with = bindings;
    with[*asked] = x;
    // Checked again because solve_relation may have replaced a verified value by 0 after its own
    // check.
    auto check = relation_check(relation, with);
    if (!check)
        return outcome_result(Outcome::InvalidInput,
                              relation.name + ": " +
                                  relation_failure_text(relation.symbols, pack, {O::NoRealValue{*asked}}, given_texts));

    Outcome outcome_code = Outcome::Solved;
    std::string message;
    // Inconsistent dimensions fail the answer even when the numbers agree. The record is still
    // filled in below, but without a value.
    if ((check->residual > 1e-9 && check->residual > 4 * check->bound) || !relation.dimensions_consistent) {
        outcome_code = Outcome::InternalError;
        message = kCheckFailedMessage;
    } else {
        // Relative uncertainty; a zero result has none and passes.
        double rel = x == 0 ? 0.0 : u / std::fabs(x);
        if (rel > 1e-5) {
            // Number of certain digits: rel = 2e-4 gives -log10 = 3.7, so 3 digits, and 12.3456 is
            // shown as 12.3. An infinite uncertainty gives minus infinity, which the next line
            // turns into 0 before the cast to int could meet it.
            double digits = std::floor(-std::log10(rel));
            int d = digits > 0 ? static_cast<int>(digits) : 0;
            std::string dn = display_name(s);
            if (d < 2)
                return outcome_result(Outcome::OutOfScope,
                                      relation.name + ": with these inputs " + dn + " (" + s.name +
                                          ") cannot be computed reliably: nearly equal quantities cancel in the "
                                          "formula. Give the inputs with more significant digits, or check that "
                                          "they are not almost equal by mistake.");
            // The rounded value appears in the message alone; the result's value stays unset, so a
            // caller cannot take it for a full-precision answer.
            return outcome_result(Outcome::OutOfScope,
                                  relation.name + ": with these inputs only about " + std::to_string(d) +
                                      " significant digits of " + dn + " (" + s.name +
                                      ") are certain (nearly equal quantities cancel in the formula): " + dn +
                                      " \u2248 " + rt::format_sig_digits(x, d) + unit_suffix(s, pack) +
                                      ". Give the inputs with more significant digits, or check that they are not "
                                      "almost equal by mistake.");
        }
    }

    SolveResult r = outcome_result(outcome_code, message);
    if (outcome_code == Outcome::Solved) r.value = x;
    r.unit = unit_text(s, pack);
    r.solved_for = *asked;
    r.target = *asked;
    r.phrase = display_name(s);
    r.name = relation.name;
    r.equation = relation.equation;
    // bound_names sets the order of both lists: the inputs in request order, then the defaults.
    for (const std::string& n : bound_names) {
        auto it = bindings.find(n);
        double value = it != bindings.end() ? it->second : std::nan("");
        r.si.emplace_back(n, value);
        const RelationSymbol* bs = find_symbol(relation.symbols, n);
        auto gt = given_texts.find(n);
        r.input_entries.push_back(
            {n, bs ? unit_text(*bs, pack) : std::string(), value, gt != given_texts.end() ? gt->second : std::string()});
    }
    r.assumptions = assumptions;
    // The conditions under which the relation applies are not tested here; they are passed on as
    // one more assumption for the reader to confirm.
    if (!relation.requires_.empty()) {
        std::string situation;
        for (const std::string& q : relation.requires_) situation += (situation.empty() ? "" : ", ") + spaced(q);
        r.assumptions.push_back("the situation is: " + situation);
    }
    return r;
}

}  // namespace qz::core
