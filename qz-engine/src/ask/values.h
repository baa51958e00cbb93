// Numbers, lists and units in question text: the unit written after a
// number, bracketed number lists read into JSON arrays, and the comparisons
// of such values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ask/tokens.h"
#include "core/units.h"
#include "json/json.h"

namespace qz::ask {

// A unit read after a number: its text as written (the token texts joined
// without separators), how many tokens it takes (1 to 7), the parsed unit.
struct UnitReading {
    std::string text;
    size_t count = 0;
    core::Unit unit;
};

// The longest run of at most 7 tokens after the Number at `at` that the unit
// parser accepts. The first unit token may follow a space and is a Word, "%"
// or "°"; later ones follow without a space and are Words, Numbers or one of
// "/^*()°%-"; a text ending in "(", "*", "-", "/" or "^" is not tried.
std::optional<UnitReading> read_unit_after(const Tokens& tokens, size_t count, size_t at);

// The unit a word names ("litres", "metre", "feet"; a final "s" is dropped
// first), or nothing.
std::optional<core::Unit> unit_word(std::string_view lower);

// A list text read into a JSON array: "(...)" reads as "[...]"; JSON first,
// then the lenient syntax (numbers such as "+3", ".5", "2.", trailing
// commas). At most three levels and 2000 elements per level; every element a
// number or a list. Anything else gives nothing, and so does a list holding
// a number beyond the double range (1e400 is never read as an infinity), a
// non-zero number below it (5e-400 is never read as 0) or a number with more
// digits than a double keeps (see reads_whole).
std::optional<json::Value> parse_number_list(std::string_view text);

// The note on the first element of a list text that is a number the
// tokenizer cannot read whole, or nothing: "the number '2k' is not read",
// "the number '30.000000000000000000001' has more digits than this program
// computes with (about 16 significant digits)", "the number '5e-400' is too
// small to read", "the number '1e400' is too large to read" (see
// unread_number_note). Elements are the texts between brackets and commas
// outside quotes; an element that is not one number ("x", "1 2", "\"A1\"")
// is named by no note.
std::optional<std::string> list_number_note(std::string_view text);

// Equal numbers (finite, within relative `tolerance`; 0 for the same
// number) or equal lists of them; any other pair, texts included, is unequal.
bool json_values_equal(const json::Value& a, const json::Value& b, double tolerance = 1e-9);

// Both finite and |a - b| <= t * max(|a|, |b|, 1e-300).
bool numbers_close(double a, double b, double t);

bool is_dimensionless(const core::Unit& u);

// A Word that looks like a symbol or a unit: not a stop word, and shorter
// than three characters or with an upper-case letter after its first
// character (kg, m, Lq, EOQ, iPhone).
bool is_symbol_word(const Token& t);

// A Word written as a name: a capital first and no capital after it, and
// no stop word ("North", "Leeds", "Hall").
bool is_name_word(const Token& t);

std::string remove_whitespace(std::string_view text);

// How many levels of lists a value nests: 0 for no list, 1 for "[1, 2]", 2
// for "[[1, 2], [3, 4]]" (read down the first elements; an empty list ends
// the count).
int list_depth(const json::Value& v);

}  // namespace qz::ask
