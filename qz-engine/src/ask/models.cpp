// The capabilities' model assumptions and the question's words for them.
#include "ask/models.h"
#include "ask/values.h"
#include "ask/vocabulary.h"
#include "ask/words.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qz::ask {

namespace {

// The facet of a name of the vocabulary's "facets", listed in the order of Facet.
std::optional<Facet> facet_named(std::string_view name) {
    static const std::vector<std::string_view> facets = vocabulary_words("facets");
    const auto at = std::ranges::find(facets, name);
    if (at == facets.end()) return std::nullopt;
    return static_cast<Facet>(at - facets.begin());
}

std::string_view text_of(const json::Value* v) { return v && v->is_string() ? std::string_view(v->str()) : std::string_view(); }

// The items of an array of the vocabulary, or none.
const json::Array& items_of(const json::Value* v) {
    static const json::Array none;
    return v && v->is_array() ? v->items() : none;
}

// How each value of a facet reads in a reason (the vocabulary's "values").
const std::vector<ValueWords>& value_table() {
    static const std::vector<ValueWords> table = [] {
        std::vector<ValueWords> out;
        for (const auto& v : items_of(vocabulary("values").find("list"))) {
            const auto facet = facet_named(text_of(v.find("facet")));
            if (!facet) continue;
            ValueWords w{*facet, text_of(v.find("value")), text_of(v.find("said")), text_of(v.find("held"))};
            const std::string_view naming = text_of(v.find("naming"));
            w.naming = naming == "none" ? Naming::none : naming == "stands_in" ? Naming::stands_in : Naming::names;
            const json::Value* exclusive = v.find("exclusive");
            w.exclusive = exclusive && exclusive->is_bool() && exclusive->as_bool();
            out.push_back(w);
        }
        return out;
    }();
    return table;
}

// One word of a phrase as matched: "~" (a gap), or its spellings, each
// with whether it is a stem ("minimi*").
struct PhraseWord {
    bool gap = false;
    std::vector<std::pair<std::string_view, bool>> spellings;
    bool fits(std::string_view word) const {
        for (const auto& [s, stem] : spellings)
            if (stem ? word.starts_with(s) : word == s) return true;
        return false;
    }
};

// A phrase of the vocabulary that says a value (the vocabulary's "phrases"
// say how they are written and matched), cut into its parts ("&"), each into
// its runs ("/"), any of which says the part, and words; with the runs that
// keep it from being read ("unless").
using Runs = std::vector<std::vector<PhraseWord>>;
struct Phrase {
    Facet facet;
    std::string_view value;
    std::string_view negated;
    std::vector<Runs> parts;
    Runs unless;
};

Runs runs_of(std::string_view part) {
    Runs out;
    for (std::string_view run : split_views(part, '/')) {
        std::vector<PhraseWord>& words = out.emplace_back();
        for (std::string_view w : split_views(run, ' ')) {
            PhraseWord& pw = words.emplace_back();
            pw.gap = w == "~";
            for (std::string_view sp : pw.gap ? std::vector<std::string_view>() : split_views(w, '|'))
                pw.spellings.emplace_back(sp.substr(0, sp.size() - sp.ends_with('*')), sp.ends_with('*'));
        }
    }
    return out;
}

// The phrases of a member ("phrases", "clause signs", "sentence signs"), in
// the vocabulary's order.
const std::vector<Phrase>& phrase_table(std::string_view member) {
    static const std::unordered_map<std::string_view, std::vector<Phrase>> tables = [] {
        std::unordered_map<std::string_view, std::vector<Phrase>> out;
        for (std::string_view name : {"phrases", "clause signs", "sentence signs"})
            for (const auto& g : items_of(vocabulary(name).find("groups"))) {
                for (const auto& p : items_of(g.find("phrases"))) {
                    const auto& fields = items_of(&p);
                    auto field = [&](size_t k) { return k < fields.size() ? text_of(&fields[k]) : std::string_view(); };
                    const auto facet = facet_named(field(0));
                    if (fields.size() < 3 || !facet) continue;
                    Phrase& phrase = out[name].emplace_back(Phrase{*facet, field(1), field(3), {}, runs_of(field(4))});
                    for (std::string_view part : split_views(field(2), '&')) phrase.parts.push_back(runs_of(part));
                }
            }
        return out;
    }();
    return tables.at(member);
}

constexpr size_t kGap = 4;

// The words of one sentence, each with whether a phrase took it.
struct SentenceWords {
    std::vector<std::string> words;
    std::vector<bool> taken;
};

// The first place a phrase of single words matches: the indexes of its
// words, or nothing.
std::optional<std::vector<size_t>> match_run(const SentenceWords& s, const std::vector<PhraseWord>& parts) {
    for (size_t start = 0; start < s.words.size(); ++start) {
        std::vector<size_t> at;
        size_t i = start;
        bool ok = true;
        for (size_t p = 0; p < parts.size() && ok; ++p) {
            if (parts[p].gap) continue;
            const size_t last = std::min(s.words.size(), i + (p > 0 && parts[p - 1].gap ? kGap + 1 : 1));
            ok = false;
            for (size_t k = i; k < last; ++k)
                if (!s.taken[k] && parts[p].fits(s.words[k])) {
                    at.push_back(k);
                    i = k + 1;
                    ok = true;
                    break;
                }
        }
        if (ok) return at;
    }
    return std::nullopt;
}

// The words of each sentence, or each clause; `parts` reads a word with
// hyphens as its parts ("deterministic-service").
std::vector<SentenceWords> sentences_of(const Tokens& tokens, bool clauses = false, bool parts = false) {
    std::vector<SentenceWords> out;
    for (const auto& sentence : sentence_words(tokens, clauses)) {
        SentenceWords& s = out.emplace_back();
        for (size_t i : sentence)
            for (std::string& w : parts ? hyphen_parts(tokens[i].lower) : std::vector{tokens[i].lower})
                s.words.push_back(std::move(w));
        s.taken.assign(s.words.size(), false);
    }
    return out;
}

bool is_variable(const Token& t) {
    if (t.kind != TokenKind::Word || t.lower.empty() || t.lower.size() > 2) return false;
    if (t.lower[0] < 'a' || t.lower[0] > 'z') return false;
    return t.lower.size() == 1 || (t.lower[1] >= '0' && t.lower[1] <= '9');
}

// An equation between two or more variables and a number ("x + y = 8",
// "2x - 3y = 0", "x1 + x2 + x3 = 1"): the sum is read back from the "=".
bool writes_equality_constraint(const Tokens& tokens) {
    for (size_t e = 1; e + 1 < tokens.size(); ++e) {
        // "=", or "equals", "must equal", "is equal to" said in words.
        size_t r = e + 1, left = e;
        if (!is_mark(tokens, e, "=")) {
            if (!is_word(tokens, e) || (tokens[e].lower != "equal" && tokens[e].lower != "equals")) continue;
            if (r < tokens.size() && tokens[r].lower == "to") ++r;
            while (left > 0 && is_word(tokens, left - 1) &&
                   (in_vocabulary("auxiliary verbs", tokens[left - 1].lower) || tokens[left - 1].lower == "is" ||
                    tokens[left - 1].lower == "be"))
                --left;
        }
        if (is_mark(tokens, r, "-")) ++r;
        if (r >= tokens.size() || tokens[r].kind != TokenKind::Number) continue;
        std::vector<std::string> variables;
        size_t i = left;
        while (i > 0 && is_variable(tokens[i - 1])) {
            variables.push_back(tokens[i - 1].lower);
            i -= 1;
            if (i > 0 && tokens[i - 1].kind == TokenKind::Number) --i;
            if (i > 0 && is_mark_of(tokens[i - 1], "+-")) {
                --i;
                continue;
            }
            break;
        }
        // A definition ("y = x + 2", "f(x) = ...") has one name on its left.
        if (i > 0 && is_mark_of(tokens[i - 1], "=)")) continue;
        std::sort(variables.begin(), variables.end());
        if (std::unique(variables.begin(), variables.end()) - variables.begin() >= 2) return true;
    }
    return false;
}

// Whether the tokens from `k` write a quadratic form, a vector's transpose,
// a matrix and the vector again: "xᵀQx", "xᵀ Q x", "x^T H x".
bool quadratic_form_at(const Tokens& tokens, size_t k) {
    const auto word = [&](size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; };
    if (!word(k)) return false;
    const std::string& w = tokens[k].text;
    constexpr std::string_view kTranspose = "\u1D40";
    if (const size_t at = w.find(kTranspose); at != std::string::npos && at > 0) {
        const std::string vector = w.substr(0, at), rest = w.substr(at + kTranspose.size());
        if (rest.size() > vector.size() && rest.ends_with(vector)) return true;
        return rest.empty() && word(k + 1) && word(k + 2) && tokens[k + 2].text == vector;
    }
    return w.size() == 1 && is_mark(tokens, k + 1, "^") && word(k + 2) && tokens[k + 2].lower == "t" && word(k + 3) &&
           word(k + 4) && tokens[k + 4].text == w;
}

// A power, a root or a product of variables written in a formula ("x^2",
// "y^0.6", "sqrt(x)", "√x", "x*y"): no linear term. A unit after a number
// ("40 m^2") is none.
bool writes_nonlinear_term(const Tokens& tokens) {
    const auto is_variable_at = [&](const Tokens& t, size_t k) { return k < t.size() && is_variable(t[k]); };
    const auto formula_side = [&](size_t j) {
        return j < tokens.size() && (tokens[j].kind == TokenKind::Number || is_mark_of(tokens[j], "+-*/=<>^"));
    };
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (quadratic_form_at(tokens, k)) return true;
        if (t.kind == TokenKind::Word && (t.lower == "sqrt" || t.lower == "√") &&
            (is_variable_at(tokens, k + 1) || (is_mark(tokens, k + 1, "(") && is_variable_at(tokens, k + 2))))
            return true;
        // A product of two variables ("x*y", or "xy" where x and y are
        // written alone as well).
        if (is_variable(t) && is_mark(tokens, k + 1, "*") && is_variable_at(tokens, k + 2))
            return true;
        if (t.kind == TokenKind::Word && t.lower.size() == 2 && t.lower[0] != t.lower[1] && !is_stop_word(t.lower) &&
            ((k > 0 && (formula_side(k - 1) || tokens[k - 1].lower == "product")) || formula_side(k + 1)) &&
            std::ranges::all_of(t.lower, [&](char c) {
                return std::ranges::any_of(tokens, [&](const Token& o) { return is_variable(o) && o.lower == std::string(1, c); });
            }))
            return true;
        if (!is_variable(t) || (k > 0 && tokens[k - 1].kind == TokenKind::Number && read_unit_after(tokens, tokens.size(), k - 1)))
            continue;
        if (is_mark(tokens, k + 1, "^") && k + 2 < tokens.size() && tokens[k + 2].kind == TokenKind::Number &&
            tokens[k + 2].value != 1)
            return true;
    }
    return false;
}

