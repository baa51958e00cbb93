// One capability's reading of a question, and the steps that order readings
// and tell a close alternative from a clear winner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/records.h"

namespace qz::ask {

// The values a question states for a capability's inputs, what the
// capability still needs, the reasons to distrust the reading, the asked
// output, how many stated values no input took, and how well the question
// fits (the search score plus `bonus`, the fit of the asked words to the
// target with 1.5 more when it is the primary output).
struct Reading {
    std::string key;
    core::NamedInputs inputs;          // in the order the inputs were read
    std::vector<std::string> needs;    // required inputs left without a value
    std::vector<std::string> doubts;
    std::optional<std::string> target;
    uint64_t unread = 0;
    // Stated values that no input took, as the question says them ("$25",
    // "3 per minute"), where the binding knows them; at most `unread`.
    std::vector<std::string> unplaced;
    // Other numbers left unread with no note of their own, as said: the
    // note on unread values names them too.
    std::vector<std::string> unread_said;
    float score = 0;
    float bonus = 0;
    // Why what the question states rules this capability out (a matrix of
    // a shape it does not take); such a reading never opens as the page.
    std::optional<std::string> ruled_out;
    // Inputs the question gave values for in units of time that disagree
    // ("3 per minute" and "240 per hour"), left empty; they still show
    // what the question is about.
    std::vector<std::string> withheld;
    // A capability that reads the same inputs and that the question names by
    // a word of its name this one lacks ("minimum-cost" for the minimum-cost
    // assignment, read against the maximum-value one): its key.
    std::optional<std::string> twin_named;
    // A capability that reads the same inputs and that the question does not
    // tell this one from by a word of either name.
    bool look_alike_unsaid = false;
    // The goal the question says, "minimum" or "maximum", when it says one
    // and not the other.
    std::optional<std::string> goal;
    // The asked phrase says a word of another capability's quantities
    // ("production" of "the economic production lot size", read as an EOQ).
    bool asks_foreign_word = false;
    // The asked words name an extreme of a thing no result holds ("the peak
    // demand"): no result answers it, and its page shows no values.
    bool asks_unheld = false;

    // Needs nothing, doubts nothing and leaves no stated value unread.
    bool complete() const { return needs.empty() && doubts.empty() && unread == 0; }
};

// The reading order: higher score first; equal scores by fewer values
// unread, then fewer inputs needed, then by key in byte order.
bool reading_before(const Reading& a, const Reading& b);
// Sorts readings by the reading order, stably.
void sort_readings(std::vector<Reading>& readings);

// Whether one of the readings is the capability `key`'s.
bool has_reading(const std::vector<Reading>& readings, std::string_view key);

// Whether `other` competes with `best`: within a factor 1.2 always, within
// a factor 2 when both ask for the same thing (equal targets, or outputs
// whose meanings read to the same head words).
bool is_close_alternative(const Reading& other, const Reading& best,
                          const std::vector<core::Procedure>& procedures);

// Whether an input takes a polynomial's coefficients (the coefficient of a
// monomial, or the coefficients highest power first), and whether it takes
// a graph's edges.
bool is_polynomial_input(const core::InputSpec& in);
bool is_edges_input(const core::InputSpec& in);

// Whether the reading placed a value for an input of the procedure that
// `which` takes.
bool places_input(const core::Procedure& p, const Reading& r, bool (*which)(const core::InputSpec&));

// (name, "formula") of a formula capability, else (name, "procedure"), else
// ("", "").
std::pair<std::string, std::string> lookup_capability(const core::Pack& pack, std::string_view key);

}  // namespace qz::ask
