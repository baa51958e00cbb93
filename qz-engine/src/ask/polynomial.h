// A polynomial written in a question ("f(x) = 2x² − 8x + 3", "y = 0.5x^2 -
// 3x + 7", "g(t) = 3½ + 6t − t²", "f(x, y) = x² + 3y² − 2xy − 4x + 6"):
// its terms read whole, each a number (with the sign written before it)
// times a monomial of one or two variables. The capabilities that take a
// polynomial's coefficients read them from here rather than from the words
// around each number (place_polynomial_terms).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ask/placement.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

struct WrittenPolynomial {
    std::string name;      // the function or variable it defines, lower case: "f", "y", "π"
    size_t variables = 0;  // 1 or 2
    std::vector<std::string> variable_names;  // as the question writes them, lower case: "x", "t" 
    // The coefficient of each monomial, keyed in the names "x^2", "xy",
    // "y^2", "x", "y", "x^3" ... and "1" for the constant: the function's
    // first variable is x and its second y, whatever the question calls
    // them ("t²" of g(t) is "x^2").
    std::map<std::string, double> terms;
    std::vector<size_t> tokens;  // the Number tokens of the coefficients
    int degree = 0;
};

// The first polynomial written as a function or a variable's definition:
// a name of one or two letters (or a Greek letter) with its variables in
// parentheses, or a single letter, then "=" and a sum of terms; else the
// first written alone after a word, of two terms or more and degree two or
// more ("minimises x^2 - 4x + 7"), with no name. A term is
// an optional sign, an optional number, and a monomial written with letters
// and powers ("x²", "x^2", "xy", "y"); a number alone is the constant.
// Nothing when no such definition is written, when a term's monomial is
// written twice, or when it is more than a polynomial of degree 6 in one
// or two variables ("xᵀQx", "sin x", "(x − 3)(x + 5)").
std::optional<WrittenPolynomial> read_written_polynomial(const Tokens& tokens);

// The monomial an input's meaning names as its coefficient: "x^2" of
// "coefficient of x^2", "xy" of "coefficient of xy", "1" of "constant
// term"; nothing for any other meaning.
std::optional<std::string> coefficient_monomial(const std::string& meaning);

// What a written polynomial gives `procedure`, whose inputs are its
// coefficients (scalar inputs whose meaning names a monomial: "coefficient
// of x^2", "constant term") or its coefficients highest power first (a
// vector input of "polynomial coefficients ..."). A term missing from the
// formula has the coefficient 0. A polynomial of another degree or number of
// variables, or with a term no input takes, gives nothing and reads no
// token; otherwise its coefficients' tokens are read, and each input that
// `given` leaves open takes its value.
Placement place_polynomial_terms(const core::Procedure& procedure, const WrittenPolynomial& polynomial,
                                 const InputGiven& given);

}  // namespace qz::ask
