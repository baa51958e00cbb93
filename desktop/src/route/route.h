// Question routing and the desktop's capability search: a question in words
// becomes a routed question (the capability the reader chose, the values it
// read, its other readings, what it still needs, whether it answered) or a
// no-reading view (a message and the closest capabilities, or the readings
// to choose from when several capabilities read it alike). Search results
// carry the catalogue's display names and topics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/state.h"
#include "compute/answer.h"
#include "core/pack.h"
#include "json/json.h"
#include "shell/identity.h"

namespace qz::desktop {

inline constexpr const char* kBlankQuestionMessage = "Type a question, e.g. one of the worked examples.";
inline constexpr const char* kNoReadingMessage =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

using RouteResult = std::variant<RoutedQuestion, NoReading>;

// The reader's entry as routing calls it: question text -> answer record.
using AskFn = std::function<json::Value(std::string_view)>;

// Routes a question (trimmed here; a blank one gives the no-reading view
// "Type a question, e.g. one of the worked examples." without calling the
// reader). The reader and the search run under a guard: anything thrown
// becomes the no-reading view "This computation stopped unexpectedly. Try
// other inputs." with no closest capabilities. `ask` replaces the built-in
// model's reader (tests).
RouteResult route_question(std::string_view question);
RouteResult route_question(std::string_view question, const AskFn& ask);

// The ranked search of the built-in model: at most `limit` hits, best first,
// equal scores by model id then key. Leading blanks are dropped, trailing
// ones kept; blank words give nothing. The last (words, limit) and its
// result are kept in one locked entry and answered from it when asked again.
std::vector<ModelSearchHit> search_model(std::string_view words, size_t limit);

// How many searches search_model has computed rather than answered from
// its kept entry (for tests of the entry).
uint64_t search_model_computed();

// One hit with the catalogue's display name and topic for the key; without
// a catalogue entry, `name` (or the key) and `fallback_topic`.
ModelSearchHit make_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                        std::string_view fallback_topic);

// "3 kg" -> ("3", "kg"): a leading number (sign, digits and ".", an
// exponent) followed by white space splits off the rest as its unit;
// anything else is all value.
std::pair<std::string, std::string> split_number_unit(std::string_view trimmed);

// A JSON number as a field shows it: its JSON text, except that a whole
// number written with a zero fraction ("3.0", "-12.00") loses the fraction,
// as the user would type it. The value read back is the same.
std::string number_field_text(const json::Value& number);

// The (value text, unit text) of one input value of the reader's record,
// whatever the input's type. The routed question's texts are those of
// field_texts (field_text.h) for the routed capability's inputs, and these
// only for an input the capability does not have.
std::pair<std::string, std::string> value_texts(const json::Value& value);

// The input of `procedure` named `symbol`, or none.
const core::InputSpec* find_input(const core::Procedure& procedure, std::string_view symbol);

// The string elements of an optional array, in order.
std::vector<std::string> json_strings(const json::Value* array);

RoutedQuestion clone_routed_question(const RoutedQuestion& routed);

// The values of a reader's inputs object for the capability `key`: field
// texts for the inputs the capability has, value_texts for any other.
ReadValues read_values(const json::Value& inputs, std::string_view key);

// The routed question of a reading the user chose from a no-reading view
// that offered it with the values the reader read for it: `chosen` with
// those values, the other offered capabilities as its other readings.
// Nothing when the view holds no values for it.
std::optional<RoutedQuestion> chosen_reading(const NoReading& view, const ModelSearchHit& chosen);

// The values the reader read for `key` when it is another capability than
// the routed one and the reader offered it with its own reading; nothing
// otherwise (then the routed question's own values apply, by symbol).
const ReadValues* values_for(const RoutedQuestion& routed, std::string_view key);

// The reader's record turned into the routing result for the trimmed
// question `t` (no guard here).
RouteResult route_record(const json::Value& record, const std::string& t);

}  // namespace qz::desktop
