// Reading order, close alternatives and capability look-up.
#include "ask/reading.h"

#include <algorithm>

#include "ask/asked.h"
#include "ask/polynomial.h"
#include "ask/tokens.h"
#include "ask/words.h"

namespace qz::ask {

// Ranks competing readings of a question, judges how near a runner-up comes to the winner, and
// resolves capability keys against the Pack. The sort relies on the comparison below, and the
// closeness test expects the better reading as its second argument.
bool reading_before(const Reading& a, const Reading& b) {
    if (a.score != b.score) return a.score > b.score;
    // Equal scores: the reading that left fewer stated values unread and
    // needs fewer inputs first.
    if (a.unread != b.unread) return a.unread < b.unread;
    if (a.needs.size() != b.needs.size()) return a.needs.size() < b.needs.size();
    // With the key as last resort, only readings that share a key can tie, and the stable sort
    // keeps those in their incoming order.
    return a.key < b.key;
}

void sort_readings(std::vector<Reading>& readings) {
    std::stable_sort(readings.begin(), readings.end(), reading_before);
}

bool has_reading(const std::vector<Reading>& readings, std::string_view key) {
    return std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == key; });
}

// With a best score of 10, a 9 is close outright (10.8), a 4 is not (8), and a 6 (12) is close
// only if both readings ask for the same thing.
bool is_close_alternative(const Reading& other, const Reading& best,
                          const std::vector<core::Procedure>& procedures) {
    if (1.2f * other.score >= best.score) return true;
    if (2.0f * other.score < best.score) return false;
    if (other.target && best.target && *other.target == *best.target) return true;
    // The normalised head words of the meaning of the output a reading
    // targets; none when the procedure, the target or the output is missing.
    auto meaning_words = [&](const Reading& reading) {
        const core::Procedure* p = core::find_procedure(procedures, reading.key);
        const core::OutputSpec* o = p && reading.target ? find_output(*p, *reading.target) : nullptr;
        return o ? meaning_head(o->meaning) : std::vector<std::string>{};
    };
    const auto head = meaning_words(other);
    // Without the empty check, two readings with no known target would match each other.
    return !head.empty() && head == meaning_words(best);
}

bool is_polynomial_input(const core::InputSpec& in) {
    return coefficient_monomial(in.meaning) || lower_text(in.meaning).starts_with("polynomial coefficients");
}

bool is_edges_input(const core::InputSpec& in) { return in.type == "edges"; }

bool places_input(const core::Procedure& p, const Reading& r, bool (*which)(const core::InputSpec&)) {
    for (const auto& in : p.inputs)
        if (which(in))
            for (const auto& [symbol, value] : r.inputs)
                if (symbol == in.symbol) return true;
    return false;
}

// Relations are searched first, so a key found in both lists counts as a formula.
std::pair<std::string, std::string> lookup_capability(const core::Pack& pack, std::string_view key) {
    for (const auto& r : pack.relations)
        if (r.key == key) return {r.name, "formula"};
    if (const core::Procedure* p = core::find_procedure(pack.procedures, key)) return {p->name, "procedure"};
    return {"", ""};
}

}  // namespace qz::ask
