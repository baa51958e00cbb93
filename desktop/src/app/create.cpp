// Application creation and the warm-up thread.
#include "app/create.h"

#include <imgui.h>

#include <cstdio>

#include "ask/index.h"
#include "shell/fonts.h"
#include "shell/identity.h"
#include "route/question.h"
#include "shell/theme.h"
#include "shell/threads.h"
#include "model.h"
#include "pages/pages.h"
#include "text/dropped.h"
#include "views/views.h"

namespace qz::desktop {

bool choose_theme(const std::optional<std::string>& theme, bool (*system_dark)()) {
    if (theme && *theme == "dark") return true;
    if (theme && *theme == "light") return false;
    return system_dark();
}

std::optional<std::string> open_first_page(AppState& s, const StartOptions& o) {
    if (o.ask) {
        // The question field holds the question as a typed or pasted one
        // would be: without the characters that say nothing.
        s.question_text = text::without_dropped(*o.ask);
        submit_question(s);
        return std::nullopt;
    }
    if (!o.open) return std::nullopt;
    const std::string& open = *o.open;
    size_t slash = open.find('/');
    std::string model = open.substr(0, slash);
    std::string cap = slash == std::string::npos ? std::string() : open.substr(slash + 1);
    std::optional<std::string> notice;
    if (model != kModelId) {
        notice = "Cannot open \"" + open + "\": there is no model \"" + model + "\"; this program has the model \"" +
                 std::string(kModelId) + "\".";
    } else if (cap.empty()) {
        show_page(s, ModelPage{model});
    } else if (!form_data(cap)) {
        notice = "Cannot open \"" + open + "\": no capability of " + std::string(kModelId) + " has the key \"" + cap +
                 "\". Search the capabilities on the left.";
    } else {
        open_capability_page(s, model, cap, true);
    }
    s.notice = notice;
    return notice;
}

// Loads the built-in model and builds the question reader's index (by one
// search), so that the first question or search finds both ready.
void warm_up() {
    // The reading index serves both the search and the question reader.
    (void)ask::reading_index(opt::model_pack());
}

std::unique_ptr<AppState> create_app(const StartOptions& o) {
    // The window may have built the fonts while it opened.
    if (!ImGui::GetIO().Fonts->IsBuilt()) install_fonts();
    bool dark = choose_theme(o.theme, system_prefers_dark);
    apply_theme(dark);
    auto s = std::make_unique<AppState>();
    spawn_detached(warm_up);
    s->dark = dark;
    if (auto notice = open_first_page(*s, o)) {
        std::fprintf(stderr, "%s: %s\n", program_name().c_str(), notice->c_str());
        std::fflush(stderr);
    }
    return s;
}

}  // namespace qz::desktop
