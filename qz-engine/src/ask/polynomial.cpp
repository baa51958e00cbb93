// Reading a polynomial written in a question, and placing its coefficients
// in a capability's inputs.
#include "ask/polynomial.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ask/inputs.h"
#include "ask/vocabulary.h"
#include "core/units.h"
#include "json/json.h"

namespace qz::ask {

namespace {

constexpr int kMostDegree = 6;

// The powers of a monomial written as one word ("x²y", "xy", "t"), each
// letter a variable with an optional superscript power; nothing when the
// word holds anything else.
std::optional<std::vector<std::pair<char32_t, int>>> monomial_word(const std::string& text) {
    std::vector<std::pair<char32_t, int>> out;
    for (char32_t c : decode_utf8(text)) {
        if (const int p = superscript_digit(c); p >= 0) {
            if (out.empty() || out.back().second != 1) return std::nullopt;
            out.back().second = p;
            continue;
        }
        if (!is_letter(c)) return std::nullopt;
        out.emplace_back(c, 1);
    }
    if (out.empty() || out.size() > 2) return std::nullopt;
    return out;
}

struct Parser {
    const Tokens& t;
    std::vector<char32_t> vars;  // declared, or found in order
    bool declared = false;
    WrittenPolynomial poly;

    // The index of a variable, adding it when the variables were not
    // declared; nothing for a letter that is no variable.
    std::optional<size_t> var(char32_t c) {
        for (size_t k = 0; k < vars.size(); ++k)
            if (vars[k] == c) return k;
        if (declared || vars.size() == 2) return std::nullopt;
        vars.push_back(c);
        return vars.size() - 1;
    }

    static std::string key(int a, int b) {
        if (a == 0 && b == 0) return "1";
        std::string k;
        if (a > 0) k += a == 1 ? "x" : "x^" + std::to_string(a);
        if (b > 0) k += b == 1 ? "y" : "y^" + std::to_string(b);
        return k;
    }

    // A term from `i`: returns the index after it, or nothing when no term
    // starts there.
    std::optional<size_t> term(size_t i, bool first) {
        double sign = 1;
        if (i < t.size() && is_mark_of(t[i], "+-")) {
            sign = t[i].text == "-" ? -1 : 1;
            ++i;
        } else if (!first) {
            return std::nullopt;
        }
        std::optional<size_t> number_token;
        if (is_number(t, i) && std::isfinite(t[i].value)) {
            number_token = i;
            ++i;
            if (is_mark(t, i, "*")) ++i;
        }
        int powers[2] = {0, 0};
        bool monomial = false;
        // The monomial must follow its coefficient with no space, or after "*".
        if (is_word(t, i) && (!number_token || !t[i].after_space || is_mark(t, i - 1, "*"))) {
            const auto letters = monomial_word(t[i].text);
            // Two letters that write a unit ("100-kg", "5 km") are no product of
            // variables, unless the function declares them.
            if (letters && letters->size() == 2 && !declared && core::parse_unit(t[i].text)) return std::nullopt;
            if (letters) {
                for (const auto& [c, p] : *letters) {
                    const auto v = var(c);
                    if (!v || powers[*v] != 0) return std::nullopt;
                    powers[*v] = p;
                }
                monomial = true;
                ++i;
                // "x^2", and "x ^ 2".
                if (is_mark(t, i, "^") && is_number(t, i + 1)) {
                    if (letters->size() != 1 || (*letters)[0].second != 1) return std::nullopt;
                    const double p = t[i + 1].value;
                    if (!(p >= 0 && p <= kMostDegree && p == std::floor(p))) return std::nullopt;
                    powers[*var((*letters)[0].first)] = static_cast<int>(p);
                    i += 2;
                }
            }
        }
        if (!number_token && !monomial) return std::nullopt;
        // A number after a sign was read with it ("−3x²" is a Number -3).
        const double value = sign * (number_token ? t[*number_token].value : 1.0);
        if (powers[0] + powers[1] > kMostDegree) return std::nullopt;
        const std::string k = key(powers[0], powers[1]);
        if (poly.terms.count(k)) return std::nullopt;
        poly.terms[k] = value;
        poly.degree = std::max(poly.degree, powers[0] + powers[1]);
        if (number_token) poly.tokens.push_back(*number_token);
        return i;
    }

