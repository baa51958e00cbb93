// Asking a question in words: routing it to a capability page with the read
// values in the form, or keeping a no-reading view for the central area.
#pragma once

#include <functional>
#include <string_view>

#include "shell/state.h"
#include "route/route.h"

namespace qz::desktop {

// How a question is routed (route_question unless a test puts its own).
using RouteFn = std::function<RouteResult(std::string_view)>;

// Routes `question_text` trimmed of white space at both ends; a blank text
// does nothing at all (the field keeps its text). A reading stores the routed
// question, drops the no-reading view and opens the routed capability; no
// reading stores the no-reading view, drops the routed question and shows
// Home (from the top), so that no page of an earlier question stands under
// the no-reading card.
void submit_question(AppState& s);
void submit_question(AppState& s, const RouteFn& route);

// Opens `key` of `model_id` for the routed question held in the state: the
// question's read values go into the inputs of the same symbols, and the page
// computes at once when the reader answered (on the routed capability) or
// nothing required is left empty (on another reading, or on a reading the
// user chose among several); otherwise it waits with the keyboard focus on
// the first value still needed. Another reading that the reader read with
// its own values takes those. Without a routed question the page simply
// opens with its worked example computed.
//
// choose_offered_reading does the same for a capability chosen from the
// no-reading view: with the values the reader read for it, it becomes the
// routed question and opens as above; without, it opens with its worked
// example computed.
void open_routed_capability(AppState& s, std::string_view model_id, std::string_view key);
void choose_offered_reading(AppState& s, const ModelSearchHit& chosen);

}  // namespace qz::desktop
