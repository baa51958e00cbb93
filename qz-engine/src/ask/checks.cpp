// The checks of the asked quantity of one capability's reading.
#include "ask/checks.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <cctype>
#include <cmath>

#include "ask/asked.h"
#include "ask/formula.h"
#include "ask/forms.h"
#include "ask/inputs.h"
#include "ask/kinds.h"
#include "ask/kept.h"
#include "ask/lexicon.h"
#include "ask/models.h"
#include "ask/scope.h"
#include "ask/vocabulary.h"
#include "ask/words.h"
#include "text/join.h"

namespace qz::ask {

namespace {

// The single word in parentheses of a capability's name, normalised:
// "eoq" of "Economic order quantity (EOQ)"; nothing without one.
std::optional<std::string> name_abbreviation(const std::string& name) {
    const size_t open = name.rfind('(');
    const size_t close = name.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open + 2) return std::nullopt;
    const std::string inside = name.substr(open + 1, close - open - 1);
    for (char c : inside)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return normalise_word(lower_text(inside));
}

class Checks {
public:
    Checks(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& proc, const Tokens& tokens,
           const QuestionFacts& facts, Reading& reading)
        : pack_(pack), index_(index), proc_(proc), tokens_(tokens), facts_(facts), reading_(reading),
          asked_(asked_span(tokens)), qw_(facts.words.said) {
        if (facts.words.goal) reading.goal = *facts.words.goal;
        for (size_t i = asked_.first; i < asked_.second && i < tokens.size(); ++i)
            if (tokens[i].kind == TokenKind::Word) asked_tokens_.push_back(i);
        // The same for every capability a question is read for: kept.
        outside_words_ = kept_shared(question_key(tokens), [&] {
            std::unordered_set<std::string> words;
            for (size_t i = 0; i < tokens.size(); ++i)
                if (tokens[i].kind == TokenKind::Word && (i < asked_.first || i >= asked_.second))
                    for (const auto& part : hyphen_parts(tokens[i].lower))
                        words.insert(normalise_word(without_apostrophes(part)));
            return words;
        });
        for (size_t i = 0; i < index.entries.size(); ++i)
            if (index.entries[i].key == proc.key) position_ = i;
    }

    void run() {
        reads_polynomial_ = facts_.polynomial && places_input(proc_, reading_, is_polynomial_input);
        reads_edges_ = facts_.edges && places_input(proc_, reading_, is_edges_input);
        asked_output();
        foreign_terms();
        look_alikes();
        asked_phrase();
        formula_shape();
        asked_unit();
        listed_counts();
        // Of two questions joined by "and" ("How many should she order, and
        // what is the critical fractile?"), the result the first one names is
        // shown first, once the one asked last is read.
        if (reading_.target)
            if (const auto first = first_question_output()) reading_.target = *first;
    }

private:
    // 11. A list of the things the question counts ("five jobs") holds as
    // many values as the count: "Five jobs ... needing 7, 3, 9 and 4 hours"
    // has lost a value, or the count is of other things. Such a list is not
    // read whole: it fills nothing.
    void listed_counts() {
        for (auto it = reading_.inputs.begin(); it != reading_.inputs.end(); ++it) {
            const auto& [symbol, value] = *it;
            const json::Value* list = value.json();
            const core::InputSpec* in = find_input(proc_, symbol);
            if (!list || !list->is_array() || !in || in->type != "vector") continue;
            // The word after "each" in the meaning, kept by the meaning.
            const std::string thing = kept_result(in->meaning, [&] {
                const Tokens meaning = tokenize_question(in->meaning);
                size_t each = 0;
                while (each < meaning.size() && meaning[each].lower != "each") ++each;
                return is_word(meaning, each + 1) ? normalise_word(meaning[each + 1].lower) : std::string();
            });
            if (thing.empty()) continue;
            const size_t n = list->items().size();
            for (const CountFact& c : facts_.things)
                if (c.what == thing && c.count != static_cast<int64_t>(n)) {
                    note("the question counts '" + c.text + "' and gives " + std::to_string(n) + " values of " + symbol);
                    if (in->required) reading_.needs.push_back(symbol);
                    reading_.unread += n;
                    reading_.inputs.erase(it);
                    return;
                }
        }
    }

    // 10. A result asked in a unit of time the question states no value in
    // ("Wq in min?" of rates per hour): the reader converts no units.
    void asked_unit() {
        if (facts_.time_units.empty()) return;
        for (size_t k : asked_tokens_) {
            const auto unit = k > asked_.first ? time_unit_word(tokens_[k].lower, true) : std::nullopt;
            const std::string& before = tokens_[k - 1].lower;
            // "in hours", "how many hours", "(hours)", and a result per a
            // unit of time ("per month", "in a single month").
            if (!unit || !(before == "in" || before == "many" || before == "(" || before == "per" || before == "each" ||
                           before == "every" || before == "single" || before == "a" || before == "an" || before == "one"))
                continue;
            if (std::any_of(facts_.time_units.begin(), facts_.time_units.end(),
                            [&](const auto& u) { return u.first == *unit; }))
                return;
            const bool in_unit = before == "in" || before == "many" || before == "(";
            note("the question asks for the result " + std::string(in_unit ? "in " : "per ") + tokens_[k].text +
                 " and states its values " +
                 facts_.time_units.front().second + "; this reader converts no units");
            return;
        }
    }

