// Questions in words: submit_question and open_routed_capability.
#include "route/question.h"

#include <optional>
#include <string>
#include <tuple>

#include "compute/worker.h"
#include "pages/pages.h"
#include "route/field_text.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {

bool blank(std::string_view text) { return text::trim_white(text).empty(); }

}  // namespace

void submit_question(AppState& s) { submit_question(s, [](std::string_view q) { return route_question(q); }); }

void submit_question(AppState& s, const RouteFn& route) {
    const std::string t(text::trim_white(s.question_text));
    if (t.empty()) return;
    RouteResult result = route(t);
    if (auto* nr = std::get_if<NoReading>(&result)) {
        s.routed.reset();
        s.routed_page.reset();
        s.no_reading = std::move(*nr);
        // The card stands on Home: a capability page left under it would
        // show another question's values or answer as if they were this
        // question's. Dropping the page also makes its running computation
        // stale.
        show_page(s, HomePage{});
        s.scroll_to_top = true;
        return;
    }
    s.no_reading.reset();
    s.routed = std::move(std::get<RoutedQuestion>(result));
    const std::string model_id = s.routed->hit.model_id;
    const std::string key = s.routed->hit.key;
    open_routed_capability(s, model_id, key);
}

void open_routed_capability(AppState& s, std::string_view model_id, std::string_view key) {
    if (!s.routed) {
        open_capability_page(s, model_id, key, true);
        return;
    }
    RoutedQuestion rq = clone_routed_question(*s.routed);
    const bool same = rq.hit.model_id == model_id && rq.hit.key == key;
    // Another capability the reader offered with its own reading takes the
    // values read for it, not those of the routed capability.
    if (const ReadValues* own = same ? nullptr : values_for(rq, key)) {
        ReadValues taken = *own;
        rq.values = std::move(taken.values);
        rq.read = std::move(taken.read);
    }
    open_capability_page(s, model_id, key, false);
    CapabilityPage* page = capability_page(s);
    // open_capability_page changes nothing for a key without a form.
    if (!page || page->key != key || page->model_id != model_id) return;
    s.routed_page = std::make_pair(std::string(model_id), std::string(key));
    CapabilityForm& form = page->form;

    if (form.any_target && rq.asked)
        for (const InputField& f : form.inputs)
            if (f.symbol == *rq.asked) {
                form.target = *rq.asked;
                break;
            }
    // The quantity to find is not an input to fill.
    auto other_than_target = [&form](const InputField& f) { return !form.target || f.symbol != *form.target; };

    std::optional<std::string> missing;
    if (!form.inputs.empty()) {
        size_t stated = 0;
        for (const InputField& f : form.inputs) {
            if (!other_than_target(f)) continue;
            for (const auto& v : rq.values)
                if (std::get<0>(v) == f.symbol) {
                    ++stated;
                    break;
                }
        }
        if (stated == 0 && !same) {
            // Another reading that takes none of the read values computes
            // its worked example unchanged.
            start_compute(s);
            return;
        }
        form.from_question = true;
        const core::Procedure* procedure = core::find_procedure(page->model->get_pack().procedures, form.key);
        for (InputField& f : form.inputs) {
            if (!other_than_target(f)) continue;
            std::optional<size_t> at;
            for (size_t i = 0; i < rq.values.size() && !at; ++i)
                if (std::get<0>(rq.values[i]) == f.symbol) at = i;
            if (!at) {
                f.value.clear();
                continue;
            }
            // The read value written for this field's own type (another
            // reading's field of the same symbol may be of another type).
            auto [value, unit] = std::pair(std::get<1>(rq.values[*at]), std::get<2>(rq.values[*at]));
            const core::InputSpec* input = procedure ? find_input(*procedure, f.symbol) : nullptr;
            if (input && *at < rq.read.size()) std::tie(value, unit) = field_texts(rq.read[*at], *input);
            f.value = std::move(value);
            if (!f.unit.empty() && f.unit != "1") f.value_unit = std::move(unit);
        }
        for (const InputField& f : form.inputs)
            if (f.required && other_than_target(f) && blank(f.value)) {
                missing = f.symbol;
                break;
            }
    }

    if (same) {
        if (rq.answered || (rq.chosen && !missing)) {
            start_compute(s);
        } else {
            s.focus_input = rq.needs.empty() ? missing : std::optional<std::string>(rq.needs.front());
        }
    } else if (!missing) {
        start_compute(s);
    } else {
        s.focus_input = missing;
    }
}

void choose_offered_reading(AppState& s, const ModelSearchHit& chosen) {
    std::optional<RoutedQuestion> routed;
    if (s.no_reading) routed = chosen_reading(*s.no_reading, chosen);
    s.no_reading.reset();
    if (!routed) {
        open_capability_page(s, chosen.model_id, chosen.key, true);
        return;
    }
    s.routed = std::move(*routed);
    open_routed_capability(s, chosen.model_id, chosen.key);
}

}  // namespace qz::desktop
