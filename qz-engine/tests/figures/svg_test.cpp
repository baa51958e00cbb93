/*
 * Checks how a figure's title, body and caption become a complete SVG document and how the
 * finished figures are listed as JSON. svg_document appends to the caller's vector, and the number
 * in a slug and in the element ids follows from the figure's position there, so the order of calls
 * matters. The style sheet, the palette that swaps its colours and the escaping of text are pinned
 * separately, since the document embeds the sheet and the escaped texts.
 */
#include "figures/svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "figures/palette.h"

namespace qz::figures::testing {
namespace {

// A written-out copy rather than a reference to kStyleSheet, so that a change to the sheet shows
// up here. The whole-document test embeds the same copy.
constexpr std::string_view kExpectedSheet =
    ".qzp-g{stroke:#8a879455;stroke-width:1}.qzp-f{fill:none;stroke:#8a8794}.qzp-t{fill:#6b6877;font-family:ui-"
    "monospace,Menlo,Consolas,monospace;font-size:14px}.qzp-l{fill:#66636f;font-size:15px;font-weight:600}.qzp-c{"
    "fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}.qzp-c2,.qzp-c3,.qzp-c4{"
    "fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}.qzp-c2{stroke:#18a874}.qzp-c3{stroke:#"
    "7a5cf0}.qzp-c4{stroke:#8a8794;stroke-width:1.8}.qzp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}.qzp-mt{fill:"
    "#0f7a54;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}.qzp-d{fill:#e0306f}."
    "qzp-d2{fill:#18a874}.qzp-d3{fill:#7a5cf0}.qzp-d4{fill:#8a8794}.qzp-b{fill:#e0306f99}.qzp-b2{fill:#18a87499}."
    "qzp-b3{fill:#7a5cf099}.qzp-b4{fill:#8a879473}.qzp-s{fill:#e0306f40}.qzp-s2{fill:#18a87440}.qzp-s3{fill:#"
    "7a5cf040}.qzp-s4{fill:#8a879440}.qzp-bt{fill:#66636f;font-size:13px;font-weight:600}.qzp-lt{fill:#66636f;font-"
    "size:13px}.qzp-k{fill:none;stroke:#8a8794;stroke-width:2}.qzp-vt{fill:#0f7a54;font-family:ui-monospace,Menlo,"
    "Consolas,monospace;font-size:13px}.qzp-hp{fill:#e0306f}.qzp-hn{fill:#7a5cf0}.qzp-ht{fill:#66636f;font-family:"
    "ui-monospace,Menlo,Consolas,monospace}.qzp-mt,.qzp-bt,.qzp-lt,.qzp-vt{stroke:#fffffe;stroke-width:3.5;stroke-"
    "linejoin:round;paint-order:stroke}";

// The default caption serves tests that look only at the body or at the number of figures.
FigureContent content(std::string title, std::string body = "", std::string caption = "A caption.") {
    return FigureContent{std::move(title), std::move(body), std::move(caption)};
}

TEST(FigureDocument, StyleSheetIsTheFixedText) {
    EXPECT_EQ(kStyleSheet, kExpectedSheet);
    EXPECT_EQ(kStyleSheet.size(), 1335u);
}

// The dark palette swaps colour texts of the style sheet: each light colour
// stands in it as written, and every colour it writes is either swapped or
// one of the series colours that both themes keep.
TEST(FigureDocument, DarkPaletteSwapsColoursOfTheStyleSheet) {
    // Collects the light colours for two purposes: insert reports a colour listed twice, and the
    // scan of the sheet below looks its colours up here.
    std::set<std::string> light;
    for (const ColourSwap& swap : kDarkPalette) {
        EXPECT_NE(kStyleSheet.find(swap.light), std::string_view::npos) << swap.light;
        EXPECT_TRUE(light.insert(std::string(swap.light)).second) << swap.light << " twice";
        // regex_match must cover the whole text, so a dark colour has exactly six lower-case
        // digits and no alpha part.
        EXPECT_TRUE(std::regex_match(std::string(swap.dark), std::regex("#[0-9a-f]{6}"))) << swap.dark;
        EXPECT_EQ(themed_colour(swap.light, true), swap.dark);
        EXPECT_EQ(themed_colour(swap.light, false), swap.light);
    }
    const std::set<std::string> kept = {"#e0306f", "#18a874", "#7a5cf0"};
    // Takes the first six digits only, so "#8a879455" is found as "#8a8794" and its alpha part is
    // ignored.
    static const std::regex colour("#[0-9a-fA-F]{6}");
    // The regex iterators point into this string, so it has to outlive the loop.
    const std::string sheet(kStyleSheet);
    size_t seen = 0;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), colour); it != std::sregex_iterator(); ++it, ++seen)
        EXPECT_TRUE(light.count(it->str()) || kept.count(it->str())) << it->str() << " has no dark pair";
    // Guards the loop above, which would pass without checking anything if the pattern matched
    // nothing.
    EXPECT_GT(seen, 30u);
    // A colour without a palette entry comes back unchanged even in the dark theme.
    EXPECT_EQ(themed_colour("#e0306f", true), "#e0306f");
}