    // 9. The formula the question writes against the one the capability
    // takes. A capability whose convention is "1/2 x^T Q x" (or whose
    // matrix is the Hessian) reads no
    // quadratic form written with another factor ("2 xᵀQx", "xᵀQx",
    // "(1e300/2) x^T Q x"); a capability whose inputs are the coefficients
    // of named monomials reads no formula whose coefficient letters stand
    // on other powers ("au^3 + bu + c" for the coefficient of x^2).
    void formula_shape() {
        const size_t n = tokens_.size();
        // The convention is said in an assumption, or by an input that is
        // the Hessian: the Hessian of k xᵀQx is 2kQ, so the matrix written
        // is the Hessian only with the factor 1/2.
        const bool half_convention =
            std::any_of(proc_.assumptions.begin(), proc_.assumptions.end(),
                        [](const std::string& a) { return a.find("1/2 x^T Q x") != std::string::npos; }) ||
            std::any_of(proc_.inputs.begin(), proc_.inputs.end(),
                        [](const core::InputSpec& in) { return lower_text(in.meaning).find("hessian") != std::string::npos; });
        if (half_convention)
            for (size_t k = 0; k < n; ++k) {
                const Token& t = tokens_[k];
                const bool transposed = t.kind == TokenKind::Word && (t.text.starts_with("x\u1D40") || t.text.starts_with("X\u1D40"));
                const bool caret = t.kind == TokenKind::Word && (t.lower == "x") && k + 2 < n && tokens_[k + 1].text == "^" &&
                                   (tokens_[k + 2].lower == "t") && !tokens_[k + 1].after_space;
                if (!transposed && !caret) continue;
                // The factor written before it: "½", "1/2", "(1/2)", "0.5".
                const Token* b = k > 0 ? &tokens_[k - 1] : nullptr;
                const bool factor = b && (b->kind == TokenKind::Number || b->text == "\u00BD" || b->text == ")");
                if (b && (b->text == "\u00BD" || (b->kind == TokenKind::Number && b->value == 0.5))) return;
                if (b && b->text == ")" && k >= 3 && tokens_[k - 3].text == "(" &&
                    tokens_[k - 2].kind == TokenKind::Number && tokens_[k - 2].value == 0.5)
                    return;
                note(std::string("the question writes the quadratic term ") +
                     (factor ? "with another factor than the 1/2" : "without the factor 1/2") + " that " +
                     proc_.name + " takes (1/2 x^T Q x)");
                return;
            }
        // Coefficient letters on powers: "au^3" gives a the power 3.
        for (const auto& in : proc_.inputs) {
            const auto monomial = coefficient_monomial(in.meaning);
            if (!monomial || in.symbol.size() != 1) continue;
            int degree = 0;
            for (char c : *monomial) degree += (c >= 'a' && c <= 'z') ? 1 : 0;
            if (const size_t caret = monomial->find('^'); caret != std::string::npos) degree = std::atoi(monomial->c_str() + caret + 1);
            for (size_t k = 0; k < n; ++k) {
                const Token& t = tokens_[k];
                if (t.kind != TokenKind::Word || t.text.size() != 2 || t.text[0] != in.symbol[0] || t.text[1] == in.symbol[0])
                    continue;
                // "au" then "^" and a whole power, or alone for the power 1.
                int written = 1;
                if (k + 2 < n && tokens_[k + 1].text == "^" && !tokens_[k + 1].after_space && tokens_[k + 2].kind == TokenKind::Number)
                    written = tokens_[k + 2].value == std::trunc(tokens_[k + 2].value) && std::fabs(tokens_[k + 2].value) < 100
                                  ? static_cast<int>(tokens_[k + 2].value)
                                  : -1;
                // A term of the formula: after "=", "+", "-" or the start of a
                // formula.
                const bool term = k > 0 && (tokens_[k - 1].text == "=" || tokens_[k - 1].text == "+" || tokens_[k - 1].text == "-");
                if (!term) continue;
                if (written != degree) {
                    note("the question's formula gives " + in.symbol + " another power than " + proc_.name +
                         " takes (" + in.symbol + " is the " + in.meaning + ")");
                    return;
                }
            }
        }
    }

    const core::Pack& pack_;
    const ReadingIndex& index_;
    const core::Procedure& proc_;
    const Tokens& tokens_;
    const QuestionFacts& facts_;
    Reading& reading_;
    const std::pair<size_t, size_t> asked_;          // where the question asks (asked_span)
    std::vector<size_t> asked_tokens_;               // the Word tokens there
    std::shared_ptr<const std::unordered_set<std::string>> outside_words_;  // the words said outside it, normalised
    const std::unordered_set<std::string>& qw_;      // the question's words as said (QuestionWords::said)
    std::optional<size_t> position_;
    // How the target was named: by a symbol or the capability itself, which
    // say every word of the result.
    bool named_outright_ = false;
    // The reading holds the coefficients of the question's polynomial, whose
    // words of business ("cost", "profit") say what the function is.
    bool reads_polynomial_ = false;
    bool reads_edges_ = false;  // the reading placed the question's edge list
    // The nouns of the polynomial's defining clause, read once (defined_nouns).
    mutable std::optional<std::unordered_set<std::string>> defined_nouns_;

    void note(std::string text) { reading_.doubts.push_back(std::move(text)); }

    bool is_own_symbol(const std::string& w) const {
        const auto& outputs = proc_.outputs;
        return std::any_of(outputs.begin(), outputs.end(), [&](const auto& o) { return output_symbol_word(o) == w; });
    }

    // Whether this capability's words hold `w` or a model word it stands for;
    // a goal word counts as any word of its goal.
    bool capability_has_word(const std::string& w) const {
        if (!position_) return false;
        return in_any_form(w, [&](std::string_view word) {
            const auto& fields = index_.entries[*position_].fields;
            return std::any_of(fields.begin(), fields.end(),
                               [&](const auto& f) { return f.words.count(std::string(word)) > 0; });
        });
    }

    // Whether `has` holds `w`, a word of its goal or a model word it stands
    // for.
    template <class Has>
    static bool in_any_form(const std::string& w, Has has) {
        const auto goal = goal_family(w);
        const auto models = model_words_for(w);
        return has(w) || std::any_of(goal.begin(), goal.end(), has) || std::any_of(models.begin(), models.end(), has);
    }

    // Whether `w` names a quantity of another capability: a word of the
    // name, keywords or meanings' heads of one (not of its worked questions
    // alone).
    bool names_other_quantity(const std::string& w) const { return owned_by_other(index_.quantity_owners, w); }

    // Whether an owners' map (the index's) gives `w` to a capability other
    // than this one.
    bool owned_by_other(const std::unordered_map<std::string, std::vector<std::string>>& owners,
                        const std::string& w) const {
        auto it = owners.find(w);
        if (it == owners.end()) return false;
        return std::any_of(it->second.begin(), it->second.end(), [&](const std::string& k) { return k != proc_.key; });
    }

    // A word that never names a quantity of its own: a stop word, a word of
    // data, asking or counting, a label with digits ("P1", "m1"), a word of
    // one or two characters.
    static bool plain_word(const std::string& w) {
        return is_stop_word(w) || is_neutral_asked_word(w) || is_asking_word(w) || is_number_word(w) ||
               has_digit(w) || char_count(w) < 3 || is_question_verb(w);
    }

