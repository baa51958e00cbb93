// Record texts in the window's notation: every method and assumption of the
// built-in model as the answer card shows them, with a glyph for each
// character.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <set>
#include <string>

#include "../math/math_fonts.h"
#include "core/pack.h"
#include "data/descriptor.h"
#include "model.h"
#include "shell/fonts.h"
#include "text/notation.h"
#include "text/utf8.h"

namespace qz::desktop {
namespace {

std::string code_point(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Every method (the answer card's name line), assumption, purpose and
// output or input meaning of the 72 capabilities: no ASCII relation sign is
// left, a caret only where the exponent has no raised form, the small face
// has every character, and the bold face of the figures' titles every
// character of the meanings.
TEST(ShownNotation, EveryPlainTextOfTheModel) {
    testing::math_test_atlas();
    const ImFont* small = font_for(Family::Prose, 12.0f);
    ASSERT_NE(small, nullptr);
    const ImFont* title_face = font_for(Family::Bold, 15.0f);
    ASSERT_NE(title_face, nullptr);
    const std::vector<core::Procedure>& procedures = opt::model_pack().procedures;
    const ModelDescriptor* descriptor = load_model("optimization");
    ASSERT_NE(descriptor, nullptr);
    ASSERT_EQ(procedures.size(), 72u);
    std::set<std::string> carets;
    std::set<std::string> shown_texts;
    size_t changed = 0;
    std::string missing;
    for (const core::Procedure& p : procedures) {
        std::vector<std::string> texts = p.assumptions;
        texts.push_back(p.name + ": " + p.method);
        // The purpose, the outputs' meanings and the meanings of inputs
        // other than text inputs (those spell what to type) are shown in the
        // same notation.
        const auto cap = descriptor->caps.find(p.key);
        ASSERT_NE(cap, descriptor->caps.end()) << p.key;
        texts.push_back(cap->second.purpose);
        // The meanings also make the figures' titles, shown in the bold face.
        std::vector<std::string> meanings;
        for (const auto& o : cap->second.outputs) meanings.push_back(o.meaning);
        for (const core::InputSpec& in : p.inputs)
            if (in.type != "text") meanings.push_back(in.meaning);
        texts.insert(texts.end(), meanings.begin(), meanings.end());
        for (const std::string& meaning : meanings) {
            const std::string shown = text::shown_notation(meaning);
            for (size_t i = 0, len = 0; i < shown.size(); i += len) {
                const char32_t c = utf8::decode_at(shown, i, len);
                if (!title_face->FindGlyphNoFallback(static_cast<ImWchar>(c)))
                    missing += p.key + " title " + code_point(c) + " ";
            }
        }
        for (const std::string& text : texts) {
            const std::string shown = text::shown_notation(text);
            changed += shown != text;
            shown_texts.insert(shown);
            for (const char* ascii : {">=", "<=", "!="})
                EXPECT_EQ(shown.find(ascii), std::string::npos) << p.key << ": " << shown;
            if (shown.find('^') != std::string::npos) carets.insert(p.key + ": " + shown);
            for (size_t i = 0, len = 0; i < shown.size(); i += len) {
                const char32_t c = utf8::decode_at(shown, i, len);
                if (!small->FindGlyphNoFallback(static_cast<ImWchar>(c))) missing += p.key + " " + code_point(c) + " ";
            }
        }
    }
    EXPECT_EQ(missing, "");
    EXPECT_GE(changed, 25u) << "the model's texts hold many signs and exponents";
    for (const char* text : {"a \u2260 0", "1 \u2264 c \u2264 N",
                             "Reorder point with safety stock: z = Phi\u207B\u00B9(SL); ROP = d L + z sigma sqrt(L)"})
        EXPECT_EQ(shown_texts.count(text), 1u) << text;
    // The one exponent without a raised form: w_j.
    EXPECT_EQ(carets, (std::set<std::string>{"weighted_product_model: Weighted product model: linear "
                                             "normalisation (x / max for benefits, min / x for costs), then "
                                             "P_i = prod_j n_ij^{w_j}"}));
}

}  // namespace
}  // namespace qz::desktop
