/*
 * Checks a user's value against the declaration of an input and turns it into a CoercedInput, or
 * into a refusal. coerce_input picks the reader by the declared type name. Scalars are read
 * directly, while list shapes are first cut into items, from text or from JSON, and their numbers
 * then go through item_number, which refuses what is not finite. A refusal is either a message or
 * a TypeMismatch without text, given when the value lacks the list shape; mismatch_message words
 * such a case from the same declaration and value.
 */
#include "core/coerce.h"

#include "text/utf8.h"
#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/floatparse.h"
#include "runtime/num.h"
#include "runtime/re.h"
#include "runtime/strmethods.h"
#include "text/count.h"
#include "text/join.h"
#include "text/replace.h"

namespace qz::core {
namespace {

// How much of a user's value a message repeats.
constexpr size_t kEchoChars = 200;

// --- raw values --------------------------------------------------------------

const json::Value* as_json(const InputValue& v) { return v.json(); }
// Like the accessor above, this gives null when the value holds another kind, so callers try the
// kinds one after another in an if chain.
const std::string* as_text(const InputValue& v) { return v.str(); }
const int64_t* as_int(const InputValue& v) { return v.int_value(); }
const double* as_float(const InputValue& v) { return v.float_value(); }

InputValue text_item(std::string s) { return InputValue{std::move(s)}; }
InputValue int_item(int64_t i) { return InputValue{i}; }
InputValue float_item(double d) { return InputValue{d}; }
InputValue json_item(json::Value j) { return InputValue{std::move(j)}; }

// The text of a Str value or of a JSON string, or null.
const std::string* text_of(const InputValue& v) {
    // Unlike as_text, this also looks inside a JSON string, so a number written as "3" in a nested
    // JSON row is read the same way as plain text.
    if (const std::string* s = as_text(v)) return s;
    if (const json::Value* j = as_json(v)) return j->if_string();
    return nullptr;
}

// --- UTF-8 -------------------------------------------------------------------

constexpr std::string_view kUnicodeMinus = "\u2212";

using text::replace_all;

// Works byte by byte, which leaves UTF-8 intact as long as `chars` is ASCII: the bytes of a longer
// character are all 0x80 or above and cannot match.
std::string remove_chars(std::string_view s, std::string_view chars) {
    std::string out;
    for (char c : s)
        if (chars.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

using text::join;

std::string msg(std::string_view symbol, std::string_view rest) {
    std::string out(symbol);
    out.append(": ");
    out.append(rest);
    return out;
}

std::optional<int64_t> read_i64(std::string_view s) {
    // std::from_chars accepts a leading "-" but no "+", so the plus is dropped first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12x" gives nothing, and so does a number outside the
    // int64 range.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// A refusal with the message "{symbol}: {rest}".
qz::Failure<std::string> refuse(std::string_view symbol, std::string_view rest) { return {msg(symbol, rest)}; }

// A list entry's text read as a float: the Unicode minus read as "-", commas
// dropped, then float()'s syntax (so inf and nan read too); nothing when
// float() refuses it.
std::optional<double> text_number(std::string_view s) {
    // The minus is replaced first because float syntax knows the ASCII sign. Dropping commas lets
    // "1,234.5" read as 1234.5; in list text the commas have already split the pieces, so there it
    // matters for JSON strings.
    return rt::parse_float_text(remove_chars(replace_all(s, kUnicodeMinus, "-"), ","));
}

// --- length limits -----------------------------------------------------------

std::optional<std::string> check_length(const InputSpec& decl, uint64_t count) {
    // Both limits are optional and inclusive. The caller decides what is counted: characters for a
    // text, numbers for a vector, edges for an edge list.
    if (decl.min_length && count < *decl.min_length)
        return msg(decl.symbol, "needs at least " + text::entries(*decl.min_length) + ", got " + std::to_string(count));
    if (decl.max_length && count > *decl.max_length)
        return msg(decl.symbol, "allows at most " + text::entries(*decl.max_length) + ", got " + std::to_string(count));
    return std::nullopt;
}

// A number's text for a message saying it is not finite: as written, or "the
// value" for a NaN that has none.
std::string non_finite_text(const InputValue& value) {
    // convert_json_list stores a JSON number beyond the double range as a NaN with its written
    // form, so that number is quoted as the user wrote it and does not end up here.
    if (const double* d = as_float(value); d && std::isnan(*d) && value.written.empty()) return "the value";
    return raw_input_text(value);
}

json::Expected<double> not_finite(const InputValue& value, std::string_view symbol) {
    return json::Expected<double>::failure(msg(symbol, non_finite_text(value) + " is not a finite number"));
}

// True when the value reads as a number that is not finite: a non-finite
// Float, a JSON number beyond the double range, or a text such as inf, nan or
// 1e999.
bool reads_non_finite(const InputValue& value) {
    if (const double* d = as_float(value)) return !std::isfinite(*d);
    if (const std::string* s = text_of(value)) {
        std::optional<double> x = text_number(*s);
        // A text that reads as no number at all gives false: it is not a number, rather than a
        // number that is not finite. Callers report the two differently.
        return x && !std::isfinite(*x);
    }
    if (const json::Value* j = as_json(value); j && j->is_number()) {
        std::optional<double> x = j->as_double();
        // A JSON number that yields no double counts as not finite, just like one that yields
        // infinity.
        return !x || !std::isfinite(*x);
    }
    return false;
}

// --- scalar types --------------------------------------------------------------

CoerceResult coerce_text(const InputSpec& decl, const InputValue& value) {
    // Numbers and JSON values are refused, not turned into text.
    const std::string* s = as_text(value);
    if (!s) return refuse(decl.symbol, "expected text, got " + utf8::echo_text(plain_input_text(value), kEchoChars));
    // Length is taken with utf8_length because size() would count bytes, and a character outside
    // ASCII has several.
    if (auto m = check_length(decl, rt::utf8_length(*s))) return qz::Failure{std::move(*m)};
    return CoercedInput{CoercedInput::Text{*s}};
}

CoerceResult coerce_choice(const InputSpec& decl, const InputValue& value) {
    // Case and outer white space are ignored, and the plain text is compared, so an integer 2 can
    // pick a choice written "2".
    std::string given = rt::str_lower(rt::trim_unicode_space(plain_input_text(value)));
    auto chosen = std::find_if(decl.choices.begin(), decl.choices.end(),
                               [&](const std::string& choice) { return rt::str_lower(choice) == given; });
    // The result carries the declared spelling, not the user's, so later code can compare it with
    // the choices exactly. If two choices differ only in case, the first one wins.
    if (chosen != decl.choices.end()) return CoercedInput{CoercedInput::Text{*chosen}};
    return refuse(decl.symbol, "one of " + join(decl.choices, ", ") + "; got " + raw_input_text(value));
}

// An optional sign (ASCII or the minus sign), a digit, then digits, "," and "_".
bool looks_like_integer(std::string_view t) {
    if (t.starts_with(kUnicodeMinus)) t.remove_prefix(kUnicodeMinus.size());
    else if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    // The first character after the sign must be a digit, so "-" and ",5" fail while "1,000" and
    // "1_000" pass. The form alone is tested here; the range is left to read_i64.
    if (t.empty() || !(t[0] >= '0' && t[0] <= '9')) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '_')) return false;
    return true;
}

// Tries the exact readings first: a stored integer, a JSON number that fits int64, then a text of
// digits. What remains goes through a double, which lets "1e3" or "5.0" count as whole numbers.
// The order matters because a double would round a long integer: 9007199254740993 would become
// 9007199254740992.
CoerceResult coerce_integer(const InputSpec& decl, const InputValue& value) {
    const json::Value* j = as_json(value);
    // Caught first so that the message asks for a whole number; item_number would also refuse a
    // boolean, but in other words.
    if (j && j->is_bool()) return refuse(decl.symbol, std::string("expected a whole number, got ") + (j->as_bool() ? "True" : "False"));
    auto not_exact = [&] { return refuse(decl.symbol, "expected a whole number written exactly, got " + raw_input_text(value)); };
    std::optional<int64_t> n;
    if (const int64_t* i = as_int(value)) {
        n = *i;
    } else if (j && j->is_number() && j->as_int64()) {
        n = *j->as_int64();
    } else if (const std::string* s = as_text(value); s && looks_like_integer(rt::trim_unicode_space(*s))) {
        std::string digits = remove_chars(replace_all(rt::trim_unicode_space(*s), kUnicodeMinus, "-"), ",_");
        n = read_i64(digits);
        // A text of digits that overflows int64 is refused at once. Falling through to the double
        // would give a rounded number instead.
        if (!n) return not_exact();
    } else {
        json::Expected<double> x = item_number(value, decl.symbol);
        if (!x) return qz::Failure{std::move(x).error()};
        double d = *x;
        // The limit is 2^53. Past it, neighbouring whole numbers share one double, so the value
        // may not be the one written. The limit also keeps the cast below within the int64 range,
        // and item_number has already ruled out NaN and infinity.
        if (d != std::trunc(d) || std::fabs(d) > 9007199254740992.0) return not_exact();
        n = static_cast<int64_t>(d);
    }
    // The bounds are inclusive and compared as doubles. A message repeats the bound as its
    // declaration writes it, but shows the user's value to six significant digits.
    double as_double = static_cast<double>(*n);
    if (decl.min && as_double < decl.min->value)
        return refuse(decl.symbol, "must be at least " + decl.min->text + ", got " + rt::format_sig_digits(as_double, 6));
    if (decl.max && as_double > decl.max->value)
        return refuse(decl.symbol, "must be at most " + decl.max->text + ", got " + rt::format_sig_digits(as_double, 6));
    return CoercedInput{CoercedInput::Integer{*n}};
}

CoerceResult coerce_boolean(const InputSpec& decl, const InputValue& value) {
    if (const json::Value* j = as_json(value); j && j->is_bool()) return CoercedInput{CoercedInput::Boolean{j->as_bool()}};
    // Going through the plain text lets the integers 1 and 0 count as true and false as well as
    // the words.
    std::string t = rt::str_lower(rt::trim_unicode_space(plain_input_text(value)));
    if (t == "1" || t == "true" || t == "yes") return CoercedInput{CoercedInput::Boolean{true}};
    if (t == "0" || t == "false" || t == "no") return CoercedInput{CoercedInput::Boolean{false}};
    return refuse(decl.symbol, "expected true or false, got " + raw_input_text(value));
}

// --- list-shaped types ---------------------------------------------------------

std::vector<InputValue> text_items(std::string_view text) {
    std::vector<InputValue> items;
    for (std::string& piece : split_list_text(text)) items.push_back(text_item(std::move(piece)));
    return items;
}

CoerceResult coerce_vector(const InputSpec& decl, const InputValue& value) {
    std::vector<InputValue> items;
    if (const std::string* s = as_text(value)) {
        // Text is split by split_list_text; a JSON array gives its entries and a JSON object its
        // keys. A value of another shape, such as a lone number, is a TypeMismatch.
        items = text_items(*s);
    } else if (auto list = convert_json_list(value)) {
        items = std::move(*list);
    } else {
        return qz::Failure{TypeMismatch{}};
    }
    std::vector<double> numbers;
    numbers.reserve(items.size());
    for (const InputValue& item : items) {
        json::Expected<double> x = item_number(item, decl.symbol);
        if (!x) return qz::Failure{std::move(x).error()};
        numbers.push_back(*x);
    }
    // entries_not_kept is added so that the limits and the message count the whole list, not just
    // the entries held here. An entry that cannot be read is reported before a wrong length.
    if (auto m = check_length(decl, numbers.size() + value.entries_not_kept)) return qz::Failure{std::move(*m)};
    return CoercedInput{CoercedInput::Vector{std::move(numbers)}};
}

// Row texts of a matrix written as text: nested brackets or rows separated by
// semicolons.
std::vector<std::string> matrix_row_texts(std::string_view text) {
    std::vector<std::string> rows;
    auto is_blank = [](std::string_view r) { return rt::trim_unicode_space(r).empty(); };
    // For "[[1,2],[3,4]]" the outer brackets are cut off first, leaving "1,2],[3,4". The loop then
    // finds the "]" at index 3, a comma at 4 and a "[" at 5, stores "1,2" and starts the next row
    // at index 6. The text after the last boundary, "3,4", is added when the loop ends.
    if (text.starts_with("[[")) {
        size_t b = text.find_first_not_of("[]");
        // A text of brackets alone, such as "[[]]", gives no rows, which coerce_matrix then
        // refuses as not rectangular.
        if (b == std::string_view::npos) return rows;
        size_t e = text.find_last_not_of("[]");
        text = text.substr(b, e - b + 1);
        // A "]" followed by optional white space, an optional "," and optional
        // white space, then "[", ends a row; those characters belong to no row.
        auto skip_space = [&](size_t i) {
            while (i < text.size()) {
                // Decoding moves the copy k; i follows only when the character is white space, so
                // the result is the index of the first character that is not.
                size_t k = i;
                if (!rt::is_unicode_space(next_code_point(text, k))) break;
                i = k;
            }
            return i;
        };
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ']') continue;
            size_t k = skip_space(i + 1);
            if (k < text.size() && text[k] == ',') k = skip_space(k + 1);
            if (k < text.size() && text[k] == '[') {
                rows.emplace_back(text.substr(start, i - start));
                start = k + 1;
                // Resumes at the "[" just used, and the loop's increment steps past it. A "]" with
                // no "[" after it does not end a row.
                i = k;
            }
        }
        rows.emplace_back(text.substr(start));
    } else {
        size_t start = 0;
        for (size_t semi; (semi = text.find(';', start)) != std::string_view::npos; start = semi + 1)
            rows.emplace_back(text.substr(start, semi - start));
        rows.emplace_back(text.substr(start));
    }
    // Without this, the semicolon that closes "1 2; 3 4;" would leave an empty third row and the
    // matrix would be refused for unequal rows.
    std::erase_if(rows, is_blank);
    return rows;
}

CoerceResult coerce_matrix(const InputSpec& decl, const InputValue& value) {
    std::vector<std::vector<InputValue>> rows;
    if (const std::string* s = as_text(value)) {
        // The trim comes first because matrix_row_texts recognises the bracket form by the very
        // first characters.
        for (const std::string& row : matrix_row_texts(rt::trim_unicode_space(*s))) rows.push_back(text_items(row));
    } else {
        auto list = convert_json_list(value);
        if (!list) return qz::Failure{TypeMismatch{}};
        for (const InputValue& row : *list) {
            // A row given as a string is opened into its characters, so ["12", "34"] reads as the
            // rows 1, 2 and 3, 4. A row that is a bare number has no items, which makes the whole
            // value a TypeMismatch.
            auto items = element_items(row);
            if (!items) return qz::Failure{TypeMismatch{}};
            rows.push_back(std::move(*items));
        }
    }
    std::vector<std::vector<double>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<double> numbers;
        numbers.reserve(row.size());
        for (const InputValue& item : row) {
            json::Expected<double> x = item_number(item, decl.symbol);
            if (!x) return qz::Failure{std::move(x).error()};
            numbers.push_back(*x);
        }
        out.push_back(std::move(numbers));
    }
    // An empty matrix or an empty first row is refused as well. The loop reads out[0] only when
    // there is at least one row.
    bool rectangular = !out.empty() && !out[0].empty();
    for (const auto& row : out) rectangular = rectangular && row.size() == out[0].size();
    if (!rectangular) return refuse(decl.symbol, "expected a rectangular matrix (rows of equal length)");
    return CoercedInput{CoercedInput::Matrix{std::move(out)}};
}