// A bound written on a variable of a formula, one end or both ("0 ≤ x ≤ 3",
// "x >= 2", "for t < 10"): a number on one side of "<" or ">" (with or
// without "="), the variable on the other; or an interval in brackets.
bool writes_variable_bound(const Tokens& tokens) {
    auto comparison = [&](size_t k) { return is_mark(tokens, k, "<") || is_mark(tokens, k, ">"); };
    // A variable alone on its side, not a term of a sum ("x + y <= 4").
    auto alone = [&](size_t k) {
        const bool term_before = k > 0 && (tokens[k - 1].kind == TokenKind::Number || is_mark_of(tokens[k - 1], "+-*/^"));
        const bool term_after = k + 1 < tokens.size() && is_mark_of(tokens[k + 1], "+-*/^(");
        return !term_before && !term_after;
    };
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!is_variable(tokens[k]) || !alone(k)) continue;
        // After the variable: "x <= 3", "x > -1".
        size_t r = k + 1;
        if (comparison(r)) {
            ++r;
            if (is_mark(tokens, r, "=")) ++r;
            if (is_mark(tokens, r, "-")) ++r;
            if (r < tokens.size() && tokens[r].kind == TokenKind::Number) return true;
        }
        // Before it: "0 <= x", "3 > t".
        size_t l = k;
        if (l > 0 && is_mark(tokens, l - 1, "=")) --l;
        if (l > 1 && comparison(l - 1) && tokens[l - 2].kind == TokenKind::Number) return true;
    }
    // An interval in brackets after a word that sets it ("on [0, 5]", "x in
    // [3, 6]", "over (1, 4)").
    for (size_t k = 1; k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Group && tokens[k - 1].kind == TokenKind::Word &&
            in_vocabulary("interval words", tokens[k - 1].lower))
            return true;
    return false;
}