    // The output the question names by its symbol in a common writing, in
    // the asked part: "Q*", "TC", "ρ", "W_q", "P₀". A single letter counts
    // only as written in the symbol's own case ("L", "W"); a symbol given a
    // value ("W = 20") is an input's.
    std::optional<std::string> symbol_in_asked_part() const {
        for (size_t i : asked_tokens_) {
            const Token& t = tokens_[i];
            if (i + 1 < tokens_.size() && is_mark_of(tokens_[i + 1], "=:(^")) continue;
            const bool starred = i + 1 < tokens_.size() && tokens_[i + 1].text == "*" && !tokens_[i + 1].after_space;
            const std::string form = symbol_form(t.text);
            for (const auto& o : proc_.outputs) {
                if (!is_symbolic(o.symbol)) continue;
                const std::string own = symbol_form(o.symbol);
                const bool single = char_count(o.symbol) == 1;
                if (single ? t.text == o.symbol && !is_stop_word(t.lower) : form == own) return o.symbol;
                // "x*" for the minimiser x_star.
                if (starred && own == form + "star") return o.symbol;
            }
        }
        return std::nullopt;
    }

    // Whether the question names this capability outright: its initials
    // ("UFL") or one of its keywords whole, when it can name a capability
    // ("EOQ", "TOPSIS", "Wagner-Whitin", "steepest descent").
    bool capability_named() const {
        const std::vector<std::string>& words = facts_.words.normalised;
        if (named_by_initials()) return true;
        const std::string& text = facts_.words.lower_text;
        for (const auto& k : proc_.keywords) {
            // A keyword with digits or marks ("2x2 game", "m/m/1") is named
            // only as written.
            if (k.find_first_of("0123456789/") != k.npos) {
                if (text.find(lower_text(k)) != std::string::npos) return true;
                continue;
            }
            // The keyword's words, normalised, when one of them is specific.
            const auto phrase = keyword_words(k);
            if (phrase->specific && contains_run(words, phrase->words)) return true;
        }
        return false;
    }

    // Whether an output's meaning says it is not optimised ("(not minimised)").
    static bool not_optimised(std::string_view meaning) {
        const auto marks = vocabulary_words("not optimised marks");
        return std::any_of(marks.begin(), marks.end(), [&](std::string_view m) { return meaning.find(m) != meaning.npos; });
    }

    // Whether a word is the asked phrase's last head word or the word after
    // its "of" ("Minimise y = ...", "Find the minimum of f(x) = ...").
    static bool names_asked(const NounPhrase& np, const std::string& word) {
        return (!np.head.empty() && np.head.back() == word) || (!np.tail.empty() && np.tail.front() == word);
    }

    // The goal the first of `words` to say one says, of the first `first`
    // only ("minimum" of "lowest cost"); empty when none does.
    static std::string_view goal_of(const std::vector<std::string>& words, size_t first = SIZE_MAX) {
        for (size_t i = 0; i < words.size() && i < first; ++i)
            if (const auto family = goal_family(normalise_word(words[i])); !family.empty()) return family.front();
        return {};
    }

    // Whether the question's polynomial is read by this reading and its name
    // is the asked quantity's head (names_asked).
    bool asks_for_polynomial() const {
        if (!reads_polynomial_) return false;
        const NounPhrase np = asked_noun_phrase(tokens_);
        if (names_asked(np, facts_.polynomial->name)) return true;
        // "the maximum profit", "the least cost": the goal of what the
        // function stands for, unless a verb of outcome or a goal verb says
        // it as the objective of what is asked ("what output level gives
        // the most profit").
        if (std::ranges::any_of(np.head, [](const std::string& w) { return in_vocabulary("outcome verbs", normalise_word(w)); }))
            return false;
        // "Its height after t seconds is h(t) = ...; what is the maximum
        // height?": the noun the clause of the definition says the function
        // is.
        if (!np.head.empty() && defined_nouns().count(normalise_word(np.head.back()))) return true;
        if (std::ranges::any_of(np.head, [](const std::string& w) {
                const std::string n = normalise_word(w);
                const auto family = goal_family(n);
                return !family.empty() && n == family.front() && char_count(n) > 3;
            }))
            return false;
        return np.head.size() >= 2 && is_general_word(normalise_word(np.head.back())) &&
               !goal_of({np.head.begin(), np.head.end() - 1}).empty();
    }

    // The nouns of the clause that defines the question's polynomial, before
    // its name ("its height after t seconds is h(t) = ...": height,
    // second), up to a mark, "and" or the question's start.
    const std::unordered_set<std::string>& defined_nouns() const {
        if (defined_nouns_) return *defined_nouns_;
        std::unordered_set<std::string>& out = defined_nouns_.emplace();
        const std::string& name = facts_.polynomial->name;
        size_t at = 0;
        while (at < tokens_.size() && !(tokens_[at].lower == name && (is_mark(tokens_, at + 1, "(") || is_mark(tokens_, at + 1, "="))))
            ++at;
        for (size_t k = at; k-- > 0 && at < tokens_.size();) {
            if (tokens_[k].kind != TokenKind::Word) {
                if (tokens_[k].kind == TokenKind::Symbol) break;
                continue;
            }
            if (tokens_[k].lower == "and") break;
            const std::string w = normalise_word(tokens_[k].lower);
            if (!is_stop_word(w) && !plain_word(w)) out.insert(w);
        }
        return out;
    }

    // Whether this capability's optimum is the objective a goal verb says
    // after the asked words ("what order size minimises total annual cost":
    // the minimum ordering + holding cost), which says every word that
    // qualifies the optimal decision ("economic").
    bool optimises_objective() const {
        const auto objective = asked_objective(tokens_);
        const std::string_view goal = goal_of(objective, 1);
        if (objective.size() < 2 || goal.empty()) return false;
        return std::ranges::any_of(proc_.outputs, [&](const core::OutputSpec& o) {
            const auto words = content_words(o.meaning);
            return goal_of(words, 1) == goal &&
                   std::any_of(objective.begin() + 1, objective.end(),
                               [&](const std::string& w) { return std::ranges::count(words, w) > 0; });
        });
    }

    // The classes of the counted things the question says ("server" of
    // "operators", "machine" of things it says break down), the same for
    // every capability: kept.
    std::shared_ptr<const std::unordered_set<std::string>> said_classes() const {
        return kept_shared(question_key(tokens_) + "\nclasses", [&] {
            std::unordered_set<std::string> classes;
            for (const std::string& w : qw_)
                if (auto c = counted_class(w)) classes.insert(std::move(*c));
            // Things the question says break down are its machines ("each
            // loom breaks down").
            for (const Token& t : tokens_)
                if (t.kind == TokenKind::Word && noun_of_verb(t.lower) == "failure") classes.insert("machine");
            return classes;
        });
    }

