#include "model.h"

#include <atomic>
#include <mutex>

#include "builtin.h"
#include "model_id.h"
#include "runtime/value.h"

namespace qz::opt {
namespace {

std::mutex pack_mutex;
std::atomic<const core::Pack*> pack_cell{nullptr};

}  // namespace

const ModelEntry kModelEntry{kModelId, &model_pack, &assets::builtin_descriptor_text};

core::Pack init_model(json::Expected<core::Pack> loaded) {
    if (!loaded) throw rt::Defect("the bundled model data is valid: \"" + loaded.error() + "\"");
    core::Pack pack = std::move(loaded).value();
    pack.native_hook = &dispatch_procedure;
    return pack;
}

const core::Pack& model_pack() {
    if (const core::Pack* p = pack_cell.load(std::memory_order_acquire)) return *p;
    std::lock_guard<std::mutex> lock(pack_mutex);
    if (const core::Pack* p = pack_cell.load(std::memory_order_relaxed)) return *p;
    // A throw leaves the cell empty, so the next call loads again. The Pack
    // lives until the process ends.
    const core::Pack* p = new core::Pack(init_model(core::load_distribution_text(assets::builtin_distribution_text())));
    pack_cell.store(p, std::memory_order_release);
    return *p;
}

}  // namespace qz::opt
