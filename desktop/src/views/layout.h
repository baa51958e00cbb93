// The numbers and texts of the capability page's views that do not need the
// toolkit: column counts by width, figure display sizes, the answer
// heading, timing text, long-value cutting and the clipboard text; the
// Reset request; the question field's trimmed text.
#pragma once

#include <string>
#include <string_view>

#include "shell/state.h"

namespace qz::desktop {

// Inputs of the form side by side: floor(width / 330) limited to 1..3.
int form_columns(float width);
// Topic cards on Home side by side: floor(width / 360) limited to 1..3.
int home_columns(float width);
// Figures side by side: 2 from 900 pixels on, else 1.
int figure_columns(float width);

// A texture of w x h pixels (rasterised at twice the document's size) is
// shown at 0.8 w, or narrower to fit `available`, keeping its proportions.
struct DisplaySize {
    float width, height;
};
DisplaySize figure_display_size(float available, int w, int h);

// "Answer", "More than one reading", ... by outcome code; "Not computed"
// for any other code.
const char* outcome_heading_text(std::string_view outcome);
// "Computed in {} on this computer." with "{:.2} ms" below 1 ms, "{:.1} ms"
// below 100 ms and "{:.0} ms" from there on.
std::string elapsed_text(double ms);
// A shown value of more than 1500 characters: its first 1500 and " …".
std::string cut_shown_value(std::string_view text);
// What the copy button puts on the clipboard: the full value, then a blank
// and the unit when there is one.
std::string clipboard_text(const AnswerRow& row);
// An input's label text: its meaning, followed by " (optional)" when the
// input is not required and the meaning does not already end so.
std::string input_meaning_text(std::string_view meaning, bool required);
// "{n} capabilities in {t} topics · version {v}".
std::string model_count_line(size_t capabilities, size_t topics, std::string_view version);
// The Reset request: every value and unit back to the worked example, the
// quantity to find back to the example's.
void reset_form(CapabilityForm& form);
// Reset on the shown capability page: its form as reset_form leaves it, and
// the question the page was opened for forgotten (the routed question and
// the page opened for it), so that no reading card, reader's note or "Read
// from the question" line stays above a form that no longer holds what the
// question stated. The question field keeps its text. Nothing without a
// capability page.
void reset_page(AppState& s);

// The question field's text as it is asked: trimmed of Unicode white space
// at both ends by text::trim_white, the trim submit_question asks with.
// Ask is enabled only while something is left.
bool ask_enabled(std::string_view question_text);
// "Your question: {}" with the field's text trimmed the same way, as the
// reading card and the no-reading card echo it.
std::string question_echo(std::string_view question_text);

}  // namespace qz::desktop
