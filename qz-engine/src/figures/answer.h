// What every figure kind shares: an answer's values as figures read them,
// the request inputs with one input changed, the reader of truth-value
// assignments, and the short operations on label texts. Characters are
// Unicode scalar values of UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/records.h"
#include "json/json.h"

namespace qz::figures {

// One value of an answer.
struct AnswerValue {
    std::string name;
    std::string unit;     // empty when none
    std::string meaning;  // from the capability's outputs, empty when none
    json::Value value;
};

// What a plot draws: a whole value, or the element `index` of a list value.
struct SeriesRef {
    std::string name;
    std::optional<size_t> index;
};

// One input that a figure may move.
struct SweepInput {
    enum class Kind : uint8_t { Scalar, Element };
    Kind kind = Kind::Scalar;
    uint64_t index = 0;
    bool has_min = false;
    double min = 0;
    bool has_max = false;
    double max = 0;
    std::optional<double> step;
    std::optional<uint64_t> row_length;
    std::string name;
    std::string written_unit;
    std::string label;
    std::string unit;
    std::vector<double> elements;
    std::vector<SeriesRef> series;
    std::optional<std::string> text;
    std::pair<size_t, size_t> span{0, 0};
    std::optional<std::string> text_output;
    std::optional<std::vector<double>> explicit_values;
    double value = 0;
    bool integer = false;
    bool wide = false;
    bool logarithmic = false;
    bool walk = false;
};

// ---- reading answers -------------------------------------------------------

std::vector<AnswerValue> answer_values(const core::Pack& pack, std::string_view key, const core::SolveResult& result);
std::optional<double> has_finite_value(const std::vector<AnswerValue>& values, const SeriesRef& ref);
std::optional<std::vector<double>> json_number_list(const json::Array& items);
std::optional<std::string> short_text(const json::Value& value);
std::optional<std::string> named_short_text(const std::vector<AnswerValue>& values,
                                            const std::optional<std::string>& name);
std::string value_label(const std::vector<AnswerValue>& values, std::string_view name);
std::string series_label(const std::vector<AnswerValue>& values, const SeriesRef& ref);

// ---- changing inputs -------------------------------------------------------

std::optional<std::string> input_text(const core::InputValue& value);
core::NamedInputs with_swept_value(const core::NamedInputs& inputs, const SweepInput& sweep, double x);
core::NamedInputs with_input_text(const core::NamedInputs& inputs, std::string_view name, std::string_view text);

struct Assignment {
    std::string name;
    size_t value_start = 0;
    size_t value_end = 0;
};
// Truth-value assignments such as "a=1, b=false; c: T" (at most 6 names).
std::optional<std::vector<Assignment>> parse_assignments(std::string_view text);

// At most n entries spread evenly, the first and last always taken (n >= 2
// whenever the list is longer than n).
std::vector<double> pick_evenly(const std::vector<double>& values, size_t n);

using NumberListValue = std::pair<const AnswerValue*, std::vector<double>>;
// The positions of at most n candidates that look like the same kind of list
// as the reference, in candidate order.
std::vector<size_t> similar_lists(const std::vector<NumberListValue>& candidates, const NumberListValue& reference,
                                  size_t n);

// ---- label texts ----------------------------------------------------------

size_t char_count(std::string_view text);
std::string cut_text(std::string_view text, size_t n);       // n >= 3; ends with "..."
std::string cut_text_left(std::string_view text, size_t n);  // starts with ".."
std::string capitalize_first(std::string_view text);
std::string lower_first(std::string_view text);
std::string strip_unit_suffix(std::string_view text);
std::string sweep_axis_label(const SweepInput& sweep);
std::string sweep_symbol(const SweepInput& sweep);
// The figure's one-line statement above the plot area, in qzp-mt at x 96,
// cut (as cut_text cuts) to the width left up to the frame's margin;
// nothing when empty.
inline constexpr double kSubtitleSize = 15;
void append_subtitle(std::string& body, std::string_view text);
// Whether append_subtitle shows the text whole.
bool subtitle_fits(std::string_view text);

// ---- number texts of the element templates --------------------------------

// The shortest text that reads back as x, in fixed notation and without a
// trailing ".0" (300, 0.5, 10000000000000000); "nan", "inf", "-inf" for
// values that are not finite.
std::string plain_number(double x);
// Fixed notation with `digits` digits after the point ("%.Nf").
std::string fixed(double x, int digits);
// One decimal: 300.0, -2.5.
inline std::string fixed1(double x) { return fixed(x, 1); }

}  // namespace qz::figures
