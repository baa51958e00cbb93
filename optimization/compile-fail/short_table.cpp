// Must not compile: the real table with one capability's row left out.
#include "dispatch.h"
#include "topics/calculus_rows.h"
#include "topics/decisions_rows.h"
#include "topics/flows_rows.h"
#include "topics/integer_rows.h"
#include "topics/inventory_rows.h"
#include "topics/queueing_rows.h"
#include "topics/routes_rows.h"
#include "topics/scheduling_rows.h"

namespace qz::opt {
// Two rows take the place of a whole topic group. Their null bodies do no harm here, since only
// the number of rows is checked and nothing is called.
inline constexpr DispatchRow kTwoLpRows[] = {
    make_row("linear_program", nullptr, nullptr, {{"relations", ArgDefault::None}}),
    make_row("lp_shadow_prices", nullptr, nullptr, {{"relations", ArgDefault::None}}),
};
constexpr auto kRows = join_rows(kCalculusRows, kDecisionsRows, kFlowsRows, kIntegerRows, kInventoryRows,
                                 kTwoLpRows, kQueueingRows, kRoutesRows, kSchedulingRows);
// One missing row is enough: 71 rows against a count of 72 makes the condition false and stops the
// build.
static_assert(kRows.size() == kCapabilityCount, "the dispatch table must hold exactly 72 rows");
}  // namespace qz::opt
