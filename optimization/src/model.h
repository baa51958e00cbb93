// The built-in model: its entry record, the loaded Pack of its distribution
// document (built once, on first use) and the dispatcher that the engine
// calls for every native capability.
#pragma once

#include <string_view>

#include "core/coerced.h"
#include "core/native.h"
#include "core/pack.h"

namespace qz::opt {

struct ModelEntry {
    std::string_view id;
    const core::Pack& (*get_pack)();
    std::string_view (*descriptor)();  // the model descriptor document (JSON text)
};

// The one built-in model of this build: "optimization".
extern const ModelEntry kModelEntry;

// The model's Pack: the first call (from any thread; concurrent first callers
// wait) loads the built-in distribution document and installs the
// dispatcher; later calls return the same Pack. A built-in document that does
// not load is a defect (rt::Defect); the next call tries again.
const core::Pack& model_pack();

// The Pack a load gives, with the dispatcher installed; a failed load is the
// defect "the bundled model data is valid: \"{message}\"".
core::Pack init_model(json::Expected<core::Pack> loaded);

// The native-procedure hook: runs the capability's procedure on the inputs
// in its declared order (defaults filled for absent optional inputs) and
// returns its wrapper's outcome. An unknown key, an absent required input or
// a procedure this build does not carry gives no answer. The map is only read.
core::NativeOutcome dispatch_procedure(std::string_view key, const core::InputMap& inputs);

}  // namespace qz::opt
