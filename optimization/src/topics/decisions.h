// Multi-criteria decisions: the AHP weights from pairwise judgments and
// their consistency, and the weighted sum, weighted product and TOPSIS
// rankings of a decision matrix. All arithmetic is floating point; each
// + - * / and order comparison is one step of the work budget.
#pragma once

#include <span>
#include <vector>

#include "kit/flt.h"
#include "kit/wide.h"
#include "procedure.h"

namespace qz::opt {

using FltMatrix = std::vector<std::vector<kit::Flt>>;

// ---------------------------------------------------------------------------
// Shared pieces (also used by the checks)
// ---------------------------------------------------------------------------

// The float helpers of the kit, by their short names.
using kit::fsum;
using kit::max_of;
using kit::min_of;
using kit::rel_diff;

// The 1-based position of the best score: the first score within
// 1e-12 * max(1.0, |max|) of the maximum. A NaN or +inf maximum leaves no
// qualifying score: the error Other "StopIteration" is thrown.
int best_index(std::span<const kit::Flt> scores);

// ---------------------------------------------------------------------------
// AHP
// ---------------------------------------------------------------------------

// The positive reciprocal comparison matrix of the upper-triangle judgments
// a12, a13, ..., a1n, a23, ... (n = 2 to 10). Throws the Value errors
// "give the upper-triangle judgments a12, a13, ..., a1n, a23, ... (3, 6, 10,
// ... values for 3, 4, 5, ... criteria; at most 10 criteria)" (the count is
// tested first) and "every pairwise judgment must be > 0".
FltMatrix read_judgments(const rt::Value& judgments);

struct Eigenpair {
    std::vector<kit::Flt> w;  // priority vector, sums to 1
    kit::Flt lambda_max;
    int iterations = 0;       // matrix-vector products in the loop
};

// Power iteration from the uniform vector: stops after three consecutive
// products whose largest relative component change is <= 1e-15. When 20000
// products do not settle it, up to 20000 more iterate on A shifted by the
// current eigenvalue estimate, with the same stopping rule. lambda_max is
// the sum of A w with the final w. A weight that underflows to 0 raises
// ZeroDivision.
Eigenpair ahp_power_iteration(const FltMatrix& A);

// Saaty's random consistency index for n = 3..10; other n is a Key error.
double random_index(int n);

rt::PyResult ahp_priority_vector(std::span<const rt::Value> args);
rt::PyResult ahp_geometric_mean(std::span<const rt::Value> args);
rt::PyResult ahp_consistency_ratio(std::span<const rt::Value> args);

rt::PyResult check_ahp(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_ahp_geometric_mean(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_ahp_consistency_ratio(const rt::Value& inputs, const rt::Value& result);

// ---------------------------------------------------------------------------
// Decision matrices: weighted sum, weighted product, TOPSIS
// ---------------------------------------------------------------------------

struct DecisionData {
    FltMatrix X;                 // m alternatives x n criteria, as floats
    std::vector<kit::Flt> w;     // weights divided exactly by their exact sum
    std::vector<int> types;      // 1 benefit, -1 cost
};

// Validates in this order, each refusal a Value error:
// "the decision matrix must be rectangular (rows = alternatives, columns =
// criteria)", "give 2 to 40 alternatives and at most 15 criteria", "give one
// weight and one type per criterion ({n})", "every value of the decision
// matrix must be > 0", "every weight must be > 0", "criterion types are 1
// (benefit: larger is better) or -1 (cost: smaller is better)", then
// "every number must be finite" for a weight that is not.
DecisionData read_decision_matrix(const rt::Value& X, const rt::Value& w, const rt::Value& types);

// Benefit columns divided by the column maximum, other columns as the column
// minimum divided by the value.
FltMatrix _linear_norm(const FltMatrix& X, std::span<const int> types);

// The answer Dict: "scores", "best_score" (the maximum), "best" (best_index
// as a Float).
rt::Value mcda_result(const std::vector<kit::Flt>& scores);

// The Euclidean length of a column. When the plain sum of squares leaves the
// range of normal doubles (overflow, or underflow towards 0), the length is
// taken from the column scaled by its largest value instead, as a float with
// an exponent of its own (the length of three values of 1.2e308 is beyond
// the double range).
kit::Wide column_length(std::span<const kit::Flt> column);

// TOPSIS scores by the second route: each distance by math.dist over the
// criterion values' differences from the ideal and anti-ideal values as
// written, w |x - x*| / |column|, each rounded once. Throws the reader's
// Value errors.
std::vector<kit::Flt> topsis_reference_scores(const rt::Value& X, const rt::Value& w, const rt::Value& types);

rt::PyResult weighted_sum_model(std::span<const rt::Value> args);
rt::PyResult weighted_product_model(std::span<const rt::Value> args);
rt::PyResult topsis(std::span<const rt::Value> args);

rt::PyResult check_weighted_sum_model(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_weighted_product_model(const rt::Value& inputs, const rt::Value& result);
rt::PyResult check_topsis(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