// An edge ends at a semicolon or comma, so neither can be part of a node name in edge text.
constexpr std::string_view kEdgeSeparator = R"([;,]\s*)";
// Node names in this form hold no white space, hyphen or en dash. The weight is optional: "A-B 4"
// gives the groups A, B and 4, and "A - B" gives two.
constexpr std::string_view kDashEdge =
    R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
// Here a name is any run without white space, so a name with a hyphen can be written: "x-1 y"
// joins x-1 and y.
constexpr std::string_view kSpaceEdge = R"(\s*(\S+)\s+(\S+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
// Either form with any third word, to tell a weight that is not a finite
// number (A-B inf, A B nan) from a node name.
constexpr std::string_view kDashEdgeAnyWeight = R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)\s+(\S+)\s*)";
constexpr std::string_view kSpaceEdgeAnyWeight = R"(\s*(\S+)\s+(\S+)\s+(\S+)\s*)";

// The groups of a full match of the piece against the pattern that took part,
// or none when it does not match.
rt::Result<std::optional<std::vector<InputValue>>> edge_groups(const rt::Value& pattern, const rt::Value& piece) {
    // There are two ways to come back without groups: a failed result means the expression engine
    // reported an error, an empty optional that the piece has another form.
    QZ_TRY(rt::Value m, rt::re_search(pattern, rt::ReMode::FullMatch, piece, 0, std::nullopt));
    if (m.is_none()) return std::optional<std::vector<InputValue>>();
    QZ_TRY(rt::Value groups, rt::call_match_method(m, "groups", {}));
    std::vector<InputValue> items;
    // The weight group is not a string when it took no part in the match, so an edge without a
    // weight yields two items and one with a weight three.
    for (const rt::Value& g : groups.as_tuple().items)
        if (g.is(rt::Kind::Str)) items.push_back(text_item(std::string(g.as_str())));
    return std::optional<std::vector<InputValue>>(std::move(items));
}

