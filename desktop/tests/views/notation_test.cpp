// Record texts in the window's notation: the signs and exponents that change,
// those that must not, and every method and assumption of the built-in model
// as the answer card shows them, with a glyph for each character.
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
#include "text/utf8.h"
#include "views/notation.h"

namespace qz::desktop {
namespace {

TEST(ShownNotation, SignsAndExponents) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"fixed cost >= 0", "fixed cost \u2265 0"},
        {"1 <= c <= N", "1 \u2264 c \u2264 N"},
        {"4ac - b^2 != 0 (an isolated critical point)", "4ac - b\u00B2 \u2260 0 (an isolated critical point)"},
        {"x>=-1, y<=+2", "x\u2265-1, y\u2264+2"},
        {"u_i + v_j <= c_ij)", "u_i + v_j \u2264 c_ij)"},
        // Arrows and longer operators stay.
        {"a <=> b, a <== b, x >>= 1, a <<= 2, p => q, a->=b, a !== b, a =>= b", nullptr},
        {"<=", "\u2264"},
        {"=", nullptr},
        {"!", nullptr},
        // Exponents after a letter, digit, bracket, norm or prime.
        {"2 pi r^2 + 2V/r", "2 pi r\u00B2 + 2V/r"},
        {"H (Q-s)^2/(2Q) + B s^2/(2Q)", "H (Q-s)\u00B2/(2Q) + B s\u00B2/(2Q)"},
        {"c_B B^-1 and Phi^{-1}(SL) and 10^{+12}",
         "c_B B\u207B\u00B9 and Phi\u207B\u00B9(SL) and 10\u207A\u00B9\u00B2"},
        {"[Q A^T; A 0], g^T g / g^T Q g", "[Q A\u1D40; A 0], g\u1D40 g / g\u1D40 Q g"},
        {"x^n, 2^{n}, ||x||^2, f'^2, \u03C3^2", "x\u207F, 2\u207F, ||x||\u00B2, f'\u00B2, \u03C3\u00B2"},
        {"0123456789: x^0123456789", "0123456789: x\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079"},
        {"x^2.", "x\u00B2."},
        // Carets that are not such an exponent stay with what follows them.
        {"^2 and a ^ 2 and a^ and x^-", nullptr},
        {"x^0.5, 2^nd, x^Tx, x^T_1, n_ij^{w_j}, x^{}, x^{2, x^{-}", nullptr},
        {"x^^2, x^{T}y", "x^^2, x\u1D40y"},
        {"", nullptr},
        {"\xFF^2 <= \xC3", "\xFF\u00B2 \u2264 \xC3"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown_notation(c.text), c.shown ? c.shown : c.text) << c.text;
}

std::string code_point(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Every method (the answer card's name line), assumption, purpose and
// output or input meaning of the 72 capabilities: no ASCII relation sign is
// left, a caret only where the
// exponent has no raised form, and the small face has every character.
TEST(ShownNotation, EveryPlainTextOfTheModel) {
    testing::math_test_atlas();
    const ImFont* small = font_for(Family::Prose, 12.0f);
    ASSERT_NE(small, nullptr);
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
        for (const auto& o : cap->second.outputs) texts.push_back(o.meaning);
        for (const core::InputSpec& in : p.inputs)
            if (in.type != "text") texts.push_back(in.meaning);
        for (const std::string& text : texts) {
            const std::string shown = shown_notation(text);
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