    // The terms from `i` on: how many were read, `i` moved past them.
    size_t terms(size_t& i) {
        size_t n = 0;
        for (auto next = term(i, true); next; next = term(i, false)) {
            i = *next;
            ++n;
        }
        return n;
    }

    // Whether the terms end at `at` as a polynomial does, where a term could
    // not be read: at a word, a mark of a sentence, a remark in parentheses
    // after a space ("− 600 (thousand dollars)") or the question's end.
    // Anything else (a bracket, a product of factors, a fraction of terms)
    // is more than a polynomial, and so is a word of letters holding a
    // variable with a sign after it ("240 kx", "5 ky²": a coefficient
    // written with a letter) or a magnitude on a variable ("200 kp").
    bool ends_at(size_t at) const {
        const bool remark = is_mark(t, at, "(") && t[at].after_space && is_word(t, at + 1);
        if (at < t.size() && t[at].kind == TokenKind::Symbol && !is_mark_of(t[at], ",.?;:") && !remark) return false;
        // A number right after the terms ("200 –96p": a sign read with its
        // number) is a term not read.
        if (is_number(t, at)) return false;
        // A word the formula goes on after ("12 millionx - 5", "3 y^2") is a
        // term not read: the formula is not read whole.
        if (is_word(t, at) && at + 1 < t.size() && is_mark_of(t[at + 1], "+-^")) return false;
        // So is a word after the last number that is a magnitude written on a
        // variable ("200 kp", "200 millionp"): a term not read whole.
        if (is_word(t, at) && at > 0 && t[at - 1].kind == TokenKind::Number) {
            const std::u32string w = decode_utf8(t[at].text);
            for (char32_t v : vars)
                if (w.size() > 1 && w.back() == v) {
                    const std::string prefix = encode_utf8(w.substr(0, w.size() - 1));
                    if (in_vocabulary("magnitude letters", prefix) || in_vocabulary("magnitude words", lower_text(prefix)))
                        return false;
                }
        }
        return true;
    }

    // The polynomial read, with its variables.
    WrittenPolynomial finish() {
        poly.variables = vars.size();
        for (char32_t v : vars) poly.variable_names.push_back(lower_text(encode_utf8(std::u32string(1, v))));
        return std::move(poly);
    }
};

// The variables in parentheses at `i` ("(x)", "(x, y)"), with the index
// after ")".
std::optional<std::pair<std::vector<char32_t>, size_t>> arguments(const Tokens& t, size_t i) {
    if (!is_mark(t, i, "(")) return std::nullopt;
    std::vector<char32_t> vars;
    // One or two letters, each followed by "," or, the last, by ")".
    for (++i; i < t.size() && vars.size() < 2; i += 2) {
        const std::u32string w = t[i].kind == TokenKind::Word ? decode_utf8(t[i].text) : std::u32string();
        if (w.size() != 1 || !is_letter(w[0])) return std::nullopt;
        vars.push_back(w[0]);
        if (is_mark(t, i + 1, ")")) return std::make_pair(std::move(vars), i + 2);
        if (!is_mark(t, i + 1, ",")) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WrittenPolynomial> read_written_polynomial(const Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || char_count(t[i].text) > 3) continue;
        Parser p{t, {}, false, {}};
        size_t at = i + 1;
        if (auto args = arguments(t, at)) {
            p.vars = std::move(args->first);
            p.declared = true;
            at = args->second;
        } else if (char_count(t[i].text) != 1) {
            continue;
        }
        if (!is_mark(t, at, "=")) continue;
        // A variable defined by itself ("y = ...") is no variable of its
        // definition.
        const char32_t own = decode_utf8(t[i].text)[0];
        ++at;
        if (p.terms(at) < 2 || p.vars.empty() || p.poly.degree < 1) continue;
        if (!p.declared && std::find(p.vars.begin(), p.vars.end(), own) != p.vars.end()) continue;
        if (!p.ends_at(at)) continue;
        p.poly.name = t[i].lower;
        return p.finish();
    }
    // A polynomial written alone after a word ("minimises x^2 - 4x + 7",
    // "the polynomial x^3 - 3x"): two terms or more, of degree two or more.
    // Capitals joined by "-" to digits with no space ("filter FX-12") are a
    // code, no product of variables less a constant.
    const auto code = [&](size_t i) {
        const std::string& w = t[i].text;
        return t[i].kind == TokenKind::Word && w.size() >= 2 &&
               std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) && is_mark(t, i + 1, "-") &&
               !t[i + 1].after_space && i + 2 < t.size() && t[i + 2].kind == TokenKind::Number && !t[i + 2].after_space;
    };
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i - 1].kind != TokenKind::Word || code(i)) continue;
        Parser p{t, {}, false, {}};
        size_t at = i;
        if (p.terms(at) < 2 || p.poly.degree < 2 || p.vars.empty() || !p.ends_at(at)) continue;
        return p.finish();
    }
    return std::nullopt;
}

