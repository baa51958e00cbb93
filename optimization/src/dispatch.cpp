/*
 * Runs one capability by its key: finds the row, lines up the inputs as positional arguments in
 * the row's order, calls the body under a guard and wraps the result. An unknown key, a row
 * without a body or a missing required input ends in no answer before any body runs.
 */
#include <vector>

#include "dispatch.h"
#include "model.h"
#include "core/boundary.h"
#include "kit/guard.h"
#include "wrap.h"

namespace qz::opt {

core::NativeOutcome dispatch_procedure(std::string_view key, const core::InputMap& inputs) {
    const DispatchRow* row = find_dispatch_row(key);
    if (!row || !row->body) return core::NativeOutcome::no_answer();
    std::vector<rt::Value> args;
    // One place more than the inputs, for the fixed flag that some rows append last.
    args.reserve(row->nargs + 1);
    for (const DispatchArg& arg : row->inputs()) {
        auto it = inputs.find(std::string(arg.symbol));
        if (it != inputs.end()) {
            args.push_back(core::input_to_value(it->second));
        } else if (arg.dflt == ArgDefault::Required) {
            return core::NativeOutcome::no_answer();
        } else {
            args.push_back(default_value(arg));
        }
    }
    if (row->fixed != FixedArg::Nothing) args.push_back(rt::Value::boolean(row->fixed == FixedArg::True));
    clear_range_flags();
    rt::PyResult result = kit::guarded([&] { return row->body(args); });
    return wrap_result(std::move(result), inputs, row->check);
}

}  // namespace qz::opt