    // The model's words that the question's words stand for ("lost":
    // blocking), less those of words that stand for one only as they ask;
    // the same for every capability: kept.
    std::shared_ptr<const std::unordered_set<std::string>> said_models() const {
        return kept_shared(question_key(tokens_) + "\nmodels", [&] {
            std::unordered_set<std::string> models;
            for (const std::string& w : qw_)
                if (!in_vocabulary("asked only words", w))
                    for (std::string_view m : model_words_for(w)) models.emplace(m);
            return models;
        });
    }

    // Whether the asked words say an output's goal and its head noun, which
    // no other output holds ("the most area" of the "maximum enclosed
    // area"): what the capability optimises, whatever qualifies it.
    bool asks_goal_of_sole_head(const core::OutputSpec& o, const std::vector<std::string>& head) const {
        if (head.size() < 2) return false;
        const std::string noun = normalise_word(head.back());
        const std::string_view goal = goal_of(head, 1);
        std::vector<std::string> asked;
        for (size_t i : asked_tokens_) asked.push_back(normalise_word(tokens_[i].lower));
        if (goal.empty() || goal_of(asked) != goal || std::ranges::count(asked, noun) == 0) return false;
        return std::ranges::none_of(proc_.outputs, [&](const core::OutputSpec& other) {
            // The words of every output's meaning, read once.
            const auto words = kept_shared(other.meaning, [&] {
                const auto list = content_words(other.meaning);
                return std::unordered_set<std::string>(list.begin(), list.end());
            });
            return &other != &o && words->count(noun) > 0;
        });
    }

    // The optimum asked of a polynomial: the one number output whose meaning
    // says in its first two words the first goal the asked clause says ("the
    // greatest value": the absolute maximum, not a point attaining it), else
    // the primary result.
    std::string polynomial_optimum() const {
        std::vector<std::string> asked;
        for (size_t i : asked_tokens_) asked.push_back(tokens_[i].lower);
        const std::string_view goal = goal_of(asked);
        std::vector<std::string> named;
        for (const auto& o : proc_.outputs)
            if (!goal.empty() && o.kind == "number" && goal_of(content_words(o.meaning), 2) == goal)
                named.push_back(o.symbol);
        return named.size() == 1 ? named.front() : proc_.primary;
    }

    // The output for the optimum's first variable ("x_opt", "x") when the
    // asked phrase's head or tail word is the polynomial's first variable.
    std::optional<std::string> asks_for_variable() const {
        if (!reads_polynomial_ || facts_.polynomial->variable_names.empty()) return std::nullopt;
        // "When does it reach its maximum?", "where is f least?": asked of
        // the function's argument.
        bool when = false;
        for (size_t k = asked_.first; k + 1 < asked_.second && k + 1 < tokens_.size() && !when; ++k)
            when = is_token(tokens_, k, "when", "where") &&
                   (is_token(tokens_, k + 1, "is", "are") || in_vocabulary("auxiliary verbs", tokens_[k + 1].lower));
        if (!when && !names_asked(asked_noun_phrase(tokens_), facts_.polynomial->variable_names.front()))
            return std::nullopt;
        for (const auto& o : proc_.outputs) {
            const auto parts = symbol_parts(o.symbol);
            if (!parts.empty() && parts.front() == "x") return o.symbol;
        }
        return std::nullopt;
    }

    // Whether a symbol is the usual notation of the target ("χ" of the
    // chromatic number): a model word it stands for is a word of the
    // target's meaning.
    static bool names_target_in_notation(const std::string& w, const core::OutputSpec* target) {
        if (!target) return false;
        const auto meaning = content_words(target->symbol + " " + target->meaning);
        for (std::string_view model : model_words_for(w))
            if (std::find(meaning.begin(), meaning.end(), model) != meaning.end()) return true;
        return false;
    }

    // Whether a word names the values of the edge list this reading placed
    // ("cost" of "one-way leg costs: ...").
    bool names_edge_values(const std::string& w) const {
        if (!reads_edges_ || plain_word(w) || time_unit_word(w, false)) return false;
        const auto& values = facts_.edges->value_words;
        return std::any_of(values.begin(), values.end(), [&](const auto& v) { return normalise_word(v) == w; });
    }

    // Whether the asked part's head names the values of the placed edge list.
    bool asks_for_edge_values() const {
        return std::ranges::any_of(asked_words(tokens_),
                                   [&](const auto& w) { return names_edge_values(normalise_word(w)); });
    }

    // Whether the asked part is a goal word and one word of the story that
    // names no quantity of any capability ("the most oil", "the fewest
    // trucks"), and the capability's primary result is an optimum of that
    // goal ("maximum flow value").
    bool asks_optimum_of_story() const {
        const core::OutputSpec* primary = find_output(proc_, proc_.primary);
        if (!primary || reading_.inputs.size() < 1) return false;
        const std::string_view goal = goal_of(content_words(primary->meaning), 1);
        if (goal.empty()) return false;
        const NounPhrase np = asked_noun_phrase(tokens_);
        // "at most" or "at least" in the asked clause says a goal as well
        // ("How much water can reach the town at most?").
        bool said_goal = false;
        for (size_t i = asked_.first; i + 1 < asked_.second && i + 1 < tokens_.size(); ++i)
            if (tokens_[i].lower == "at" && goal_family(tokens_[i + 1].lower).size() > 0)
                said_goal = goal_family(tokens_[i + 1].lower).front() == goal;
        size_t story = 0;
        for (const auto& word : np.head) {
            const std::string w = normalise_word(word);
            if (is_stop_word(w) || is_neutral_asked_word(w) || is_asking_word(w)) continue;
            const auto family = goal_family(w);
            if (!family.empty()) {
                if (family.front() != goal) return false;
                said_goal = true;
                continue;
            }
            if (names_other_quantity(w) || capability_has_word(w) || time_unit_word(w, false)) return false;
            ++story;
        }
        return said_goal && story == 1;
    }

    // Whether the asked part names another capability's result: its symbol
    // ("Find P_block" of an M/M/1 queue) or a word of its quantities that
    // this capability does not know.
    bool asks_for_other() const {
        for (size_t i : asked_tokens_) {
            const std::string form = symbol_form(tokens_[i].text);
            if (char_count(form) >= 2 && owned_by_other(index_.symbol_owners, form) && !is_own_symbol(form)) return true;
        }
        for (const auto& word : asked_words(tokens_))
            for (const auto& part : hyphen_parts(word)) {
                const std::string w = normalise_word(without_apostrophes(part));
                if (!plain_word(w) && !is_general_word(w) && !capability_has_word(w) && names_other_quantity(w))
                    return true;
            }
        return false;
    }