// Adds to `said` the values the phrases of `table` say in `sentences`, in
// turn, with `phrase` (SaidValue::phrase); signs (no phrase) say none of a
// facet a phrase says.
void read_phrases(const std::vector<Phrase>& table, std::vector<SentenceWords> sentences, std::vector<SaidValue>& said,
                  bool phrase) {
    for (SentenceWords& s : sentences) {
        // Where a run of `part` is said: the words of the first run found.
        auto found = [&](const Runs& part) -> std::optional<std::vector<size_t>> {
            for (const auto& run : part)
                if (auto at = match_run(s, run)) return at;
            return std::nullopt;
        };
        // A part can match only where the last and the first word of one of
        // its runs are said: a quick test that spares matching most phrases
        // (the last word is mostly the rarer one: "on the interval").
        auto first_said = [&](const Runs& part) {
            auto said_word = [&](const PhraseWord& w) {
                return std::any_of(s.words.begin(), s.words.end(), [&](const std::string& word) { return w.fits(word); });
            };
            return std::any_of(part.begin(), part.end(), [&](const std::vector<PhraseWord>& run) {
                const auto last = std::find_if(run.rbegin(), run.rend(), [](const PhraseWord& w) { return !w.gap; });
                const auto first = std::find_if(run.begin(), run.end(), [](const PhraseWord& w) { return !w.gap; });
                if (first == run.end()) return true;
                return said_word(*last) && (&*first == &*last || said_word(*first));
            });
        };
        for (const Phrase& p : table) {
            if (!std::all_of(p.parts.begin(), p.parts.end(), first_said) || found(p.unless)) continue;
            auto phrased = [&](const SaidValue& v) { return v.phrase && v.facet == p.facet; };
            if (!phrase && std::any_of(said.begin(), said.end(), phrased)) continue;
            // Each part of the phrase, matched in turn; all of them or none
            // take their words. A phrase with no value takes the words of
            // every place it is said.
            for (bool again = true; again;) {
                std::vector<size_t> taken;
                again = std::all_of(p.parts.begin(), p.parts.end(), [&](const Runs& part) {
                    auto at = found(part);
                    if (at) taken.insert(taken.end(), at->begin(), at->end());
                    return at.has_value();
                }) && !taken.empty();
                if (!again) break;
                const size_t first = *std::min_element(taken.begin(), taken.end());
                for (size_t k : taken) s.taken[k] = true;
                // A negation at most a gap's words before the phrase negates
                // it ("we never allow backorders"); one further back is of
                // another part of the sentence ("customers don't mind
                // waiting, which we cost ... on backorder").
                const size_t near = first > kGap + 1 ? first - kGap - 1 : 0;
                bool negated = false;
                for (size_t k = near; k < first; ++k) negated = negated || is_negation(s.words[k]);
                const std::string_view value = negated && !p.negated.empty() ? p.negated : p.value;
                if (!value.empty()) {
                    add_said_value(said, p.facet, value, {}, phrase);
                    // The negation the phrase read ("no" of "has no pure
                    // equilibrium") is read with it.
                    if (value == p.negated)
                        for (size_t k = near; k < first; ++k)
                            if (is_negation(s.words[k])) taken.push_back(k);
                    for (SaidValue& v : said)
                        if (v.facet == p.facet && v.value == value)
                            for (size_t k : taken)
                                if (std::string w = without_apostrophes(s.words[k]); in_vocabulary("turn words", w))
                                    v.turns.push_back(std::move(w));
                }
                again = p.value.empty();
            }
        }
    }
}