std::optional<std::string> coefficient_monomial(const std::string& meaning) {
    const std::string m = lower_text(meaning);
    if (m == "constant term") return std::string("1");
    constexpr std::string_view kOf = "coefficient of ";
    if (!m.starts_with(kOf)) return std::nullopt;
    // The monomial is the meaning's next word.
    return m.substr(kOf.size(), m.find(' ', kOf.size()) - kOf.size());
}

Placement place_polynomial_terms(const core::Procedure& procedure, const WrittenPolynomial& poly,
                                 const InputGiven& given) {
    Placement out;
    auto place = [&](const core::InputSpec& in, core::InputValue value) {
        out.values.push_back(PlacedValue{&in, std::move(value), std::nullopt});
    };
    std::vector<std::pair<const core::InputSpec*, std::string>> coefficients;
    const core::InputSpec* list = nullptr;
    int degree = 0;
    for (const auto& in : procedure.inputs) {
        if (classify(in) == InputClass::scalar) {
            if (auto m = coefficient_monomial(in.meaning)) {
                int d = 0;
                for (char c : *m) d += c == 'x' || c == 'y';
                if (const size_t caret = m->find('^'); caret != std::string::npos) d += m->at(caret + 1) - '0' - 1;
                degree = std::max(degree, d);
                coefficients.emplace_back(&in, *m);
            }
        } else if (in.type == "vector" && lower_text(in.meaning).starts_with("polynomial coefficients")) {
            list = &in;
        }
    }
    // A term missing from the formula has the coefficient 0.
    auto coefficient = [&](const std::string& term) {
        const auto it = poly.terms.find(term);
        return it == poly.terms.end() ? 0.0 : it->second;
    };
    if (list) {
        // The coefficients highest power first, of a polynomial in one variable.
        if (poly.variables != 1 || poly.degree < 2) return out;
        out.tokens = poly.tokens;
        json::Value arr = json::Value::array();
        for (int p = poly.degree; p >= 0; --p) arr.push_back(json::Value::number(coefficient(Parser::key(p, 0))));
        if (!given(*list)) place(*list, core::InputValue{std::move(arr)});
        return out;
    }
    // A polynomial of the coefficients' degree and variables, with no term
    // that no coefficient takes.
    const bool two = std::any_of(coefficients.begin(), coefficients.end(),
                                 [](const auto& c) { return c.second.find('y') != std::string::npos; });
    if (coefficients.empty() || poly.degree != degree || poly.variables != (two ? 2u : 1u)) return out;
    for (const auto& [term, value] : poly.terms)
        if (std::none_of(coefficients.begin(), coefficients.end(), [&](const auto& c) { return c.second == term; }))
            return out;
    out.tokens = poly.tokens;
    for (const auto& [in, term] : coefficients)
        if (!given(*in)) place(*in, core::InputValue{coefficient(term)});
    return out;
}

}  // namespace qz::ask