    // Whether the whole asked span names one result other than the primary
    // one and asks for another statistic of it ("the average number of units
    // on backorder" of the peak backorder), or "how many" asks a count no
    // result gives ("how many orders are placed per year"): naming the
    // capability does not make that the primary result.
    bool spans_other_output() const {
        const auto spanned = span_output(proc_, tokens_);
        return (spanned && *spanned != proc_.primary && rejects_event(proc_, tokens_, *spanned)) ||
               asks_count_none_gives(proc_, tokens_);
    }

    // Whether the asked words ask for a share ("what fraction", "the
    // chance") or a time ("how long") that the primary result is not: naming
    // the capability answers with its primary result only when it is of the
    // kind asked.
    bool asks_kind_primary_lacks() const {
        const core::OutputSpec* primary = find_output(proc_, proc_.primary);
        if (!primary) return false;
        const InputKinds kinds = output_kinds(*primary);
        for (const auto& word : asked_words(tokens_))
            for (const auto& part : hyphen_parts(word)) {
                const std::string w = normalise_word(part);
                auto asks = [&](const char* vocabulary) {
                    return in_vocabulary(vocabulary, w) ||
                           std::ranges::any_of(model_words_for(w), [&](auto m) { return in_vocabulary(vocabulary, m); });
                };
                if ((asks("fraction meaning") && !kinds.fraction) || (asks("duration meaning") && !kinds.duration))
                    return true;
                // A statistic the primary result is not ("the average
                // inventory at the EOQ": the order quantity is no average).
                if (in_vocabulary("statistic words", w) && !contains(lower_text(primary->meaning), w)) return true;
            }
        return false;
    }

    // Whether a word in capitals (two to five letters) or the part after "_"
    // of a symbol ("Q_BE") is the initials of the capability's name or of
    // one of its keywords of two words or more: "UFL" of "Uncapacitated
    // facility location", "NE" of "nash equilibrium", "BE" of "Break-even
    // quantity", "CPM" of "Critical path method".
    bool named_by_initials() const {
        // The initials of a phrase, lower case; empty with fewer than two.
        auto initials_of = [](const std::string& p) {
            return kept_result(p, [&] {
                std::string letters;
                for (const auto& w : free_phrase_words(p))
                    if (!w.empty() && std::isalpha(static_cast<unsigned char>(w[0]))) letters.push_back(w[0]);
                return letters.size() >= 2 ? lower_text(letters) : std::string();
            });
        };
        std::vector<std::string> initials{initials_of(proc_.name.substr(0, proc_.name.find('(')))};
        for (const auto& k : proc_.keywords) initials.push_back(initials_of(k));
        for (const Token& t : tokens_) {
            if (t.kind != TokenKind::Word) continue;
            std::string cand;
            if (const size_t u = t.text.find('_'); u != std::string::npos && u + 2 < t.text.size())
                cand = lower_text(t.text.substr(u + 1));
            else if (is_all_caps(t.text) && t.text.size() <= 5)
                cand = t.lower;
            // Empty initials start with no candidate of two letters or more.
            if (cand.size() < 2 || cand.size() > 5) continue;
            for (const auto& ini : initials)
                if (ini.starts_with(cand)) return true;
        }
        return false;
    }

    // Whether the question counts the things a list input holds ("how many
    // roads does the shortest route use": edges), which no optimum of the
    // capability is.
    bool counts_listed_things() const {
        if (!asks_how_many(tokens_)) return false;
        const auto asked = asked_words(tokens_);
        if (asked.empty()) return false;
        const std::string noun = normalise_word(asked.front());
        std::vector<std::string> names{noun};
        for (std::string_view m : model_words_for(noun)) names.emplace_back(m);
        return std::ranges::any_of(proc_.inputs, [&](const core::InputSpec& in) {
            if (in.type != "edges" && in.type != "vector" && in.type != "matrix") return false;
            const auto words = content_words(in.meaning);
            return std::ranges::any_of(names, [&](const std::string& n) { return std::ranges::count(words, n) > 0; });
        });
    }

    // Sets the target named outright: by a symbol, or by the capability
    // itself.
    void target_outright(std::string symbol) {
        reading_.target = std::move(symbol);
        named_outright_ = true;
    }

    // The result the question before the asked one names outright, where the
    // asked one is joined to it by "and" (", and what ...", "? And how ..."):
    // the words up to the join, read as a question of their own.
    std::optional<std::string> first_question_output() const {
        // The second question opens at its asked span, or at the words
        // that ask it ("and what should the maximum shortage be").
        size_t s = asked_.first;
        while (s > 0 && s < tokens_.size() && is_word(tokens_, s - 1) &&
               (is_question_verb(tokens_[s - 1].lower) || in_vocabulary("auxiliary verbs", tokens_[s - 1].lower)))
            --s;
        if (s < 2 || s >= tokens_.size() || !is_token(tokens_, s - 1, "and") || !is_token(tokens_, s - 2, ",", "?"))
            return std::nullopt;
        const Tokens before(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(s - 1));
        // Its key is made once for the reads below, not at each of them.
        const KeptQuestionKeys kept{&before};
        auto symbol = find_named_output(proc_, before);
        if (symbol && rejects_event(proc_, before, *symbol)) return std::nullopt;
        return symbol;
    }