// The number of variables a function written with its arguments takes:
// "h(t) =", "f(x, y) =", "C(q) =". The text is read as written: a head of
// one to three letters, "(", single letters between commas, ")" and "=".
std::optional<size_t> function_arguments(std::string_view text) {
    auto letter = [&](size_t i) { return i < text.size() && text[i] >= 'a' && text[i] <= 'z'; };
    auto at = [&](size_t i, char c) { return i < text.size() && text[i] == c; };
    auto skip_spaces = [&](size_t i) {
        while (at(i, ' ')) ++i;
        return i;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!letter(i) || (i > 0 && (letter(i - 1) || (text[i - 1] >= '0' && text[i - 1] <= '9')))) continue;
        size_t j = i;
        while (letter(j)) ++j;
        if (j - i > 3 || !at(j, '(')) continue;
        // Single letters between commas, each passed with the spaces after it.
        size_t count = 0, k = j;
        bool ok = true;
        do {
            k = skip_spaces(k + 1);
            ok = letter(k) && !letter(k + 1);
            ++count;
            k = skip_spaces(k + 1);
        } while (ok && at(k, ','));
        if (!ok || !at(k, ')')) continue;
        k = skip_spaces(k + 1);
        if (at(k, '=') && !at(k + 1, '=')) return count;
    }
    return std::nullopt;
}

}  // namespace

