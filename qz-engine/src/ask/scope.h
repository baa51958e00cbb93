// Whether a question is one this model reads at all, and which capabilities
// are offered when it is not. A question is in scope when a capability's
// own words name it (a specific word of its name, or one of its keywords
// whole), when words of an input place one of its stated values or lists,
// when it asks for a result by its symbol, or when it holds a formula of the
// shape a capability's worked questions hold (an objective with constraints
// after "subject to", a function of one or two variables) together with a
// goal word or "subject to". General words of goals and business (optimal,
// minimise, cost, mean, interest, time ...) never make a question in scope
// alone. The capabilities offered for a question out of scope are ranked on
// the words of their names, keys and keywords only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index.h"
#include "ask/reading.h"
#include "ask/score.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

// Whether the Word at `index` is "min" written as a unit of time: after a
// number, "per" or "/" ("4 min", "3 per min").
bool is_time_min(const Tokens& tokens, size_t index);

// Whether a word of two characters or more is written in capitals and
// digits, with a capital ("EOQ", "AHP", "P1", "ΣΛ").
bool is_all_caps(std::string_view word);

// Whether a normalised word is a goal word: minimize, maximize, optimize,
// their nouns, minimum, maximum, optimum, optimal, and the superlatives
// least, most, fewest, lowest, highest, greatest, smallest, largest,
// shortest, longest, best.
bool is_goal_word(std::string_view normalised);

// The words of one goal in their normalised spellings: for a word of
// minimising (minimize, minimum, minimization, minimizer, minimal, and the
// superlatives fewest, least, lowest, smallest) all of those, likewise for
// maximising (greatest, highest, most, largest, biggest); empty for other
// words.
std::span<const std::string_view> goal_family(std::string_view normalised);

// Whether the question asks which of two goals holds: two goal words of
// opposite goals joined by "or" ("a min or max", "a maximum or a
// minimum").
bool asks_goal_alternatives(const Tokens& tokens);

// Words with goal words in their one spelling; "min" stays as written
// when the question uses it as a unit of time.
std::vector<std::string> goal_spelled(const Tokens& tokens, std::vector<std::string> words);

// Whether a normalised word is a superlative of a goal (most, least,
// fewest, greatest, highest, lowest, smallest, largest, biggest): it says a
// goal, not what is computed.
bool is_superlative(std::string_view normalised);

// Whether a normalised word is general: a goal word, a word of business or
// everyday quantities (cost, price, profit, value, time, mean, number,
// order, demand, interest, schedule ...), or a word that names a kind of
// method or object (problem, method, model, rule, formula, solution, matrix
// ...). Such words name no capability alone.
bool is_general_word(std::string_view normalised);

// The normalised words of a keyword, and whether one of them is specific,
// whether one is a goal word. Kept per thread (keywords never change for a
// Pack).
struct KeywordWords {
    std::vector<std::string> words;
    bool specific = false;
    bool goal = false;
};
std::shared_ptr<const KeywordWords> keyword_words(const std::string& keyword);

// The shape of a formula written in a text: an objective with constraints
// ("... subject to x + y >= 4", "s.t."), or a function of `variables`
// variables and polynomial `degree` ("f(x) = -x^2 + 4x + 1", "y = 3x + 2",
// "p = 100 - 2q", "f(x, y) = x^2 + xy", and a polynomial written alone with
// a coefficient or a power, in two variables or of degree two or more:
// "x^2 - 4x + 7", "3x + 5y").
struct FormulaShape {
    bool constraints = false;
    size_t variables = 0;
    size_t degree = 0;
    bool operator==(const FormulaShape&) const = default;
};

// The formula shapes of a text, each once, in the order found.
std::vector<FormulaShape> formula_shapes(std::string_view text);

// The formula shapes of a question's tokens (read from their text as
// written, spaces kept where the question had them).
std::vector<FormulaShape> question_formula_shapes(const Tokens& tokens);

// Whether one of the shapes is a formula shape of the procedure's worked
// questions.
bool holds_formula_of(const core::Procedure& procedure, const std::vector<FormulaShape>& shapes);

// The out-of-scope decision over the readings made. A question holding a
// formula that capabilities read, with a goal word or "subject to", keeps
// only the readings of those capabilities, and reads the ones missing with
// `read`, which scores them. Otherwise every
// reading is dropped unless a capability of a reading is named by its own
// words, the question's model words name one (`model_named`: a count of
// servers, "4 tellers", or words such as "each technician gets exactly one
// job" that name the model of a reading holding a value), a
// reading's target is asked by its symbol ("Wq", "the diameter"), a reading
// holds values placed by words that name their inputs (one by a specific
// word, or two by words of business: "demand 8000, order cost $62.50"; for
// a list words of business count too: "supply [20, 30]"), or the question
// says a goal of two or more stated values ("the cheapest plan" for a table
// of costs, "as few as possible").
void keep_in_scope(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens,
                   bool model_named, const std::function<Reading(const core::Procedure&)>& read, std::vector<Reading>& readings);

// Whether the question speaks of a notion outside this model that no
// capability's texts use (present value, regression, a hypothesis test,
// physics, programming: see outside_notion), and says no goal but the
// notion's own ("least squares"); a word written as a table's column label
// is no such notion.
bool says_outside_notion(const ReadingIndex& index, const Tokens& tokens);

// The keys of at most `limit` capabilities offered for a question out of
// scope: scored on the question's words (goal words as one spelling) in
// the capabilities' names, keys and keywords only, best first; none when
// no such word appears.
std::vector<std::string> closest_capabilities(const ReadingIndex& index, const Tokens& tokens, size_t limit);

}  // namespace qz::ask
