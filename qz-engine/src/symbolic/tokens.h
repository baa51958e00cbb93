// The lexical layer of the expression language that the reader of written
// expressions uses: the prepared text (after the reader's rewrites) as a list
// of tokens, and the reading of a number token's text into a literal.
//
// Neither function produces a message: every failure here becomes the
// reader's "cannot read the expression ..." message.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz::sym {

enum class TokKind : uint8_t { NumberTok, NameTok, StringTok, OpTok, EndTok };

// A token: its kind and, for numbers, names and operators, its text.
// Keywords are NameToks; the parser tells them by their text. A StringTok
// stands for a whole string literal (prefix and quotes included) whose
// contents are not kept.
struct ExprToken {
    TokKind kind = TokKind::EndTok;
    std::string text;

    bool operator==(const ExprToken&) const = default;
};

// The tokens of a prepared expression text, ending with exactly one EndTok;
// nothing when the text cannot be split into tokens:
// - tab, form feed and space separate tokens (no other white space does);
// - a line feed or carriage return inside brackets is skipped; outside them
//   it ends the expression, and everything after it must be blank lines or
//   "#" comment lines;
// - "#" starts a comment up to the next line feed;
// - a backslash must be directly followed by a line break (both skipped);
// - numbers start with a digit or "." and a digit, and take letters, digits,
//   ".", "_" and a sign directly after "e"/"E";
// - names start with an ASCII letter, "_" or an alphabetic character from
//   U+00AA on, and take letters, digits, "_", alphabetic and numeric
//   characters; a one- or two-character name of "rRbBuUfF" directly before a
//   quote is a string prefix;
// - strings in single or triple quotes of either kind;
// - operators, the longest that fits; brackets must balance.
// Invalid UTF-8 bytes count as characters that start no token.
std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view text);

// The value of a number token.
struct NumberLiteral {
    enum class Kind : uint8_t { Int, Float, Const };
    Kind kind = Kind::Int;
    mpz_class int_value;      // Int: the exact integer, of any size
    double float_value = 0;   // Float: the nearest double (inf when too large, 0 when too small)
};

// Reads the text of a number token, or nothing when it is no valid literal:
// letters are case-blind; a final "j" makes an imaginary literal (Const);
// "_" only between two hexadecimal digits and not at either end; all digits
// give an Int (a leading 0 only when every digit is 0); otherwise digits with
// at most one "." and an optional exponent "e[+-]digits" give a Float.
std::optional<NumberLiteral> read_number_literal(std::string_view text);

}  // namespace qz::sym
