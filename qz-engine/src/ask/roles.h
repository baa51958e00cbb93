// The role each number of a question plays. Most numbers are stated values;
// some are part of a name or a date, some state a range or a bound rather
// than one value, and some are cells of a table's rows. Read once per
// question, before any capability binds it; the binding places only stated
// values as values, the ends of a range only in the two inputs that take a
// range's ends, a bound only in an input that is itself a limit (a
// capacity, a target, a deadline), and the cells of a table nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ask/tokens.h"

namespace qz::ask {

enum class NumberRole : uint8_t {
    value,  // a stated value (every token that is no number is a value too)
    name,   // part of a name, a code or a date: "0/1", "24/7", "0-1", "X-200",
            // "020 7946 0321", "12/25/2024", "in 2024"
    range,  // an end of a range: "3-4", "10–12", "from 20 to 30", "between 200 and 800"
    bound,  // a bound: "<= 5", "at most 12", "no more than 10%", "up to 4", "does not exceed 0.1"
    cell,   // a cell of a row of a table: "Demand:  40   0   75   30", "Car A: 18, 24, 4; Car B: 15, 19, 5"
    per_many,  // a value per several units: the 120 of "$120 per 100 units" (the 100 is a name)
    share,     // a share of another number and that number: "½ of 30 kg", "0.25 of the 1,600 units"
};

// A range, a bound or a row of a table as the question writes it.
struct NumberSpan {
    NumberRole role = NumberRole::range;
    // The Number tokens: a range's two ends, a bound's one number, a row's
    // cells.
    std::vector<size_t> numbers;
    std::string said;             // as written: "3-4", "between 200 and 800", "at most 4", "lam <= 5"
    // A bound on a sum ("x1 + x2 + x3 <= 90"): the right side of a written
    // constraint, no limit of one quantity.
    bool constraint = false;
};

struct NumberRoles {
    std::vector<NumberRole> role;  // one per token
    // The ranges and bounds, in text order, then the rows of a table.
    std::vector<NumberSpan> spans;

    NumberRole of(size_t token) const { return token < role.size() ? role[token] : NumberRole::value; }
    // The range, bound or row a Number token belongs to (the first in
    // `spans`), or null.
    const NumberSpan* span_of(size_t token) const;
    // Adds a span; its numbers take its role.
    void add(NumberSpan span);
};

// The roles of a question's numbers:
//  - names: numbers joined by "/" with no space ("0/1", "24/7"; see
//    slash_name_tokens), numbers joined by "-" with no space in a chain of
//    three or more ("2024-03-15") and the binary "0-1"; a number joined by
//    "-" to a word before it ("X-200", "COVID-19"; not a one-letter
//    lower-case variable: "x-2"); a whole number written with a leading
//    zero ("020", "0321") and the numbers after "tel", "phone", "fax" or
//    "ext"; a year (a four-digit whole number from 1900 to 2099 after
//    "in", "since", "during", "until", "till", "through", "(", a month or
//    "FY", and not before a word it would count: "in 2024 we sold", but not
//    "in 2000 units");
//  - ranges: two numbers joined by "-" with no space, the first below the
//    second ("3-4", "10–12"; not after "^" or before a variable: "x^2-4x"),
//    "from A to B", "A to B" with A below B, and "between A and B";
//  - bounds: a number after "<", "<=", ">", ">=" or after "at most", "at
//    least", "up to", "no more than", "not more than", "no less than", "not
//    less than", "no fewer than", "less than", "fewer than", "more than",
//    "greater than", "maximum of", "minimum of", "exceed", "exceeds",
//    "exceeding" (with a negation or "the" between, as in "does not exceed").
// A bound said in words before the token at `i` ("at most 4", "more than
// two", "under 8", "does not exceed 0.1"; "over 3 days" is a period): its
// span, the token `i` its only number; nothing otherwise.
std::optional<NumberSpan> bound_before(const Tokens& tokens, size_t i);
// A bound said after its number ("1 minute or less", "200 or more"): the
// span, or nothing.
std::optional<NumberSpan> bound_after(const Tokens& tokens, size_t i);

NumberRoles read_number_roles(const Tokens& tokens);

// Whether a Word reads as the label of an item: it has a digit ("P1", "F1",
// "A2") or is one capital letter ("C").
bool is_label_word(const Token& t);

// The rows of a table among the numbers `roles` leaves as values or bounds:
// three or more numbers in a line with only spaces between ("Demand:  40   0
// 75   30"), then two or more runs of one length each, each after a label
// that ends in a letter or a number and ':', their numbers joined by ','
// ("Car A: 18, 24, 4; Car B: 15, 19, 5"; a label of words such as "Due
// dates:" names a list). The numbers of names and ranges, and the `taken`
// tokens that are read as something else (an edge list's, a queue
// notation's), are in no row. Each row's numbers become cells, and the row
// a span.
void read_table_rows(const Tokens& tokens, const std::vector<size_t>& taken, NumberRoles& roles);

}  // namespace qz::ask