// Edges written as text ("A-B 4, B-C 2" or "A B; B C"): each edge's items,
// or the message of the first piece that reads as no edge.
json::Expected<std::vector<std::vector<InputValue>>> read_edge_text(std::string_view text, std::string_view symbol) {
    using Out = json::Expected<std::vector<std::vector<InputValue>>>;
    // Errors of the expression engine are passed on as their bare message, without the input's
    // symbol in front.
    auto fail = [](const rt::PyError& e) { return Out::failure(e.message); };
    auto sep = rt::re_compile(kEdgeSeparator);
    if (!sep) return fail(sep.error());
    auto dash = rt::re_compile(kDashEdge);
    if (!dash) return fail(dash.error());
    auto space = rt::re_compile(kSpaceEdge);
    if (!space) return fail(space.error());
    auto dash_any = rt::re_compile(kDashEdgeAnyWeight);
    if (!dash_any) return fail(dash_any.error());
    auto space_any = rt::re_compile(kSpaceEdgeAnyWeight);
    if (!space_any) return fail(space_any.error());
    auto pieces = rt::re_pattern_split(*sep, rt::new_str(rt::trim_unicode_space(text)), 0);
    if (!pieces) return fail(pieces.error());
    std::vector<std::vector<InputValue>> edges;
    for (const rt::Value& piece : pieces->as_list().items) {
        if (!piece.is(rt::Kind::Str)) continue;
        std::string_view trimmed = rt::trim_unicode_space(piece.as_str());
        // Skips what a trailing or doubled separator leaves behind, as in "A-B, B-C,".
        if (trimmed.empty()) continue;
        // The dash form must be tried first: the space form also matches "A-B 4", but as an edge
        // from "A-B" to "4".
        auto found = edge_groups(*dash, piece);
        if (!found) return fail(found.error());
        if (!*found) {
            // A third word that reads as inf, nan or an overflowing number is
            // a weight that is not finite, not a node named so.
            for (const rt::Value* any : {&*dash_any, &*space_any}) {
                auto weighted = edge_groups(*any, piece);
                if (!weighted) return fail(weighted.error());
                // For "A-B inf" the dash form fails, as its weight takes digits, and the space
                // form would accept an edge from "A-B" to "inf". The looser pattern finds inf as
                // the third word, so the piece is refused before that can happen.
                if (*weighted && (*weighted)->size() == 3 && reads_non_finite((**weighted)[2]))
                    return Out::failure(msg(symbol, "the weight " + raw_input_text((**weighted)[2]) + " is not a finite number"));
            }
            found = edge_groups(*space, piece);
            if (!found) return fail(found.error());
        }
        if (!*found)
            return Out::failure(msg(symbol, "cannot read the edge " + utf8::echo_text(rt::str_repr(trimmed), kEchoChars) + "; write 'A-B 4' or 'A B 4'"));
        edges.push_back(std::move(**found));
    }
    return edges;
}

