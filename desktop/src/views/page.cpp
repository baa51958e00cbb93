// The capability page: the no-reading card above Home, Home and the
// model page through the overview, and for a capability its header, form,
// answer, explanation and figures, each a card; requests raised while
// drawing act after the whole page is drawn.
#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "compute/worker.h"
#include "data/catalogue.h"
#include "math/views.h"
#include "route/question.h"
#include "text/notation.h"
#include "views/formula.h"
#include "views/keyboard.h"
#include "views/layout.h"
#include "views/page_views.h"
#include "views/widgets.h"

namespace qz::desktop {

namespace {

void capability_header(const CapabilityPage& page, const Palette& p) {
    // A model missing from the index is shown by its id instead of its display name.
    const IndexModel* m = find_model(load_index(), page.model_id);
    const std::string model_name = m ? m->display : page.model_id;
    text_in(Family::Bold, 11.5f, p.muted, model_name + " \xC2\xB7 " + page.topic);
    text_in_default(Family::Bold, 24.0f, page.title);
    const CapData* cap = page.descriptor;
    // Without a descriptor the header ends after the model line and the title.
    if (!cap) return;
    if (!cap->eq.empty() || cap->math) {
        space(4.0f);
        begin_box(box_inner_width(), 14.0f, 10.0f);
        header_equation(*cap, p);
        end_box(p.shade, true, p.border, 8.0f);
    }
    if (!cap->purpose.empty()) {
        space(4.0f);
        running_text(text::shown_notation(cap->purpose));
    }
    if (!cap->conditions.empty()) {
        space(4.0f);
        bold_label(p.muted, "Holds when");
        for (size_t i = 0; i < cap->conditions.size(); ++i) {
            // The index as id scope keeps widgets of different conditions apart for the toolkit,
            // even when their texts are equal.
            ImGui::PushID(static_cast<int>(i));
            header_condition(*cap, i, p);
            ImGui::PopID();
        }
    }
}

// Puts the next item of a wrapping row, `w` wide, on this line when it
// fits before `right`, else at the start of a new line.
void next_in_row(float w, float right, bool first) {
    // The first item must skip SameLine, which would pull it up beside whatever was drawn before
    // the row. For later items SameLine moves the cursor to where the item would start: at 500
    // with `w` 120 and `right` 600 it would end at 620, so NewLine sends it to the next line.
    if (first) return;
    ImGui::SameLine();
    if (ImGui::GetCursorScreenPos().x + w > right) ImGui::NewLine();
}

// Measures under the same font and size the text is drawn with; otherwise next_in_row would wrap
// at the wrong place.
float text_width(Family family, float size, const std::string& text) {
    push_font(family, size);
    const float w = ImGui::CalcTextSize(text.c_str()).x;
    pop_font();
    return w;
}

using Reading = std::pair<std::string, std::string>;  // model id, capability key

bool same_capability(const ModelSearchHit& h, const CapabilityPage& page) {
    return h.model_id == page.model_id && h.key == page.key;
}

// "Read as:", the page title and, for a reading the user chose,
// "(your choice)".
void reading_choice(const CapabilityPage& page, bool chosen, const Palette& p) {
    // Taken before anything is drawn, while the cursor still stands at the left edge of the box;
    // later in the row it would lie too far right.
    const float right = ImGui::GetCursorScreenPos().x + box_inner_width();
    text_in_default(Family::Bold, 14.5f, "Read as:", false);
    next_in_row(text_width(Family::Bold, 14.5f, page.title), right, false);
    text_in(Family::Bold, 14.5f, p.accent, page.title, false);
    if (chosen) {
        next_in_row(text_width(Family::Prose, 12.0f, "(your choice)"), right, false);
        text_in(Family::Prose, 12.0f, p.muted, "(your choice)", false);
    }
}

// "Or read as:" and one link per other reading; sets `chosen` on a click.
void alternative_readings(const std::vector<ModelSearchHit>& others, const CapabilityPage& page, const Palette& p,
                          std::optional<Reading>& chosen) {
    const float right = ImGui::GetCursorScreenPos().x + box_inner_width();
    text_in(Family::Prose, 12.0f, p.muted, "Or read as:", false);
    for (const ModelSearchHit& h : others) {
        // The model is named only when the reading belongs to another model than the page.
        const std::string text = h.model_id == page.model_id ? h.name : h.name + " (" + h.model_display + ")";
        next_in_row(text_width(Family::Prose, 12.0f, text), right, false);
        // A click is only recorded here, as copies of the two ids; capability_page_view opens the
        // page once everything is drawn.
        if (link(text, ("##reading/" + h.model_id + "/" + h.key).c_str(), 12.0f)) chosen = Reading(h.model_id, h.key);
    }
}

void question_reading_card(const RoutedQuestion& rq, const CapabilityPage& page, bool is_routed,
                           const std::string& question_text, const Palette& p, std::optional<Reading>& chosen) {
    // A page that shows one of the alternatives counts as the user's choice, as does the routed
    // capability when `rq.chosen` is set.
    reading_choice(page, !is_routed || rq.chosen, p);
    text_in(Family::Italic, 14.5f, p.muted, question_echo(question_text));
    // The reader's note on what it could not read stays until the user has
    // computed the form (an answer that does not ask for more input).
    const bool computed = page.answer && page.answer->outcome != "NEEDS_INPUT";
    // The message belongs to the routed capability, so it is not shown on the page of an
    // alternative, nor after the user has chosen a reading.
    if (is_routed && !rq.answered && !rq.chosen && !rq.message.empty() && !computed)
        text_in(Family::Prose, 14.5f, p.bad, rq.message);
    // An alternative reading has its own values, looked up by capability key; the routed page uses
    // those of the question itself.
    const ReadValues* own = is_routed ? nullptr : values_for(rq, page.key);
    const auto& values = own ? own->values : rq.values;
    // An alternative without values of its own gets no line, although `values` then refers to the
    // routed ones: those were read for another capability.
    if ((is_routed || own) && !values.empty()) {
        // Two values, x = 3 with unit m and n = 4 without one, give "Read from the question: x = 3
        // m, n = 4."
        std::string line = "Read from the question: ";
        for (size_t i = 0; i < values.size(); ++i) {
            const auto& [symbol, value, unit] = values[i];
            if (i) line += ", ";
            line += symbol + " = " + value;
            if (!unit.empty()) line += " " + unit;
        }
        text_in(Family::Prose, 12.0f, p.muted, line + ".");
    }
    const std::vector<ModelSearchHit> others = other_readings(rq, page.model_id, page.key);
    if (!others.empty()) alternative_readings(others, page, p, chosen);
}

}  // namespace

// With A routed and B and C as alternatives, the page of B offers A and C. Model id and key must
// both match for a reading to be left out, so the same key in another model stays.
std::vector<ModelSearchHit> other_readings(const RoutedQuestion& rq, const std::string& model_id,
                                          const std::string& key) {
    std::vector<ModelSearchHit> out;
    auto add = [&](const ModelSearchHit& h) {
        if (!(h.model_id == model_id && h.key == key)) out.push_back(h);
    };
    add(rq.hit);
    for (const ModelSearchHit& h : rq.others) add(h);
    return out;
}

bool shows_reading_card(const AppState& s, const CapabilityPage& page) {
    // Both are tested before they are dereferenced. Callers rely on this too: after a true result,
    // `s.routed` holds a value.
    if (!s.routed_page || !s.routed) return false;
    if (s.routed_page->first != page.model_id || s.routed_page->second != page.key) return false;
    // The page last opened for a question may no longer belong to the current one, so it must also
    // be among the current question's readings.
    if (same_capability(s.routed->hit, page)) return true;
    return std::any_of(s.routed->others.begin(), s.routed->others.end(),
                       [&page](const ModelSearchHit& h) { return same_capability(h, page); });
}

namespace {

// The card of a question several capabilities read alike: the answer
// card's heading for that outcome, the question, the reader's message and
// one button per reading, named by its capability.
void choose_reading_view(const NoReading& nr, const std::string& question_text, const Palette& p,
                         std::optional<ModelSearchHit>& chosen) {
    text_in_default(Family::Bold, 14.5f, outcome_heading_text("AMBIGUOUS"));
    text_in(Family::Italic, 14.5f, p.muted, question_echo(question_text));
    text_in(Family::Prose, 14.5f, p.muted, nr.message);
    space(4.0f);
    text_in_default(Family::Prose, 14.5f, "Choose the reading to open:");
    const float right = ImGui::GetCursorScreenPos().x + box_inner_width();
    const ImGuiStyle& st = ImGui::GetStyle();
    for (size_t i = 0; i < nr.closest.size(); ++i) {
        const ModelSearchHit& h = nr.closest[i];
        // A button is as wide as its label plus the frame padding on both sides; without the
        // padding the row would wrap too late.
        const float w = text_width(Family::Prose, 14.5f, h.name) + 2 * st.FramePadding.x;
        next_in_row(w, right, i == 0);
        // The button's label is also its toolkit id, so two readings of the same name would clash
        // without the index.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(h.name.c_str())) chosen = h;
        // Must directly follow the button, since this form of control_stop takes the last item
        // drawn. It is called in each pass, clicked or not, so that the button joins the Tab
        // order; the keys count only when it holds the keyboard.
        if (control_stop("reading:" + h.model_id + "/" + h.key, p.accent) && (enter_pressed() || space_pressed()))
            chosen = h;
        ImGui::PopID();
    }
}

}  // namespace

void no_reading_view(const NoReading& nr, const std::string& question_text, const Palette& p,
                     std::optional<ModelSearchHit>& chosen) {
    // Several equally good readings get buttons to choose from; the rest of this function handles
    // a question that was not read.
    if (nr.choose) {
        choose_reading_view(nr, question_text, p, chosen);
        return;
    }
    text_in_default(Family::Bold, 14.5f, "Not read");
    text_in(Family::Italic, 14.5f, p.muted, question_echo(question_text));
    text_in(Family::Prose, 14.5f, p.bad, nr.message);
    if (nr.closest.empty()) return;
    text_in(Family::Prose, 12.0f, p.muted, "Closest capabilities:", false);
    const float right = ImGui::GetCursorScreenPos().x + box_inner_width();
    for (size_t i = 0; i < nr.closest.size(); ++i) {
        const ModelSearchHit& h = nr.closest[i];
        const std::string text = h.name + " (" + h.model_display + ")";
        push_font(Family::Prose, 12.0f);
        const float w = ImGui::CalcTextSize(text.c_str()).x;
        pop_font();
        // No exception for the first link: it follows the "Closest capabilities:" label on the
        // same line.
        ImGui::SameLine();
        if (ImGui::GetCursorScreenPos().x + w > right) ImGui::NewLine();
        if (link(text, (h.model_id + "/" + h.key).c_str(), 12.0f)) chosen = h;
    }
}

// Draws the column from top to bottom: notice, no-reading card, then the page held in `s.page`.
// Home and the model page return early; a capability page collects requests from its cards and
// carries them out at the end, because they may change the state the cards are drawn from.
void capability_page_view(AppState& s, const Palette& p, float width) {
    // A start request that could not be met is told on Home until another
    // page opens.
    if (s.notice && !std::holds_alternative<HomePage>(s.page)) s.notice.reset();
    if (s.notice) {
        begin_card(width);
        text_in_default(Family::Bold, 14.5f, "Not opened");
        text_in(Family::Prose, 14.5f, p.bad, *s.notice);
        end_card(p);
        space(10.0f);
    }
    if (s.no_reading) {
        std::optional<ModelSearchHit> chosen;
        // A copy, so the card does not depend on `s.no_reading` staying as it is.
        const NoReading nr = *s.no_reading;
        begin_card(width);
        no_reading_view(nr, s.question_text, p, chosen);
        end_card(p);
        space(10.0f);
        // Runs after the card is closed but before `s.page` is examined, so the code below draws
        // whatever page the state holds after the choice.
        if (chosen) choose_offered_reading(s, *chosen);
    }
    if (std::holds_alternative<HomePage>(s.page)) {
        home_view(s, p, "optimization", width);
        space(24.0f);
        return;
    }
    if (auto* mp = std::get_if<ModelPage>(&s.page)) {
        // Copied because home_view may change the state: a clicked link can replace `s.page`, and
        // a reference into the old ModelPage would then dangle.
        const std::string id = mp->model_id;
        home_view(s, p, id, width);
        space(24.0f);
        return;
    }
    CapabilityPage* page = capability_page(s);
    if (!page) return;
    // Taken out of the state so that the focus is requested for one frame only. A moved-from
    // optional still holds a value, hence the reset that follows.
    std::optional<std::string> focus_request = std::move(s.focus_input);
    s.focus_input.reset();

    std::optional<Reading> chosen_reading;
    if (shows_reading_card(s, *page)) {
        // Tells the routed capability from an alternative reading; the card picks its values and
        // message by it.
        const bool is_routed = same_capability(s.routed->hit, *page);
        begin_card(width);
        question_reading_card(*s.routed, *page, is_routed, s.question_text, p, chosen_reading);
        end_card(p);
        space(10.0f);
    }

    begin_card(width);
    capability_header(*page, p);
    end_card(p);
    space(10.0f);

    FormRequests requests;
    begin_card(width);
    form_view(*page, p, focus_request, requests);
    end_card(p);
    space(10.0f);

    if (page->answer) {
        begin_card(width);
        outcome_heading(*page->answer, p);
        end_card(p);
        space(10.0f);
        // An explanation is shown only with a solved answer, even if another outcome carries one.
        if (page->answer->explanation && page->answer->solved) {
            begin_card(width);
            explanation_view(*page->answer->explanation);
            end_card(p);
            space(10.0f);
        }
    }
    figures_section(*page, p, width);

    // Reset comes before the computation, so that start_compute works on the example's values.
    // Reset also starts one itself; otherwise the old answer would stay below a form it does not
    // belong to.
    if (requests.reset) reset_page(s);
    if (requests.compute || requests.reset) start_compute(s);
    // Comes last because opening another capability may replace the page that `page` points to;
    // nothing after this uses that pointer.
    if (chosen_reading) open_routed_capability(s, chosen_reading->first, chosen_reading->second);
    space(24.0f);
}

}  // namespace qz::desktop
