// The exact linear-system solver shared by the calculus capabilities and the
// discounted Markov decision process.
//
// solve_linear_system(A, b) solves the square system A x = b by Gauss-Jordan
// elimination on the augmented rows [A_i | b_i]. For each column in turn the
// pivot is the first row at or below the diagonal whose entry is not exactly
// zero (magnitudes play no part); it is swapped into place and the column is
// cleared in every other row, above and below; the pivot row is never scaled.
// Then x_i = M[i][n] / M[i][i].
//
// The arithmetic is that of the entries (kit::Num: Int, Fraction, Float with
// the runtime's mixing rules), so exact entries give an exact x. Every
// + - * / is one step of the work budget.
//
// Contract: A is n x n and b has n entries (n = 0 gives an empty x). A and b
// are never modified.
//
// Errors are thrown as rt::PyException (catch them with kit::guarded):
//   - Value "the system is singular" when some column has no non-zero entry
//     at or below the diagonal once the earlier columns are cleared
//     (consistent and inconsistent singular systems alike);
//   - the work budget's error, ZeroDivision/Overflow only from Float entries.
// The Value overload also raises Index/Type errors for arguments outside the
// contract.
#pragma once

#include <vector>

#include "kit/num.h"
#include "runtime/rational.h"
#include "runtime/value.h"

namespace qz::opt {

// Runtime-number form: entries of any numeric kind.
std::vector<kit::Num> solve_linear_system(const std::vector<std::vector<kit::Num>>& A,
                                          const std::vector<kit::Num>& b);

// Exact form: every entry and every x_j an exact rational.
std::vector<rt::Rational> solve_linear_system(const std::vector<std::vector<rt::Rational>>& A,
                                              const std::vector<rt::Rational>& b);

// Runtime Value form: A a List of row Lists, b a List; the result is a new
// List, or the error as a PyResult (never thrown).
rt::PyResult solve_linear_system(const rt::Value& A, const rt::Value& b);

}  // namespace qz::opt
