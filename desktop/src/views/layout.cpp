// Toolkit-free numbers and texts of the page views.
#include "views/layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/outcome.h"
#include "route/route.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {
// The quotient is compared as a float before the cast, so a huge width cannot overflow the int. At
// 330 per column, 700 gives floor(2.12) = 2, and 1200 gives 3.
int columns_by(float width, float per, int most) {
    const float q = std::floor(width / per);
    // Written as a negation so that a NaN quotient also ends up at one column.
    if (!(q >= 1.0f)) return 1;
    return q >= static_cast<float>(most) ? most : static_cast<int>(q);
}

// std::to_chars ignores the locale, so the decimal mark is a point. A number too long for the
// buffer, such as 1e70, comes back as "0".
std::string fixed(double v, int digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
}  // namespace

int form_columns(float width) { return columns_by(width, 330.0f, 3); }
int home_columns(float width) { return columns_by(width, 360.0f, 3); }
int figure_columns(float width) { return width >= 900.0f ? 2 : 1; }

DisplaySize figure_display_size(float available, int w, int h) {
    // Also keeps the division by `w` below away from zero.
    if (w <= 0 || h <= 0) return {0, 0};
    // Half the texture width times 1.6 is 0.8 w: a 1000 x 500 texture shows at 800 x 400, or at
    // 600 x 300 when only 600 is available.
    const float width = std::min(available, 0.5f * static_cast<float>(w) * 1.6f);
    return {width, width * static_cast<float>(h) / static_cast<float>(w)};
}

std::string input_meaning_text(std::string_view meaning, bool required) {
    constexpr std::string_view kOptional = "(optional)";
    std::string_view m = meaning;
    while (!m.empty() && (m.back() == ' ' || m.back() == '\t')) m.remove_suffix(1);
    // Trailing blanks are dropped for this test only; the returned text keeps them.
    if (required || (m.size() >= kOptional.size() && m.substr(m.size() - kOptional.size()) == kOptional))
        return std::string(meaning);
    return std::string(meaning) + " (optional)";
}

const char* outcome_heading_text(std::string_view outcome) {
    // Two codes the views know although no step of the engine gives them.
    if (outcome == "NO_SOLUTION") return "No admissible answer";
    if (outcome == "MISSING_INPUT") return "A value is missing";
    const std::optional<core::Outcome> code = core::outcome_from_name(outcome);
    if (!code) return "Not computed";
    switch (*code) {
        case core::Outcome::Solved: return "Answer";
        case core::Outcome::Ambiguous: return "More than one reading";
        case core::Outcome::OutOfScope: return "Outside this model";
        case core::Outcome::InvalidInput: return "An input cannot be used";
        case core::Outcome::UnrecognizedFormat: return "Not understood";
        case core::Outcome::NeedsInput:
        case core::Outcome::InternalError: return "Not computed";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is not handled.
    return "Not computed";
}

std::string elapsed_text(double ms) {
    // The digits are chosen before rounding, so 99.97 is shown as "100.0" and not "100".
    const int digits = ms < 1.0 ? 2 : ms < 100.0 ? 1 : 0;
    return "Computed in " + fixed(ms, digits) + " ms on this computer.";
}

std::string cut_shown_value(std::string_view text) {
    size_t chars = 0, i = 0;
    for (; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes count. The
        // loop stops on the lead byte of character 1501, and the cut never splits a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == 1500) break;
            ++chars;
        }
    }
    if (i >= text.size()) return std::string(text);
    return std::string(text.substr(0, i)) + " \xE2\x80\xA6";
}

std::string clipboard_text(const AnswerRow& row) {
    return row.unit.empty() ? row.full : row.full + " " + row.unit;
}

std::string model_count_line(size_t capabilities, size_t topics, std::string_view version) {
    return std::to_string(capabilities) + " capabilities in " + std::to_string(topics) +
           " topics \xC2\xB7 version " + std::string(version);
}

// Touches the form only; an answer already on the page stays until a new computation replaces it.
void reset_form(CapabilityForm& form) {
    for (InputField& f : form.inputs) {
        f.value = f.example_value;
        f.value_unit = f.example_unit;
    }
    form.target = form.example_target;
    form.from_question = false;
}

void reset_page(AppState& s) {
    CapabilityPage* page = capability_page(s);
    if (!page) return;
    reset_form(page->form);
    // shows_reading_card needs both of these, so clearing them takes the card off the page.
    s.routed.reset();
    s.routed_page.reset();
}

bool ask_enabled(std::string_view question_text) { return !text::trim_white(question_text).empty(); }

std::string question_echo(std::string_view question_text) {
    return "Your question: " + std::string(text::trim_white(question_text));
}

}  // namespace qz::desktop