const ValueWords* value_words(Facet facet, std::string_view value) {
    for (const auto& v : value_table())
        if (v.facet == facet && v.value == value) return &v;
    return nullptr;
}

namespace {

// The declarations by capability, their values cut once, in the order the
// table lists the capabilities.
using Admits = std::vector<std::pair<Facet, std::vector<std::string_view>>>;
const std::vector<std::pair<std::string_view, Admits>>& declarations() {
    static const std::vector<std::pair<std::string_view, Admits>> table = [] {
        std::vector<std::pair<std::string_view, Admits>> out;
        for (const auto& [key, facets] : vocabulary_entries("assumptions")) {
            if (!facets->is_object()) continue;
            Admits admits;
            for (const auto& [name, values] : facets->members())
                if (const auto facet = facet_named(name); facet && values.is_string())
                    admits.emplace_back(*facet, split_views(values.str(), '|'));
            out.emplace_back(key, std::move(admits));
        }
        return out;
    }();
    return table;
}

const Admits* declared(std::string_view key) {
    static const std::unordered_map<std::string_view, const Admits*> by_key = [] {
        std::unordered_map<std::string_view, const Admits*> out;
        for (const auto& [k, admits] : declarations()) out.emplace(k, &admits);
        return out;
    }();
    const auto it = by_key.find(key);
    return it == by_key.end() ? nullptr : it->second;
}

}  // namespace

std::optional<std::vector<std::string_view>> admitted_values(std::string_view key, Facet facet) {
    if (const Admits* admits = declared(key))
        for (const auto& [f, values] : *admits)
            if (f == facet) return values;
    return std::nullopt;
}