CoerceResult coerce_edges(const InputSpec& decl, const InputValue& value) {
    std::vector<std::vector<InputValue>> raw;
    if (const std::string* s = as_text(value)) {
        auto read = read_edge_text(*s, decl.symbol);
        if (!read) return qz::Failure{std::move(read).error()};
        raw = std::move(*read);
    } else {
        auto list = convert_json_list(value);
        if (!list) return qz::Failure{TypeMismatch{}};
        for (const InputValue& element : *list) {
            auto items = element_items(element);
            // An edge may itself be a JSON array or a string, and the string is opened into
            // characters, so "AB" is the edge from A to B.
            if (!items) return qz::Failure{TypeMismatch{}};
            raw.push_back(std::move(*items));
        }
    }
    std::vector<Edge> edges;
    edges.reserve(raw.size());
    for (const auto& items : raw) {
        // Edge text yields two or three items by its patterns; this test is for JSON, where an
        // element can have any length.
        if (items.size() < 2 || items.size() > 3)
            return refuse(decl.symbol, "each edge is (u, v) or (u, v, weight); got " + items_text(items));
        Edge e;
        // Names are compared as text later on, so a numeric node 1 becomes "1", and outer spaces
        // are dropped to keep " A" and "A" the same node.
        e.from = std::string(rt::trim_unicode_space(plain_input_text(items[0])));
        e.to = std::string(rt::trim_unicode_space(plain_input_text(items[1])));
        if (e.from.empty() || e.to.empty())
            return refuse(decl.symbol, "an edge needs two node names; got " + items_text(items));
        if (items.size() == 3) {
            // Tested ahead of item_number so that the message says it is the weight that is not
            // finite.
            if (reads_non_finite(items[2]))
                return refuse(decl.symbol, "the weight " + non_finite_text(items[2]) + " is not a finite number");
            json::Expected<double> w = item_number(items[2], decl.symbol);
            if (!w) return qz::Failure{std::move(w).error()};
            e.weight = *w;
        }
        edges.push_back(std::move(e));
    }
    for (const Edge& e : edges) {
        // Each edge is compared with the first, which is enough to show that all agree. With no
        // edges the loop does not run, so front() is not called on an empty vector.
        if (e.weight.has_value() != edges.front().weight.has_value())
            return refuse(decl.symbol, "give a weight for every edge or for none");
    }
    if (auto m = check_length(decl, edges.size())) return qz::Failure{std::move(*m)};
    return CoercedInput{CoercedInput::Edges{std::move(edges)}};
}

}  // namespace

