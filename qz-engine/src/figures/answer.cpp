// Answer values, changed inputs and label texts; see answer.h.
#include "figures/answer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "figures/chars.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "text/trim.h"
#include "runtime/num.h"
#include "runtime/strmethods.h"

namespace qz::figures {

namespace {

// The shared gate for numbers in this file: a value that is not a number, has no double form, or
// is infinite or NaN gives nothing, so callers need no finiteness check of their own.
std::optional<double> finite_number(const json::Value& v) {
    if (!v.is_number()) return std::nullopt;
    std::optional<double> d = v.as_double();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

// The first entry wins when names repeat. The pointer leads into the given vector and holds only
// while that vector is unchanged.
const AnswerValue* find_value(const std::vector<AnswerValue>& values, std::string_view name) {
    for (const AnswerValue& v : values)
        if (v.name == name) return &v;
    return nullptr;
}

// x rounded half away from zero to a whole number, clamped to 64 bits; NaN
// gives 0.
int64_t round_to_int(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    // The limits are 2^63 and -2^63, both exact as doubles. The largest int64_t is not, so the
    // upper test is >= against 2^63, while -2^63 itself still fits and the lower test is a strict
    // <. Casting a value outside them would be undefined.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

std::vector<uint32_t> code_points(std::string_view s) {
    std::vector<uint32_t> out;
    size_t len = 0;
    for (size_t i = 0; i < s.size(); i += len) out.push_back(chars::decode(s, i, len));
    return out;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }
bool is_assign_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// A key that names a procedure gives one entry for each of the result's values, even if there are
// none. Any other key falls through to the single value of a relation, named after the symbol
// solved for.
std::vector<AnswerValue> answer_values(const core::Pack& pack, std::string_view key, const core::SolveResult& result) {
    std::vector<AnswerValue> out;
    for (const core::Procedure& p : pack.procedures) {
        if (p.key != key) continue;
        for (const core::ValueEntry& e : result.values) {
            // The meaning stays empty when no output declares the symbol; value_label and
            // series_label then fall back to the name.
            AnswerValue v{e.name, e.unit, "", e.value};
            for (const core::OutputSpec& o : p.outputs) {
                if (o.symbol == e.name) {
                    v.meaning = o.meaning;
                    break;
                }
            }
            out.push_back(std::move(v));
        }
        return out;
    }
    if (!result.value) return out;
    AnswerValue v;
    v.name = result.solved_for.value_or("");
    v.unit = result.unit.value_or("");
    for (const core::Relation& r : pack.relations) {
        if (r.key != key) continue;
        for (const core::RelationSymbol& s : r.symbols) {
            if (s.name == v.name) {
                v.meaning = s.desc;
                break;
            }
        }
        break;
    }
    // JSON has no infinity or NaN, so such a value becomes null, which finite_number later
    // refuses.
    v.value = std::isfinite(*result.value) ? json::Value::number(*result.value) : json::Value::null();
    out.push_back(std::move(v));
    return out;
}

std::optional<double> has_finite_value(const std::vector<AnswerValue>& values, const SeriesRef& ref) {
    const AnswerValue* v = find_value(values, ref.name);
    if (!v) return std::nullopt;
    // Without an index the value itself must be a number; with one it must be an array that has
    // that entry. A list without an index, or an index past the end, gives nothing.
    if (!ref.index) return finite_number(v->value);
    const json::Array* items = v->value.if_array();
    if (!items || items->size() <= *ref.index) return std::nullopt;
    return finite_number((*items)[*ref.index]);
}

// All or nothing: one item that is not a finite number discards the whole list, so positions in
// the result match those in the array. An empty array gives an empty list, not nothing.
std::optional<std::vector<double>> json_number_list(const json::Array& items) {
    std::vector<double> out;
    out.reserve(items.size());
    for (const json::Value& item : items) {
        std::optional<double> d = finite_number(item);
        if (!d) return std::nullopt;
        out.push_back(*d);
    }
    return out;
}

// Only booleans and texts of 1 to 48 characters qualify. Numbers, lists, null, the empty text and
// longer texts give nothing.
std::optional<std::string> short_text(const json::Value& value) {
    if (const bool* b = value.if_bool()) return std::string(*b ? "yes" : "no");
    if (const std::string* s = value.if_string()) {
        const size_t n = char_count(*s);
        if (n >= 1 && n <= 48) return *s;
    }
    return std::nullopt;
}

std::optional<std::string> named_short_text(const std::vector<AnswerValue>& values,
                                            const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const AnswerValue* v = find_value(values, *name);
    if (!v) return std::nullopt;
    return short_text(v->value);
}

std::string value_label(const std::vector<AnswerValue>& values, std::string_view name) {
    const AnswerValue* v = find_value(values, name);
    if (v && !v->meaning.empty()) return v->meaning;
    return std::string(name);
}

std::string series_label(const std::vector<AnswerValue>& values, const SeriesRef& ref) {
    const AnswerValue* v = find_value(values, ref.name);
    const std::string& label = v && !v->meaning.empty() ? v->meaning : ref.name;
    // The cut applies to the label alone, before the suffixes are added, so a long meaning cannot
    // push out the entry number or the unit. The index counts from 0 and is shown from 1, and the
    // unit "1" marks a pure number and is not shown.
    std::string out = cut_text(capitalize_first(label), 48);
    if (ref.index) out += ", entry " + std::to_string(*ref.index + 1);
    if (v && !v->unit.empty() && v->unit != "1") out += " (" + v->unit + ")";
    return out;
}

std::optional<std::string> input_text(const core::InputValue& value) {
    switch (value.tag()) {
        case core::InputValue::Tag::Str: return *value.str();
        case core::InputValue::Tag::Int: return std::to_string(*value.int_value());
        case core::InputValue::Tag::Float: return rt::float_repr(*value.float_value());
        case core::InputValue::Tag::Json: {
            const json::Value& j = *value.json();
            if (const bool* b = j.if_bool()) return std::string(*b ? "true" : "false");
            if (const std::string* s = j.if_string()) return *s;
            // JSON numbers, lists, objects and null have no text form here.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Writes x as the text a user could have typed for the swept input and puts it into a copy of the
// inputs. The cases are tried in order: a number inside a longer text, one element of a list or
// matrix, a whole number, then a plain number with its unit.
core::NamedInputs with_swept_value(const core::NamedInputs& inputs, const SweepInput& sweep, double x) {
    std::string t;
    if (sweep.text) {
        const std::string& whole = *sweep.text;
        // Both ends are clamped to the text, and the end to no less than the start, so substr
        // cannot throw. With "n = 12 items", the span 4 to 6 and x = 15.4, the result is "n = 15
        // items".
        const size_t start = std::min(sweep.span.first, whole.size());
        const size_t end = std::clamp(sweep.span.second, start, whole.size());
        t = whole.substr(0, start) + std::to_string(round_to_int(x)) + whole.substr(end);
    } else if (sweep.kind == SweepInput::Kind::Element) {
        std::vector<double> elements = sweep.elements;
        if (sweep.index < elements.size()) elements[sweep.index] = x;
        if (sweep.row_length) {
            // A row length of 0 is raised to 1, since the remainder below would otherwise divide
            // by zero.
            const size_t r = std::max<uint64_t>(*sweep.row_length, 1);
            for (size_t i = 0; i < elements.size(); ++i) {
                // A new row starts at each multiple of r: four elements with r = 2 give "1.5 2.5;
                // 3.5 4.5".
                if (i > 0) t += i % r == 0 ? "; " : " ";
                t += rt::float_repr(elements[i]);
            }
        } else {
            for (size_t i = 0; i < elements.size(); ++i) {
                if (i > 0) t += ", ";
                t += rt::float_repr(elements[i]);
            }
        }
    } else if (sweep.integer) {
        t = std::to_string(round_to_int(x));
    } else {
        t = rt::float_repr(x);
        // The unit as written goes back on, so that x is read in the same unit as the original
        // input and not in the default one.
        if (!sweep.written_unit.empty()) t += " " + sweep.written_unit;
    }
    return with_input_text(inputs, sweep.name, t);
}

// Keeps the order and the other entries. Each entry of that name is replaced by a text, whatever
// type it had before, and a name that is not present leaves the copy equal to the original.
core::NamedInputs with_input_text(const core::NamedInputs& inputs, std::string_view name, std::string_view text) {
    core::NamedInputs out;
    out.reserve(inputs.size());
    for (const auto& [n, v] : inputs) {
        if (n == name) {
            core::InputValue t;
            t.data = std::string(text);
            out.emplace_back(n, std::move(t));
        } else {
            out.emplace_back(n, v);
        }
    }
    return out;
}

// Reads a list of truth assignments such as "A=1, B=false" and records where each value stands,
// here 2 to 3 and 7 to 12 with the end excluded. Anything that does not fit refuses the whole
// text, so there is no partial result.
std::optional<std::vector<Assignment>> parse_assignments(std::string_view text) {
    if (text.empty() || text.size() > 400) return std::nullopt;
    std::vector<Assignment> out;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && (is_assign_space(text[i]) || text[i] == ',' || text[i] == ';')) ++i;
        if (i == n) {
            // A text made only of separators has no assignment and counts as a failure.
            if (out.empty()) return std::nullopt;
            return out;
        }
        if (!(is_ascii_letter(text[i]) || text[i] == '_')) return std::nullopt;
        const size_t name_start = i;
        while (i < n && is_name_char(text[i])) ++i;
        std::string name(text.substr(name_start, i - name_start));
        while (i < n && is_assign_space(text[i])) ++i;
        if (i == n || (text[i] != '=' && text[i] != ':')) return std::nullopt;
        ++i;
        while (i < n && is_assign_space(text[i])) ++i;
        const size_t value_start = i;
        while (i < n && (is_ascii_letter(text[i]) || is_ascii_digit(text[i]))) ++i;
        if (i == value_start) return std::nullopt;
        const std::string word = ascii_lower(text.substr(value_start, i - value_start));
        if (word != "true" && word != "false" && word != "t" && word != "f" && word != "1" && word != "0")
            return std::nullopt;
        for (const Assignment& a : out)
            if (a.name == name) return std::nullopt;
        // Six assignments are the most allowed; a seventh refuses the text rather than being
        // dropped.
        if (out.size() == 6) return std::nullopt;
        out.push_back(Assignment{std::move(name), value_start, i});
    }
}

std::vector<double> pick_evenly(const std::vector<double>& values, size_t n) {
    // n below 2 returns the full list as well, which also keeps n - 1 from being a zero divisor
    // below.
    if (values.size() <= n || n < 2) return values;
    std::vector<double> out;
    out.reserve(n);
    const size_t last = values.size() - 1;
    // The first and last values are kept and the rest are spread by integer division: 8 values
    // with n = 4 give the indices 0, 2, 4 and 7. As there are more values than n, no index
    // repeats.
    for (size_t i = 0; i < n; ++i) out.push_back(values[i * last / (n - 1)]);
    return out;
}

// Returns the indices of at most n candidates, in their own order, that could stand beside the
// reference: same length, same unit, both all whole or both not, and a similar name. The reference
// itself also matches if it is among the candidates.
std::vector<size_t> similar_lists(const std::vector<NumberListValue>& candidates, const NumberListValue& reference,
                                  size_t n) {
    const auto all_whole = [](const std::vector<double>& xs) {
        return std::all_of(xs.begin(), xs.end(), [](double x) { return std::trunc(x) == x; });
    };
    const std::string& ref_name = reference.first->name;
    const std::vector<uint32_t> ref_cps = code_points(ref_name);
    const bool ref_whole = all_whole(reference.second);
    std::vector<size_t> out;
    for (size_t k = 0; k < candidates.size() && out.size() < n; ++k) {
        const auto& [value, numbers] = candidates[k];
        if (numbers.size() != reference.second.size()) continue;
        if (value->unit != reference.first->unit) continue;
        if (all_whole(numbers) != ref_whole) continue;
        // Names under 3 bytes are too short for the three-character test below, so two such names,
        // "x" and "y" for instance, count as alike.
        bool alike = value->name == ref_name || (value->name.size() < 3 && ref_name.size() < 3);
        if (!alike) {
            const std::vector<uint32_t> cps = code_points(value->name);
            // m is the shorter length, which keeps both the forward and the backward index in
            // range. Comparing code points instead of bytes prevents a match on part of a
            // character.
            const size_t m = std::min(cps.size(), ref_cps.size());
            size_t head = 0;
            while (head < m && cps[head] == ref_cps[head]) ++head;
            size_t tail = 0;
            while (tail < m && cps[cps.size() - 1 - tail] == ref_cps[ref_cps.size() - 1 - tail]) ++tail;
            // Three shared characters at either end are enough: "speed_in" and "speed_out" share
            // the six of "speed_".
            alike = head > 2 || tail > 2;
        }
        if (alike) out.push_back(k);
    }
    return out;
}

// The boundary list holds the start of each character plus the end of the text, one entry more
// than there are characters.
size_t char_count(std::string_view text) { return chars::boundaries(text).size() - 1; }

std::string cut_text(std::string_view text, size_t n) {
    const std::vector<size_t> at = chars::boundaries(text);
    if (at.size() - 1 <= n) return std::string(text);
    // The three dots count towards n: "temperature" cut to 8 keeps five characters and gives
    // "tempe...". Cutting at a boundary offset keeps a multi-byte character whole.
    const size_t keep = n >= 3 ? n - 3 : 0;
    return std::string(text.substr(0, at[keep])) + "...";
}

std::string cut_text_left(std::string_view text, size_t n) {
    const std::vector<size_t> at = chars::boundaries(text);
    const size_t count = at.size() - 1;
    if (count <= n) return std::string(text);
    // Keeps the end of the text, with two dots counted in n: "temperature" cut to 6 gives
    // "..ture".
    const size_t keep = n >= 2 ? n - 2 : 0;
    return ".." + std::string(text.substr(at[count - keep]));
}

// Only the first character changes and the rest keeps its case, so "pH level" becomes "PH level".
std::string capitalize_first(std::string_view text) {
    if (text.empty()) return "";
    size_t len = 0;
    chars::decode(text, 0, len);
    return rt::str_upper(text.substr(0, len)) + std::string(text.substr(len));
}

// Lowers the first letter only when the first word is one capital followed by lowercase letters.
// "Speed of sound" becomes "speed of sound", while "DNA strand" and "X axis" stay as they are,
// since lowering an acronym or a symbol would change its meaning.
std::string lower_first(std::string_view text) {
    if (text.empty()) return "";
    size_t i = 0;
    size_t count = 0;
    size_t first_len = 0;
    bool shape = true;
    while (i < text.size()) {
        size_t len = 0;
        const uint32_t cp = chars::decode(text, i, len);
        if (text::is_white_space(cp)) break;
        if (count == 0) {
            first_len = len;
            shape = u_isupper(static_cast<UChar32>(cp));
        } else if (!u_islower(static_cast<UChar32>(cp))) {
            shape = false;
        }
        ++count;
        i += len;
    }
    if (count < 2 || !shape) return std::string(text);
    return rt::str_lower(text.substr(0, first_len)) + std::string(text.substr(first_len));
}

// Takes off the " (unit)" ending that series_label and sweep_axis_label add: "Speed (m/s)" gives
// "Speed". Any other closing bracketed part after a space goes too.
std::string strip_unit_suffix(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::string(text);
    const size_t at = text.rfind(" (");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at));
}

std::string sweep_axis_label(const SweepInput& sweep) {
    std::string out = cut_text(capitalize_first(sweep.label), 52);
    if (!sweep.unit.empty() && sweep.unit != "1") out += " (" + sweep.unit + ")";
    return out;
}

std::string sweep_symbol(const SweepInput& sweep) {
    if (sweep.text) return "the number in " + sweep.name;
    if (sweep.kind == SweepInput::Kind::Element) {
        if (sweep.row_length) {
            // Mirrors the row layout in with_swept_value, including the minimum of 1. Index 5 with
            // rows of 3 is row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3, shown as "[2,3]".
            const uint64_t r = std::max<uint64_t>(*sweep.row_length, 1);
            return sweep.name + "[" + std::to_string(sweep.index / r + 1) + "," + std::to_string(sweep.index % r + 1) +
                   "]";
        }
        return sweep.name + "[" + std::to_string(sweep.index + 1) + "]";
    }
    return sweep.name;
}

namespace {
// Must equal the x written in append_subtitle's markup, or the width used for fitting no longer
// matches the space to the right margin.
constexpr double kSubtitleLeft = 96;
constexpr double kSubtitleWidth = kFrameWidth - kFrameMargin - kSubtitleLeft;
}  // namespace

bool subtitle_fits(std::string_view text) { return text_width(text, TextFace::Mono, kSubtitleSize) <= kSubtitleWidth; }

void append_subtitle(std::string& body, std::string_view text) {
    if (text.empty()) return;
    body += "<text class=\"qzp-mt\" x=\"96\" y=\"20\">";
    // The text is fitted before it is escaped, because an escape such as "&amp;" is several
    // characters long but is drawn as one.
    body += xml_escape(fit_text(text, TextFace::Mono, kSubtitleSize, kSubtitleWidth));
    body += "</text>";
}

std::string plain_number(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    char buf[400];  // the longest fixed form of a double has 2 + 308 + 17 characters
    // Without a precision, to_chars writes the fewest digits that read back to the same double,
    // and the fixed format rules out an exponent: 1e21 comes out as a 1 and 21 zeros.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (ec != std::errc()) return rt::float_repr(x);
    return std::string(buf, end);
}

std::string fixed(double x, int digits) {
    char buf[512];
    // snprintf returns the full length needed even when the buffer is too small. 1e308 with 300
    // digits needs 309 + 1 + 300 = 610 characters, so it is written again into a string of that
    // size, with one extra byte for the terminator that is then dropped.
    const int n = std::snprintf(buf, sizeof buf, "%.*f", digits, x);
    if (n < 0) return "nan";
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", digits, x);
    big.resize(static_cast<size_t>(n));
    return big;
}

}  // namespace qz::figures