namespace {

std::vector<NamingAssumption> read_naming_assumptions(const Admits& own) {
    auto names = [](Facet f, std::string_view v) {
        const ValueWords* w = value_words(f, v);
        return w && w->naming == Naming::names;
    };
    std::vector<NamingAssumption> out;
    for (const auto& [facet, values] : own) {
        const Facet f = facet;
        if (!std::all_of(values.begin(), values.end(), [&](std::string_view v) { return names(f, v); })) continue;
        for (const auto& [other, admits] : declarations()) {
            const bool plain = std::any_of(admits.begin(), admits.end(), [&](const auto& d) {
                return d.first == f && std::any_of(d.second.begin(), d.second.end(), [&](std::string_view v) { return !names(f, v); });
            });
            if (plain) {
                out.push_back(NamingAssumption{f, values.front(), other});
                break;
            }
        }
    }
    return out;
}

}  // namespace

const std::vector<NamingAssumption>& naming_assumptions(std::string_view key) {
    // Read once for every capability of the table.
    static const std::unordered_map<std::string_view, std::vector<NamingAssumption>> by_key = [] {
        std::unordered_map<std::string_view, std::vector<NamingAssumption>> out;
        for (const auto& [k, admits] : declarations()) out.emplace(k, read_naming_assumptions(admits));
        return out;
    }();
    static const std::vector<NamingAssumption> none;
    const auto it = by_key.find(key);
    return it == by_key.end() ? none : it->second;
}

std::optional<std::pair<Facet, std::string_view>> input_facet_value(std::string_view key, std::string_view input) {
    static const json::Value& assumptions = vocabulary("assumptions");
    const json::Value* facets = assumptions.find(key);
    const json::Value* said = facets && facets->is_object() ? facets->find(input) : nullptr;
    if (!said || !said->is_string()) return std::nullopt;
    const std::string_view text = said->str();
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto facet = facet_named(text.substr(0, colon));
    if (!facet) return std::nullopt;
    return std::pair{*facet, text.substr(colon + 1)};
}

void add_said_value(std::vector<SaidValue>& said, Facet facet, std::string_view value, std::string text, bool phrase) {
    if (std::any_of(said.begin(), said.end(), [&](const SaidValue& v) { return v.facet == facet && v.value == value; }))
        return;
    if (text.empty())
        if (const ValueWords* w = value_words(facet, value)) text = w->said;
    said.push_back(SaidValue{facet, std::string(value), std::move(text), phrase, {}});
}

void read_sentence_signs(const Tokens& tokens, std::vector<SaidValue>& said) {
    read_phrases(phrase_table("clause signs"), sentences_of(tokens, true, true), said, false);
    read_phrases(phrase_table("sentence signs"), sentences_of(tokens, false, true), said, false);
}

std::vector<SaidValue> read_model_values(const Tokens& tokens, std::string_view lower_text,
                                         const std::optional<WrittenPolynomial>& polynomial) {
    std::vector<SaidValue> out;
    auto add = [&](Facet facet, std::string_view value) { add_said_value(out, facet, value, {}, true); };
    read_phrases(phrase_table("phrases"), sentences_of(tokens), out, true);
    if (auto n = function_arguments(lower_text); n && (*n == 1 || *n == 2)) add(Facet::variables, *n == 1 ? "one" : "two");
    else if (polynomial && (polynomial->variables == 1 || polynomial->variables == 2) && !polynomial->name.empty())
        add(Facet::variables, polynomial->variables == 1 ? "one" : "two");
    if (writes_equality_constraint(tokens)) add(Facet::constraint, "equality");
    if (writes_variable_bound(tokens)) add(Facet::domain, "bounded");
    if (writes_nonlinear_term(tokens) || (polynomial && polynomial->degree > 1)) add(Facet::form, "nonlinear");
    return out;
}

bool is_model_phrase_word(std::string_view word) {
    static const std::unordered_set<std::string_view> words = [] {
        std::unordered_set<std::string_view> out;
        for (const Phrase& phrase : phrase_table("phrases"))
            for (const Runs& part : phrase.parts)
                for (const auto& run : part)
                    for (const PhraseWord& w : run)
                        for (const auto& [spelling, stem] : w.spellings)
                            if (!stem) out.insert(spelling);
        return out;
    }();
    return words.count(word) > 0;
}

}  // namespace qz::ask
