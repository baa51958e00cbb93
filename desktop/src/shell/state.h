// The application state: everything the window shows from one frame to the
// next, touched only on the user-interface thread. Several fields are
// one-shot requests between parts of the window: the writer sets them, the
// reader acts on them on its next drawing and resets them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "shell/channel.h"
#include "data/descriptor.h"
#include "json/json.h"
#include "model.h"

namespace qz::desktop {

// One figure ready for display: its texts and, when rasterising succeeded,
// straight-alpha RGBA pixels (width x height x 4 bytes).
struct FigureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
struct RenderedFigure {
    std::string slug, title, caption, svg;
    std::shared_ptr<const FigureImage> image;
};

// One shown figure of a capability page; `texture` is the toolkit's texture
// handle (0 for none), released when the view is dropped.
struct FigureView {
    RenderedFigure figure;
    uintptr_t texture = 0;
    FigureView() = default;
    FigureView(RenderedFigure f, uintptr_t t) : figure(std::move(f)), texture(t) {}
    FigureView(FigureView&& o) noexcept : figure(std::move(o.figure)), texture(std::exchange(o.texture, 0)) {}
    FigureView& operator=(FigureView&& o) noexcept;
    FigureView(const FigureView&) = delete;
    FigureView& operator=(const FigureView&) = delete;
    ~FigureView();
    // How a texture is released (set by the window; none in tests).
    static void (*release_texture)(uintptr_t);
};

struct AnswerRow {
    std::string symbol, meaning, shown, full, unit;
};
// The answer a capability page shows.
struct AnswerView {
    std::string outcome;
    std::string message;
    std::vector<AnswerRow> rows;
    std::string name_line;
    std::vector<std::string> assumptions;
    std::optional<std::string> explanation;
    double elapsed_ms = 0;
    bool solved = false;
};

struct InputField {
    std::string symbol, meaning, unit, type;
    std::vector<std::string> choices;
    std::string value, value_unit, example_value, example_unit;
    bool required = false;
};
struct CapabilityForm {
    std::string key;
    std::vector<InputField> inputs;
    std::optional<std::string> target, example_target;
    std::string model_id;
    bool any_target = false;
    // The inputs hold values a question stated (the others emptied), not
    // the worked example; Reset puts the worked example back.
    bool from_question = false;
};

// An open capability page.
struct CapabilityPage {
    std::string key;
    std::string title;
    std::string topic;
    CapabilityForm form;
    std::vector<FigureView> figures;
    std::optional<AnswerView> answer;
    std::string answer_text;
    std::string model_id;
    // The built-in model (shared, read-only) and the capability's entry in
    // its descriptor, when it has one; both live for the whole run.
    const opt::ModelEntry* model = &opt::kModelEntry;
    const CapData* descriptor = nullptr;
    bool figures_dark = true;
    bool busy = false;
};

struct HomePage {};
struct ModelPage {
    std::string model_id;
};
using Page = std::variant<HomePage, ModelPage, std::unique_ptr<CapabilityPage>>;

// What a worker posts on the results channel.
struct AnswerMessage {
    AnswerView answer;
    std::string request_text;
    std::vector<RenderedFigure> figures;
    uint64_t generation = 0;
    bool dark = true;
};
struct FiguresMessage {
    std::vector<RenderedFigure> figures;
    uint64_t generation = 0;
    bool dark = true;
};
using ComputeMessage = std::variant<AnswerMessage, FiguresMessage>;

struct ModelSearchHit {
    std::string key, name, topic, model_display, model_id;
    float score = 0;
};
// The values a reading gave one capability: (symbol, value text, unit
// text) as its form shows them, and the reader's value of each entry in the
// same order, so that a form of another capability writes it for its own
// field.
struct ReadValues {
    std::vector<std::tuple<std::string, std::string, std::string>> values;
    std::vector<json::Value> read;
};
// The readings the reader offered for other capabilities, by capability key.
using OtherReadings = std::vector<std::pair<std::string, ReadValues>>;

struct RoutedQuestion {
    ModelSearchHit hit;
    std::vector<std::tuple<std::string, std::string, std::string>> values;
    std::vector<json::Value> read;  // the reader's value of each entry of `values`
    std::optional<std::string> asked;
    std::vector<ModelSearchHit> others;
    // The values the reader read for some of `others` (the rest take `values`
    // by symbol).
    OtherReadings readings;
    std::string outcome, message;
    std::vector<std::string> needs;
    bool answered = false;
    // The user chose `hit` among readings the reader could not tell apart:
    // its page computes once nothing required is left empty.
    bool chosen = false;
};
// A question that opened no capability page: one no capability reads (the
// card offers the closest capabilities), or one that several capabilities
// read alike (the card offers `closest` as the readings to choose from).
struct NoReading {
    std::string message;
    std::vector<ModelSearchHit> closest;
    // The values the reader read for some of `closest`; choosing one of
    // those opens it with them.
    OtherReadings readings = {};
    // The reader read the question alike for each of `closest` (the outcome
    // AMBIGUOUS): a choice of readings, not a question left unread.
    bool choose = false;
};

struct AppState {
    Page page = HomePage{};
    Channel<ComputeMessage> results;  // receiving end, drained by update
    Channel<ComputeMessage>::Sender results_tx = results.sender();
    std::string search_text;
    std::string question_text;
    std::optional<RoutedQuestion> routed;
    std::optional<NoReading> no_reading;  // shown on Home, dropped by any other page
    std::optional<std::string> focus_input;                      // one-shot
    std::optional<std::pair<std::string, std::string>> routed_page;
    std::optional<std::pair<std::string, std::string>> last_opened;  // one-shot
    uint64_t search_selection = 0;
    uint64_t generation = 0;
    bool dark = true;
    bool focus_search = false;   // one-shot
    // Ctrl+K asks for the search field's text to be selected once the field
    // has the focus, so that typing replaces it.
    bool select_search = false;
    // A start request that could not be met ("--open" of an unknown key),
    // shown above Home until another page opens.
    std::optional<std::string> notice;
    bool about_open = false;
    bool scroll_to_top = false;  // one-shot
    // Starts a detached worker; false when no thread could be started. Empty
    // means a real thread with a 64 MiB stack (tests put their own here).
    std::function<bool(std::function<void()>)> spawn;
};

// The shown capability page, or none.
CapabilityPage* capability_page(AppState& s);

// Shows a page. Every page change makes results still on their way stale:
// the generation grows, so an answer started on the previous page is never
// shown under the new page's title. The no-reading card stands on Home
// only: any other page drops it, so that it never stands over a page it
// does not belong to.
void show_page(AppState& s, Page page);

}  // namespace qz::desktop