    // 7. The asked output, and a qualifying word of it the question omits.
    void asked_output() {
        // Asking for the function a polynomial defines ("Minimise y = ...",
        // "the minimum of f(x)") asks for its optimum, when this capability
        // reads that polynomial.
        if (asks_for_polynomial() && !proc_.primary.empty()) return target_outright(polynomial_optimum());
        // Asking for the polynomial's variable ("what value of x", "which t")
        // asks where the optimum lies: the output of its first variable.
        if (auto point = asks_for_variable()) return target_outright(*point);
        reading_.target = find_named_output(proc_, tokens_);
        if (!reading_.target) {
            // "the cheapest cost" of edges the question calls costs, "the
            // most oil" through a network, or the capability named: the
            // capability's optimum, whatever its own words for it.
            if (auto symbol = symbol_in_asked_part())
                target_outright(*symbol);
            else if (!proc_.primary.empty() && !counts_listed_things() &&
                     (asks_for_edge_values() || asks_optimum_of_story() ||
                                                (capability_named() && !asks_for_other() && !asks_empty_head(tokens_) &&
                                                 !asks_part_of_output(proc_, tokens_) && !asks_kind_primary_lacks() &&
                                                 !spans_other_output())))
                // "Which roads make up the shortest route": the output the
                // whole asked span names, where one does (the path).
                target_outright(asks_which_things(tokens_) ? span_output(proc_, tokens_).value_or(proc_.primary) : proc_.primary);
        } else if (asked_output_symbol(proc_, tokens_) == reading_.target || asks_how_many(tokens_)) {
            // "How many ..." names the count or quantity, whatever its own
            // words ("how many jugs should be made": the order quantity).
            named_outright_ = true;
        }
        // Nor does any result answer a thing of the model that none holds
        // ("the maximum shortage", where only the backorder cost says it).
        reading_.asks_unheld = asks_unheld_thing(proc_, tokens_);
        if (reading_.target && (rejects_event(proc_, tokens_, *reading_.target) || reading_.asks_unheld))
            reading_.target.reset();
        if (!reading_.target) {
            note("the question does not name a result this capability gives");
            return;
        }
        // A result this capability gives without optimising it ("number of
        // late jobs in this sequence (not minimised)") answers no question
        // that asks for an optimum.
        const core::OutputSpec* o = find_output(proc_, *reading_.target);
        if (o && facts_.words.says_goal && not_optimised(o->meaning)) {
            std::string why = "the question asks for an optimum, and " + o->symbol + " of " + proc_.name +
                              " is the " + o->meaning;
            if (!reading_.ruled_out) reading_.ruled_out = why;
            note(std::move(why));
            return;
        }
        // The name's abbreviation ("EOQ") says every word of the name, and
        // an output's symbol ("Wq") every word of its meaning.
        // Naming the capability settles its result unless another result's
        // head differs from its own by one word ("minimum mean completion
        // time" and "minimum total completion time").
        // The head of a meaning, kept by the meaning it reads.
        auto head_of = [](const core::OutputSpec& out) {
            return kept_shared(out.meaning, [&] {
                Tokens t = tokenize_question(out.meaning);
                return phrase_words(t, 0, t.size()).head;
            });
        };
        const auto twin_head = [&] {
            return std::ranges::any_of(proc_.outputs, [&](const core::OutputSpec& other) {
                if (&other == o) return false;
                const auto a = head_of(*o), b = head_of(other);
                if (a->size() != b->size() || a->size() < 2) return false;
                // One word before the head noun, which both share.
                size_t differ = 0;
                for (size_t k = 0; k < a->size(); ++k) differ += (*a)[k] != (*b)[k];
                return differ == 1 && a->back() == b->back();
            });
        };
        if (!o || named_outright_ || (capability_named() && !twin_head()) || optimises_objective()) return;
        // A result whose symbol is a word the question says ("the optimal
        // assignment") is named by it, whatever its meaning's words.
        if (const std::string w = output_symbol_word(*o); char_count(w) > 2 && qw_.count(w)) return;
        Tokens mt = tokenize_question(o->meaning);
        auto head = phrase_words(mt, 0, mt.size()).head;
        if (asks_goal_of_sole_head(*o, head)) return;
        for (size_t h = 0; h + 1 < head.size(); ++h)
            for (const auto& part : hyphen_parts(head[h])) {
                std::string p = normalise_word(part);
                // "total" qualifies nothing ("maximum total value" is the
                // maximum value), nor does a goal word: the result is
                // the capability's optimum whether or not the question
                // says so.
                // Nor does a word that joins two parts ("setup plus holding cost"),
                // nor the symbol of an input or of another result, which writes
                // how the result is made ("safety stock z sigma sqrt(L)").
                const bool other_symbol =
                    std::ranges::any_of(proc_.inputs, [&](const core::InputSpec& in) { return lower_text(in.symbol) == p; }) ||
                    std::ranges::any_of(proc_.outputs, [&](const core::OutputSpec& other) {
                        return &other != o && output_symbol_word(other) == p;
                    });
                // Nor does a word of the capability's name where the question
                // says its model ("planned" of the planned maximum backorder,
                // where unmet demand is backordered).
                if (p == "total" || p == "plus" || is_goal_word(p) || plain_word(p) || other_symbol ||
                    (name_words(proc_.name).count(p) && named_by_model_words(proc_, facts_)))
                    continue;
                // Said in any form ("weight × completion time" of the
                // weighted completion time).
                if (qw_.count(p) || facts_.words.stems.count(word_stem(p))) continue;
                // A word of the optimum ("economic", "optimal") is said by any
                // goal the question states ("the least I can spend"), and by
                // an asked clause that asks what should be ("how large should
                // each batch be"): a recommendation is the optimum.
                if ((facts_.words.says_goal || asks_recommendation()) &&
                    (p == "optimal" || std::ranges::count(model_words_for("optimal"), p) > 0))
                    continue;
                // Said by a word of its class ("operator utilisation" of the
                // server utilisation).
                if (said_classes()->count(p) || said_models()->count(p)) continue;
                // A proper name in the result ("the Johnson order") says
                // whose rule it is, not which result.
                if (!p.empty() && o->meaning.find(static_cast<char>(std::toupper(static_cast<unsigned char>(p[0]))) +
                                                  p.substr(1)) != std::string::npos)
                    continue;
                std::string_view meaning = o->meaning;
                if (meaning.starts_with("the ")) meaning.remove_prefix(4);
                note("the question does not say '" + p + "' of the result it asks for (" + proc_.name + " gives the " +
                     std::string(meaning) + ")");
                return;
            }
    }

    // Whether the asked clause asks what should be: a modal of advice
    // ("should", "ought") among its words.
    bool asks_recommendation() const {
        const auto [start, end] = asked_span(tokens_);
        for (size_t k = start; k < end && k < tokens_.size(); ++k)
            if (is_token(tokens_, k, "should", "ought")) return true;
        return false;
    }

    // 8. Terms of the asked part that name another capability's quantity.
    void foreign_terms() {
        if (!position_) return;
        // A word of the asked part that names another capability's quantity,
        // or an operation on values ("ratio", "difference"), that this
        // capability does not know.
        auto foreign = [&](const std::string& w) {
            if (plain_word(w) || w == "total" || capability_has_word(w) || is_own_symbol(w)) return false;
            // A word that stands for a word of this capability, or for a
            // word that names no quantity ("action" of "out of action":
            // down), is none of another.
            for (std::string_view m : model_words_for(w)) {
                const std::string model(m);
                if (is_stop_word(model) || plain_word(model) || capability_has_word(model)) return false;
            }
            // A word of a model phrase the question says ("many times") says
            // an assumption, not another quantity.
            if (is_model_phrase_word(w) && !facts_.model.said.empty()) return false;
            // A word the question's data already uses belongs to its story
            // ("per game" of a hot-dog stand).
            if (outside_words_->count(w)) return false;
            return is_arithmetic_word(w) || (!is_general_word(w) && names_other_quantity(w));
        };
        // "How many calendars should the shop order": the words after the
        // auxiliary are the clause's subject and verb, not what is counted.
        const bool how_many = asks_how_many(tokens_);
        for (size_t i : asked_tokens_) {
            if (how_many && in_vocabulary("auxiliary verbs", tokens_[i].lower)) break;
            if (out_of_idiom(tokens_, i)) continue;
            for (const auto& part : hyphen_parts(tokens_[i].lower)) {
                // Only a rare word, an operation or a word in capitals.
                const std::string p = normalise_word(without_apostrophes(part));
                if (foreign(p) && (is_arithmetic_word(p) || is_rare(p) || is_all_caps(tokens_[i].text)))
                    return note("the question asks about '" + p + "', which this capability does not mention");
            }
        }
    }

