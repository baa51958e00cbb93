// The views of the central content column: Home and the model overview, the
// no-reading card and the capability page with its header, form, answer,
// explanation and figures. Blocks never change the application state while
// they draw; they raise requests that the page view carries out after the
// whole page is drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/state.h"
#include "shell/theme.h"

namespace qz::desktop {

// Requests raised while a form is drawn.
struct FormRequests {
    bool compute = false;
    bool reset = false;
};

// The whole column for the page the state holds, `width` wide.
void capability_page_view(AppState& s, const Palette& p, float width);

// Overview of a model: the model card and the topic cards with their
// capability links; a clicked link opens its page with its computation.
void home_view(AppState& s, const Palette& p, const std::string& model_id, float width);

// The other readings of a routed question offered on the page of
// (`model_id`, `key`): the routed capability first, then the reader's
// alternatives, without the page's own capability.
std::vector<ModelSearchHit> other_readings(const RoutedQuestion& rq, const std::string& model_id,
                                          const std::string& key);

// The question-reading card shows on a capability page opened for the routed
// question (the last page opened that way) when the page is the routed
// capability or one of its other readings.
bool shows_reading_card(const AppState& s, const CapabilityPage& page);

// The no-reading card's content; sets `chosen` to the picked capability.
// A question no capability reads: "Not read", the question, the message and
// links to the closest capabilities ("Closest capabilities:"). One that
// several capabilities read alike (NoReading::choose): "More than one
// reading" (the answer card's heading for that outcome), the question, the
// reader's message, "Choose the reading to open:" and a button naming each
// capability.
void no_reading_view(const NoReading& nr, const std::string& question_text, const Palette& p,
                     std::optional<ModelSearchHit>& chosen);

// The form card's content.
void form_view(CapabilityPage& page, const Palette& p, const std::optional<std::string>& focus_request,
               FormRequests& requests);

// The answer card's content, and the explanation card's.
void outcome_heading(const AnswerView& answer, const Palette& p);
void explanation_view(const std::string& explanation);

// The figures of the page (or the notice that none is drawn).
void figures_section(const CapabilityPage& page, const Palette& p, float width);

}  // namespace qz::desktop