// Decodes the character at i, which must be below the size, and moves i past it. The first byte
// gives the length: for C3 A9, 0x03 shifted by six bits is 192, plus 0x29 makes 233, "é". A stray
// byte, or a character cut off by the end of the text, counts as one byte, so i moves on by at
// least one and never passes the end. The following bytes are not checked.
uint32_t next_code_point(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = 1;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

std::string mismatch_message(const InputSpec& decl, const InputValue& value) {
    // The type may be right and the number merely not finite, so this case gets its own words
    // instead of "expected a vector".
    if (const double* d = as_float(value); d && !std::isfinite(*d))
        return msg(decl.symbol, non_finite_text(value) + " is not a finite number");
    std::string what;
    if (decl.type == "edges") {
        what = "an edge list";
    } else {
        const bool vowel = !decl.type.empty() && std::string_view("aeiouAEIOU").find(decl.type[0]) != std::string_view::npos;
        what = (vowel ? "an " : "a ") + decl.type;
    }
    return msg(decl.symbol, "expected " + what + ", got " + raw_input_text(value));
}

// Type names must match exactly, in lower case. An unlisted name is refused with a message of its
// own, not as a TypeMismatch.
CoerceResult coerce_input(const InputSpec& decl, const InputValue& value) {
    const std::string& type = decl.type;
    if (type == "text") return coerce_text(decl, value);
    if (type == "choice") return coerce_choice(decl, value);
    if (type == "integer") return coerce_integer(decl, value);
    if (type == "boolean") return coerce_boolean(decl, value);
    if (type == "vector") return coerce_vector(decl, value);
    if (type == "matrix") return coerce_matrix(decl, value);
    if (type == "edges") return coerce_edges(decl, value);
    return refuse(decl.symbol, "unknown input type " + rt::str_repr(type));
}

// Writes JSON in Python's literal style, with None, True and quoted strings, and calls itself for
// nested arrays and objects.
std::string json_literal_text(const json::Value& value) {
    switch (value.type()) {
        case json::Type::Null: return "None";
        case json::Type::Bool: return value.as_bool() ? "True" : "False";
        case json::Type::Number: {
            // The integer reading comes first so that 3 is shown as 3, without a decimal point. A
            // number with no finite double keeps the text it was written with.
            if (auto i = value.as_int64()) return std::to_string(*i);
            auto d = value.as_double();
            if (!d || !std::isfinite(*d)) return value.number_text();
            return rt::float_repr(*d);
        }
        case json::Type::String: return rt::str_repr(value.str());
        case json::Type::Array: {
            std::vector<std::string> parts;
            for (const json::Value& item : value.items()) parts.push_back(json_literal_text(item));
            return "[" + join(parts, ", ") + "]";
        }
        case json::Type::Object: {
            std::vector<std::string> parts;
            for (const auto& [k, v] : value.members()) parts.push_back(rt::str_repr(k) + ": " + json_literal_text(v));
            return "{" + join(parts, ", ") + "}";
        }
    }
    return "None";
}

// The value as bare text, for comparing and for node names: strings are not quoted and nothing is
// shortened. A float's written form is preferred to its computed one, so the user's own spelling
// comes back. The last line relies on a value that is no string, integer or float being JSON.
std::string plain_input_text(const InputValue& value) {
    if (const std::string* s = as_text(value)) return *s;
    if (const int64_t* i = as_int(value)) return std::to_string(*i);
    if (!value.written.empty()) return value.written;
    if (const double* d = as_float(value)) return rt::float_repr(*d);
    return json_literal_text(*as_json(value));
}

// The counterpart for messages: strings are quoted, and texts of unbounded length are cut by
// echo_text. Numbers printed from an integer or a double are short enough to go in whole.
std::string raw_input_text(const InputValue& value) {
    if (const std::string* s = as_text(value)) return utf8::echo_text(rt::str_repr(*s), kEchoChars);
    if (const int64_t* i = as_int(value)) return std::to_string(*i);
    if (!value.written.empty()) return utf8::echo_text(value.written, kEchoChars);
    if (const double* d = as_float(value)) return rt::float_repr(*d);
    return utf8::echo_text(json_literal_text(*as_json(value)), kEchoChars);
}

// The shared reader for one number, whatever kind holds it. A result without an error is finite,
// so callers need no check of their own.
json::Expected<double> item_number(const InputValue& value, std::string_view symbol) {
    using Out = json::Expected<double>;
    auto not_a_number = [&] { return Out::failure(msg(symbol, raw_input_text(value) + " is not a number")); };
    double x = 0;
    if (const std::string* s = text_of(value)) {
        auto parsed = text_number(*s);
        if (!parsed) return not_a_number();
        x = *parsed;
    } else if (const int64_t* i = as_int(value)) {
        x = static_cast<double>(*i);
    } else if (const double* d = as_float(value)) {
        x = *d;
    } else {
        const json::Value& j = *as_json(value);
        // A boolean is refused explicitly instead of counting as 1 or 0.
        if (j.is_bool()) return Out::failure(msg(symbol, std::string("expected a number, got ") + (j.as_bool() ? "True" : "False")));
        if (!j.is_number()) return not_a_number();
        auto read = j.as_double();
        if (!read || !std::isfinite(*read)) return not_finite(value, symbol);
        x = *read;
    }
    // Catches what the branches above let through: texts such as "inf" or "1e999", and stored
    // floats that are not finite.
    if (!std::isfinite(x)) return not_finite(value, symbol);
    return x;
}

// Opens one level of a JSON array or object into items; any other value gives nothing, which the
// callers turn into a TypeMismatch.
std::optional<std::vector<InputValue>> convert_json_list(const InputValue& value) {
    const json::Value* j = as_json(value);
    if (!j) return std::nullopt;
    std::vector<InputValue> items;
    if (const json::Array* arr = j->if_array()) {
        items.reserve(arr->size());
        for (const json::Value& e : *arr) {
            if (e.is_number()) {
                if (auto i = e.as_int64()) {
                    items.push_back(int_item(*i));
                } else {
                    auto d = e.as_double();
                    // A number too large for a double is not refused yet, since no symbol is known
                    // here for the message. It travels as NaN along with its text, and item_number
                    // later refuses it, quoting for example 1e999.
                    InputValue item = float_item(d && std::isfinite(*d) ? *d : std::nan(""));
                    if (!d || !std::isfinite(*d)) item.written = e.number_text();
                    items.push_back(std::move(item));
                }
            } else if (const std::string* s = e.if_string()) {
                items.push_back(text_item(*s));
            } else {
                // Nested arrays and objects stay JSON, so element_items can open them as matrix
                // rows or edges. Booleans and nulls also pass as they are, for item_number to
                // judge.
                items.push_back(json_item(e));
            }
        }
        return items;
    }
    if (const json::Object* obj = j->if_object()) {
        // An object counts as the list of its keys, as when Python iterates over a dict; the
        // member values are not used.
        for (const auto& member : *obj) items.push_back(text_item(member.first));
        return items;
    }
    return std::nullopt;
}

std::optional<std::vector<InputValue>> element_items(const InputValue& value) {
    if (const std::string* s = text_of(value)) {
        std::vector<InputValue> items;
        for (size_t i = 0; i < s->size();) {
            // Cuts at whole characters, not bytes, so a name such as "é" stays in one item.
            size_t b = i;
            next_code_point(*s, i);
            items.push_back(text_item(s->substr(b, i - b)));
        }
        return items;
    }
    return convert_json_list(value);
}

std::vector<std::string> split_list_text(std::string_view text) {
    text = rt::trim_unicode_space(text);
    // Removes one pair of brackets, and only when both ends have one; "[1, 2" keeps its bracket,
    // and the piece "[1" then fails as a number.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::vector<std::string> pieces;
    std::string current;
    for (size_t i = 0; i < text.size();) {
        size_t b = i;
        uint32_t cp = next_code_point(text, i);
        if (cp == ',' || cp == ';' || rt::is_unicode_space(cp)) {
            // Empty pieces are not stored, so the comma and the space in "1, 2" count as one
            // separator, and "1,,2" gives two pieces. The clear that follows brings the moved-from
            // string back to a known state.
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else {
            current.append(text.substr(b, i - b));
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

std::string items_text(const std::vector<InputValue>& items) {
    std::vector<std::string> parts;
    for (const InputValue& item : items) parts.push_back(raw_input_text(item));
    // The joined list is shortened again: each item is limited on its own, but their number is
    // not.
    return utf8::echo_text("[" + join(parts, ", ") + "]", kEchoChars);
}

}  // namespace qz::core