TEST(FigureDocument, WholeDocumentOfTheFirstFigure) {
    std::vector<Figure> figures;
    // The slug base turns "linear_program" into "linear-program", and both uses of CLIPID in the
    // body must receive the same id, or the reference would point at nothing. The suffix brings
    // its own leading space because it is joined to the caption as it stands.
    svg_document(" Your inputs: x = 1.", slug_base("linear_program"), figures,
                 content("A<B&C", "<rect clip-path=\"url(#CLIPID)\"/><use href=\"#CLIPID\"/>", "It's \"fine\"."));
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "linear-program-live-1");
    EXPECT_EQ(f.title, "A<B&C");
    EXPECT_EQ(f.caption, "It's \"fine\". Your inputs: x = 1.");
    // Title and caption are escaped only inside the SVG; the fields checked above keep the raw
    // text. The ids end in -t for the title, -d for the description and -k for the placeholder.
    const std::string expected =
        "<svg class=\"qzp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"qzr-linear-program-1-t\" "
        "aria-describedby=\"qzr-linear-program-1-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, "
        "sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
        std::string(kExpectedSheet) +
        "</style><title id=\"qzr-linear-program-1-t\">A&lt;B&amp;C</title><desc id=\"qzr-linear-program-1-d\">It's "
        "&quot;fine&quot;. Your inputs: x = 1.</desc><rect clip-path=\"url(#qzr-linear-program-1-k)\"/><use "
        "href=\"#qzr-linear-program-1-k\"/></svg>";
    EXPECT_EQ(f.svg, expected);
}

TEST(FigureDocument, ElementsWithNumbersThatAreNotFiniteAreNotDrawn) {
    struct Case {
        const char* body;
        bool non_finite;
    };
    // What decides is where the word stands: "nan" as a coordinate or inside translate() counts,
    // while the same word as an id or as text content does not. A huge but finite 1e+300 is still
    // drawn.
    const Case cases[] = {
        {"<rect x=\"134.0\" y=\"-nan\" width=\"59.0\" height=\"nan\"/>", true},
        {"<line x1=\"96\" y1=\"-inf\"/>", true},
        {"<path d=\"M96.0,12.5 L inf,3.0\"/>", true},
        {"<circle cx=\"1.0\" cy=\"2.0\" r=\"inf\"/>", true},
        {"<text transform=\"translate(nan,161.0) rotate(-90)\">x</text>", true},
        {"<rect x=\"1.0\" fill-opacity=\"nan\"/>", true},
        // Names and texts are not numbers: a node called inf, an id, a class.
        {"<text class=\"qzp-inf\" x=\"1.0\" y=\"2.0\">inf</text><g id=\"nan\"/>", false},
        {"<rect x=\"1e+300\" y=\"-0.0\" width=\"12\" height=\"10\"/>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(writes_non_finite(c.body), c.non_finite);
        std::vector<Figure> figures;
        svg_document("", "k", figures, content("T", c.body));
        // A body with such a number adds no figure at all, instead of one with the element left
        // out.
        EXPECT_EQ(figures.size(), c.non_finite ? 0u : 1u);
    }
}

TEST(FigureDocument, AtMostFourFiguresNumberedInOrder) {
    std::vector<Figure> figures;
    // Absent content adds nothing and uses up no number, so the first real figure below is still
    // number 1.
    svg_document("", "k", figures, std::nullopt);
    EXPECT_TRUE(figures.empty());
    // The fifth call finds four figures present and leaves the vector as it is.
    for (int i = 1; i <= 5; ++i) svg_document("", "k", figures, content("T" + std::to_string(i), "<g/>", "C."));
    ASSERT_EQ(figures.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(figures[i].slug, "k-live-" + n);
        EXPECT_EQ(figures[i].title, "T" + n);
        EXPECT_EQ(figures[i].caption, "C.");  // empty suffix leaves the caption as it is
        EXPECT_NE(figures[i].svg.find("aria-labelledby=\"qzr-k-" + n + "-t\""), std::string::npos);
    }
}

TEST(FigureDocument, BodyWithoutPlaceholderIsInsertedUnchanged) {
    std::vector<Figure> figures;
    svg_document("", "a-b", figures, content("t", "<g><text>a &amp; b</text></g>"));
    // The body is markup already, so its "&amp;" must not be escaped a second time.
    EXPECT_NE(figures[0].svg.find("</desc><g><text>a &amp; b</text></g></svg>"), std::string::npos);
}

TEST(FigureDocument, EscapingKeepsApostrophesAndDropsControlCharacters) {
    EXPECT_EQ(xml_escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
    // Text that is already escaped gets escaped again, so xml_escape must be applied once only.
    EXPECT_EQ(xml_escape("&lt;"), "&amp;lt;");
    // Characters XML does not allow are dropped; tab, line feed and carriage return stay.
    EXPECT_EQ(xml_escape(std::string("a\x01" "b\x1f" "c\td\ne\rf") + '\0' + "g"), "abc\td\ne\rfg");
    // Bytes that are not UTF-8 become the replacement character; UTF-8 passes unchanged.
    EXPECT_EQ(xml_escape("x\xff" "y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(xml_escape("\xE2\x88\x92" "3 \xC3\xA9"), "\xE2\x88\x92" "3 \xC3\xA9");
}

TEST(FigureDocument, FigureListAsJson) {
    std::vector<Figure> figures;
    svg_document("", "k", figures, content("T\"", "", "C"));
    const std::string json = figures_json(figures);
    // rfind with position 0 can match only at the start, which makes this a prefix test that skips
    // the long SVG text.
    EXPECT_EQ(json.rfind("[{\"slug\":\"k-live-1\",\"title\":\"T\\\"\",\"svg\":\"<svg class=\\\"qzp\\\"", 0), 0u);
    // The expected ending is 17 characters long; both numbers change together if the caption does.
    EXPECT_EQ(json.substr(json.size() - 17), "\",\"caption\":\"C\"}]");
    EXPECT_EQ(figures_json({}), "[]");
}

}  // namespace
}  // namespace qz::figures::testing
