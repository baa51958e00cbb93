// The model assumptions of the capabilities, and the words a question uses
// for them: one table of what each capability assumes (one server or many,
// items taken once or repeatedly, the objective it optimises ...) and one
// vocabulary of the words that say each assumption. rules.cpp's model_fit
// is the one reader of both: it rules a capability out when the question
// says an assumption it does not make, and names it when the question says
// one that tells it from its siblings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/polynomial.h"
#include "ask/tokens.h"

namespace qz::ask {

// What an assumption is about. The values of each are plain words
// ("once", "repeated"; "one", "many"; "late_jobs", "max_lateness").
enum class Facet : uint8_t {
    items,       // once | repeated
    waiting,     // lost (no waiting room, or a finite one) | wait
    servers,     // one | many
    service,     // exponential | general | constant
    machines,    // one | parallel | series
    route,       // closed | none
    payoffs,     // row | column: whose payoffs the table holds
    pairing,     // one_to_one
    variables,   // one | two
    constraint,  // none | equality
    table,       // game | decision (a payoff table over states of nature)
    objective,   // late_jobs | max_lateness | total_completion | weighted_completion | makespan
    shortages,   // none | backordered
    integrality, // whole | any: the values the decision variables take
    demand,      // normal | uniform: the law of a random demand
    review,      // continuous | periodic: when the stock is looked at
    sides,       // three | four | other: the sides of a rectangle fenced
    top,         // open | closed: whether a shape has a top
    extra,       // forced | priority | speeds: what no capability assumes
    domain,      // whole | bounded: where a function's variables range
    form,        // linear | nonlinear: the terms of the formulas written
    strategies,  // pure | mixed: how a game's players play
};

// A value of a facet the question says, with how the question says it
// ("speaks of 3 servers").
struct SaidValue {
    Facet facet;
    std::string value;
    std::string text;
    // Said by a phrase of the vocabulary (or a written formula's variables):
    // words close enough to a model to read it even where the search does
    // not find it.
    bool phrase = false;
    // The turn words the phrase took ("not" of "stockouts are not
    // allowed"): read as the phrase reads them.
    std::vector<std::string> turns;
};

// What saying a value does for the capabilities that admit it: nothing;
// lets them stand in for a sibling the words rule out (a function of one
// variable: the one-variable capabilities take the place of a two-variable
// reading); or names them, which also puts their readings first and drops
// the doubt that the question does not tell them from a look-alike.
enum class Naming : uint8_t { none, stands_in, names };

// How a value reads in a reason: what the question says ("lets an item be
// taken more than once"), what a capability assuming it does ("takes each
// item at most once"); what saying it does for the capabilities that admit
// it, and whether it is exclusive (every capability that does not declare
// it is ruled out, not only the siblings that declare another value).
struct ValueWords {
    Facet facet;
    std::string_view value;
    std::string_view said;
    std::string_view held;
    Naming naming = Naming::names;
    bool exclusive = false;
};

const ValueWords* value_words(Facet facet, std::string_view value);

// The values of `facet` that the capability `key` admits, or nothing when
// it declares no assumption on that facet.
std::optional<std::vector<std::string_view>> admitted_values(std::string_view key, Facet facet);

// An assumption of a capability that tells it from a sibling assuming the
// plain case ("plans backorders" beside "allows no shortages"): a facet it
// declares with values that all name it, the first of them, and the first
// capability in the table that admits a value of it naming nothing.
struct NamingAssumption {
    Facet facet;
    std::string_view value;
    std::string_view plain_sibling;
};
const std::vector<NamingAssumption>& naming_assumptions(std::string_view key);
// The facet value a boolean input of the capability `key` stands for ("wall"
// of the fenced rectangle: one side unfenced), or nothing when its
// assumptions name no such input.
std::optional<std::pair<Facet, std::string_view>> input_facet_value(std::string_view key, std::string_view input);

// Adds `value` of `facet` to `said` unless it is there already: with `text`,
// or the vocabulary's words for it (ValueWords::said) when that is empty.
void add_said_value(std::vector<SaidValue>& said, Facet facet, std::string_view value, std::string text = {},
                    bool phrase = false);

// Adds to `said`, in the vocabulary's order, the values its sentence signs
// say of the facets no phrase says (SaidValue::phrase): all the words of a
// sign in one sentence or clause, and none that keeps it from being read ("a
// standard deviation of the service time", "deterministic service" but not
// "deterministic arrivals", customers "turned away" but not "lost sales").
void read_sentence_signs(const Tokens& tokens, std::vector<SaidValue>& said);

// The values the vocabulary finds in the question's words, sentence by
// sentence (negation before a phrase turns "repeated" into "once"), and
// those read from its formulas: the variables of a function written
// ("h(t) = ...": one; "f(x, y) = ...": two), an equation between two or
// more variables and a number ("x + y = 8": an equality constraint) and a
// bound on a variable ("0 ≤ x ≤ 3": a bounded domain).
// `lower_text` is the tokens in lower case, spaced as the question is.
std::vector<SaidValue> read_model_values(const Tokens& tokens, std::string_view lower_text,
                                         const std::optional<WrittenPolynomial>& polynomial);

// Whether a lower-case word is a word of the model vocabulary's phrases
// ("times" of "many times", "once", "repeatedly"): a word that says an
// assumption, never a quantity asked for.
bool is_model_phrase_word(std::string_view word);

}  // namespace qz::ask
