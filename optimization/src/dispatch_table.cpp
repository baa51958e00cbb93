// The dispatch table: the rows every topic group exports, joined and sorted
// by key at compile time. A duplicate key or a count other than 72 does not
// compile.
#include "dispatch.h"
#include "topics/calculus_rows.h"
#include "topics/decisions_rows.h"
#include "topics/flows_rows.h"
#include "topics/integer_rows.h"
#include "topics/inventory_rows.h"
#include "topics/lp_rows.h"
#include "topics/queueing_rows.h"
#include "topics/routes_rows.h"
#include "topics/scheduling_rows.h"

namespace qz::opt {
namespace {

constexpr auto kRows = join_rows(kCalculusRows, kDecisionsRows, kFlowsRows, kIntegerRows, kInventoryRows,
                                 kLpRows, kQueueingRows, kRoutesRows, kSchedulingRows);

static_assert(kRows.size() == kCapabilityCount, "the dispatch table must hold exactly 72 rows");
static_assert(keys_distinct(kRows), "a capability key appears in two dispatch rows");

}  // namespace

std::span<const DispatchRow> dispatch_table() { return kRows; }

const DispatchRow* find_dispatch_row(std::string_view key) {
    auto it = std::lower_bound(kRows.begin(), kRows.end(), key,
                               [](const DispatchRow& r, std::string_view k) { return r.key < k; });
    return it != kRows.end() && it->key == key ? &*it : nullptr;
}

rt::Value default_value(const DispatchArg& arg) {
    switch (arg.dflt) {
        case ArgDefault::False: return rt::Value::boolean(false);
        case ArgDefault::ZeroFloat: return rt::Value::flt(0.0);
        case ArgDefault::OneInt: return rt::Value::integer(1);
        case ArgDefault::Text: return rt::new_str(arg.text);
        case ArgDefault::Required:
        case ArgDefault::None: break;
    }
    return rt::Value::none();
}

}  // namespace qz::opt
