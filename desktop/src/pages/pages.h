// Capability pages and their forms: opening a page (title, topic, form
// prefilled with the worked example) and building the form of a capability
// from the engine's Pack and the model descriptor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/state.h"
#include "core/pack.h"
#include "data/descriptor.h"

namespace qz::desktop {

// The base unit of a quantity kind; empty when the Pack has no such kind.
std::string kind_unit(const std::unordered_map<std::string, core::Kind>& kinds, std::string_view kind);

// The form of `key` over a Pack and a descriptor entry (or none): a relation
// form when the Pack's relations hold the key (the quantity to find may be
// chosen; it starts as the entry's target when that names a symbol, else the
// relation's left-hand side), else a procedure form (no quantity to find),
// else none. Values and units start from the entry's worked example; a unit
// left empty there starts as the base unit.
std::optional<CapabilityForm> form_from(const core::Pack& pack, const CapData* cap, std::string_view key);

// The form of a capability of the built-in model.
std::optional<CapabilityForm> form_data(std::string_view key);

// Opens the page of `key` of model `model_id` (only "optimization"; an
// unknown key changes nothing): title from the descriptor (else the key with
// blanks for "_"), topic from the catalogue, the worked example in the form.
// The page shown before is dropped with the no-reading card (show_page),
// `last_opened` names the new page, `routed_page` is cleared and the central
// area scrolls to the top. With `compute`, the worked example is computed at
// once.
void open_capability_page(AppState& s, std::string_view model_id, std::string_view key, bool compute);

}  // namespace qz::desktop