    // Whether a word is rare among the capabilities: its idf is at least
    // log(1 + n / 15) of n capabilities.
    bool is_rare(const std::string& w) const {
        auto it = index_.idf.find(w);
        const float n = static_cast<float>(index_.entries.size());
        return it != index_.idf.end() && it->second >= std::log(1.0f + n / 15.0f);
    }

    // 9. Capabilities that would read the same inputs and that a word of
    // their names tells apart.
    void look_alikes() {
        // Queue notation of this capability, or the model words that name it
        // ("two servers", "constant service", "items can be repeated"), tell
        // it from the others.
        if ((facts_.model.notation && notation_fits(proc_, *facts_.model.notation, false)) ||
            named_by_model_words(proc_, facts_))
            return;
        // An assumption that tells this capability from a sibling assuming
        // the plain case ("plans backorders" beside "allows no shortages"),
        // where the question says nothing of it and does not name the
        // capability: the question asks the plain case, and this reading
        // gives way to the sibling's.
        if (!capability_named())
            for (const NamingAssumption& a : naming_assumptions(proc_.key)) {
                if (std::any_of(facts_.model.said.begin(), facts_.model.said.end(),
                                [&](const SaidValue& v) { return v.facet == a.facet; }))
                    continue;
                if (const ValueWords* w = value_words(a.facet, a.value)) {
                    note(proc_.name + " " + std::string(w->held) + ", which the question does not say");
                    // A value placed in an input the sibling lacks (a
                    // backorder cost) would put this reading first.
                    const core::Procedure* plain = core::find_procedure(pack_.procedures, std::string(a.plain_sibling));
                    if (!reading_.twin_named && plain &&
                        std::any_of(reading_.inputs.begin(), reading_.inputs.end(),
                                    [&](const auto& in) { return !find_input(*plain, in.first); }))
                        reading_.twin_named = std::string(a.plain_sibling);
                    break;
                }
            }
        // Nor does the capability's abbreviation or the initials of its
        // name ("EOQ", "MST").
        if (named_by_initials()) return;
        std::vector<std::string> keys;
        auto collect = [&](InputSignature sig) {
            auto it = index_.signatures.find(sig);
            if (it == index_.signatures.end()) return;
            for (const auto& k : it->second)
                if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        };
        InputSignature full = input_signature(proc_.inputs, false);
        full.emplace_back("*", "all");
        collect(std::move(full));
        collect(input_signature(proc_.inputs, true));
        if (keys.size() < 2) return;
        const auto nw = name_words(proc_.name);
        size_t examined = 0;
        std::map<std::string, std::vector<std::string>> unsaid;
        for (const auto& key : keys) {
            if (key == proc_.key) continue;
            if (examined++ == 64) break;
            const core::Procedure* other = core::find_procedure(pack_.procedures, key);
            if (!other || !reads_same_inputs(*other)) continue;
            const auto other_words = name_words(other->name);
            std::vector<std::string> d;
            for (const auto& w : nw)
                if (!other_words.count(w)) d.push_back(w);
            if (d.empty() || std::any_of(d.begin(), d.end(), [&](const std::string& w) { return qw_.count(w) > 0; }))
                continue;
            // The other capability's own word is said: the question names it.
            if (!reading_.twin_named && std::any_of(other_words.begin(), other_words.end(), [&](const std::string& w) {
                    return !nw.count(w) && qw_.count(w);
                }))
                reading_.twin_named = other->key;
            reading_.look_alike_unsaid = true;
            unsaid[*std::min_element(d.begin(), d.end())].push_back(other->name);
        }
        // One note per word, naming every capability it tells this one from.
        for (const auto& [word, names] : unsaid)
            note("the question does not say '" + word + "', which tells this capability from " +
                 text::join_listing(names, " and "));
    }

    // Whether another capability has an input of the same symbol and type
    // for every value this reading placed (a look-alike reads them alike).
    bool reads_same_inputs(const core::Procedure& other) const {
        for (const auto& [symbol, value] : reading_.inputs) {
            const core::InputSpec* own = find_input(proc_, symbol);
            const core::InputSpec* theirs = find_input(other, symbol);
            if (!own || !theirs || theirs->type != own->type) return false;
        }
        return true;
    }

    // 10. The asked phrase against the target and the capability's words,
    // and the bonus.
    // The words of a capability: of its name and keywords, and every input's
    // and output's (a question may name several results, and say of what);
    // with `wide`, of its topic and its outputs' symbol parts too. Kept per
    // thread by key and name, as quantity_words.
    static std::shared_ptr<const std::unordered_set<std::string>> capability_vocabulary(const core::Procedure& p,
                                                                                       bool wide) {
        // Kept by every text it reads.
        std::vector<std::string> texts{p.name, p.topic};
        texts.insert(texts.end(), p.keywords.begin(), p.keywords.end());
        for (const auto& in : p.inputs) texts.push_back(in.meaning);
        for (const auto& o : p.outputs) {
            texts.push_back(o.meaning);
            texts.push_back(o.symbol);
        }
        return kept_shared(texts_key(p.key + (wide ? "" : "\n"), texts), [&] {
            std::unordered_set<std::string> vocabulary;
            auto add = [&](const std::vector<std::string>& words) { vocabulary.insert(words.begin(), words.end()); };
            add(content_words(p.name));
            if (wide) add(content_words(p.topic));
            for (const auto& k : p.keywords) add(content_words(k));
            for (const auto& in : p.inputs) add(content_words(in.meaning));
            for (const auto& o : p.outputs) {
                add(content_words(o.meaning));
                if (wide) add(symbol_parts(o.symbol));
                vocabulary.insert(output_symbol_word(o));
            }
            return vocabulary;
        });
    }

    void asked_phrase() {
        NounPhrase np;
        if (!asked_words(tokens_).empty()) np = asked_noun_phrase(tokens_);
        if (np.head.empty() && !reading_.target) note("the question does not say which quantity it asks for");

        // A word of the tail right before a stated value labels that value
        // ("the best value for a knapsack capacity 14"): it is data, not
        // the asked quantity.
        std::unordered_set<std::string> data_labels;
        const auto [first, end] = asked_phrase_span(tokens_);
        for (size_t k = first; k + 1 < end && k + 1 < tokens_.size(); ++k)
            if (tokens_[k].kind == TokenKind::Word &&
                (tokens_[k + 1].kind == TokenKind::Number || tokens_[k + 1].kind == TokenKind::Group))
                data_labels.insert(normalise_word(tokens_[k].lower));
        std::unordered_set<std::string> asked_set;
        for (const auto* list : {&np.head, &np.tail})
            for (const auto& w : *list) {
                std::string n = normalise_word(w);
                if (list == &np.tail && data_labels.count(n)) continue;
                if (!is_stop_word(n) && !is_neutral_asked_word(n)) asked_set.insert(std::move(n));
            }
        // "What is that level?" points back to a clause of the story, which
        // says what it is: the one word asked names no input.
        const bool points_back = asked_set.size() == 1 && !referred_clause_words(tokens_, *asked_set.begin()).empty();

        const core::OutputSpec* target = reading_.target ? find_output(proc_, *reading_.target) : nullptr;
        if (reading_.target) {
            std::unordered_set<std::string> tw;
            if (target) {
                tw = word_set(target->meaning);
                tw.insert(output_symbol_word(*target));
                if (target->symbol == proc_.primary)
                    if (auto abbreviation = name_abbreviation(proc_.name)) tw.insert(std::move(*abbreviation));
            }
            size_t c = 0;
            for (const auto& w : tw) c += asked_set.count(w);
            reading_.bonus = static_cast<float>(c);
            if (*reading_.target == proc_.primary) reading_.bonus += 1.5f;
            if (!named_outright_ && !points_back) {
                // Words of the capability's name say which capability is
                // asked ("solve the knapsack problem"), not that an input is.
                const auto name = word_set(proc_.name);
                // A word of the asked clause that stands for a word of the
                // target names it too ("proportion": probability; "is the
                // server busy": utilisation).
                // Counted only when an input shares more words than the target.
                auto named = [&] {
                    size_t n = 0;
                    for (size_t k : asked_tokens_)
                        n += !is_stop_word(tokens_[k].lower) &&
                             in_any_form(normalise_word(tokens_[k].lower),
                                         [&](std::string_view word) { return tw.count(std::string(word)) > 0; });
                    return n;
                };
                // The objective a goal verb says ("what run size minimises
                // cost") is what the choice is judged by, not what is asked.
                const auto objective = asked_objective(tokens_);
                for (const auto& in : proc_.inputs) {
                    // A choice ("minimum, maximum or optimum") is never the
                    // asked quantity.
                    if (!in.choices.empty()) continue;
                    size_t shared = 0;
                    for (const auto& w : input_words(in))
                        shared += !name.count(w) && asked_set.count(w) && std::ranges::count(objective, w) == 0;
                    if (shared > c && shared > named()) {
                        note("the asked quantity is the input " + in.symbol);
                        break;
                    }
                }
            }
        }

        // A goal word is in the vocabulary as any word of its goal.
        const auto vocabulary = capability_vocabulary(proc_, true);
        auto in_vocabulary = [&](const std::string& w) {
            return in_any_form(w, [&](std::string_view word) { return vocabulary->count(std::string(word)) > 0; });
        };
        for (size_t h = 0; h < np.head.size(); ++h) {
            const std::string& word = np.head[h];
            std::string w = normalise_word(word);
            if (is_stop_word(w) || is_neutral_asked_word(w) || is_asking_word(w) || is_number_word(w)) continue;
            // A goal word ("shortest", "least") says the goal, which the
            // goal's own check reads, not what is asked.
            if (!goal_family(w).empty()) continue;
            // An output's symbol names that output ("Wq", "P0").
            if (char_count(w) < 3) {
                // A symbol after the words that name the result is its name
                // in the question's own notation ("the order-up-to level S").
                if (is_own_symbol(w) || named_outright_ || symbol_in_asked_part() || (h > 0 && reading_.target) ||
                    names_target_in_notation(w, target) || (reading_.target && asked_written_symbol(proc_, tokens_)))
                    continue;
                note("the asked quantity is written as the symbol '" + w + "'");
                break;
            }
            // "How many trees ...": the things the story counts, whatever
            // other capabilities call them.
            const bool story_count = asks_how_many(tokens_) && outside_words_->count(w);
            const bool passes = in_vocabulary(w) || is_own_symbol(w) || !names_other_quantity(w) ||
                                names_edge_values(w) ||
                                (reads_polynomial_ && (is_general_word(w) || defined_nouns().count(w))) || story_count;
            if (!passes) {
                note("the asked '" + w + "' is not a word of this capability");
                reading_.asks_foreign_word = true;
                break;
            }
            // A function the question defines as one thing ("its height ...
            // is h(t) = ...") gives the optimum of no other ("its maximum
            // speed": a goal word, then the noun that ends the phrase).
            if (reads_polynomial_ && h + 1 == np.head.size() && h > 0 &&
                !goal_family(normalise_word(np.head[h - 1])).empty() && !in_vocabulary(w) && !is_own_symbol(w) &&
                !is_general_word(w) && w != facts_.polynomial->name && !defined_nouns().empty() &&
                !defined_nouns().count(w)) {
                note("the asked '" + w + "' is not what the question's function " + facts_.polynomial->name + " gives");
                break;
            }
        }

        if (np.tail.empty()) return;
        const auto named_words = capability_vocabulary(proc_, false);
        const auto& named = *named_words;
        for (const auto& word : np.tail)
            for (const auto& part : hyphen_parts(word)) {
                std::string p = normalise_word(part);
                if (plain_word(p) || named.count(p) || !names_other_quantity(p) || outside_words_->count(p) ||
                    !goal_family(p).empty())
                    continue;
                const auto models = model_words_for(p);
                if (std::any_of(models.begin(), models.end(), [&](std::string_view m) { return named.count(std::string(m)); }))
                    continue;
                note("the question asks about a result of '" + p + "', which this capability does not name");
                return;
            }
    }
};

}  // namespace

void check_asked(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& procedure,
                 const Tokens& tokens, const QuestionFacts& facts, Reading& reading) {
    Checks(pack, index, procedure, tokens, facts, reading).run();
}

}  // namespace qz::ask
