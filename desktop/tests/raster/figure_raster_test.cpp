// The figure rasteriser: number bounding, path clipping, recolouring, image
// size, straight alpha and the private fonts.
#include "raster/figure_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "figures/palette.h"
#include "figures/svg.h"

namespace qz::raster {
namespace {

std::string doc(const std::string& body, const std::string& size = "width=\"520\" height=\"340\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 340\" " + size + ">" + body + "</svg>";
}

TEST(FigureRasterNumbers, TrimAndClamp) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{2.5, "2.5"}, {3, "3"}, {0.004, "0"}, {-0.004, "-0"}, {100000, "100000"},
                 {-100000, "-100000"}, {4520, "4520"}, {1.005, "1"}, {12.345678, "12.35"}};
    for (const Case& c : cases) EXPECT_EQ(trim_number(c.v), c.text) << c.v;

    struct Token {
        const char* in;
        const char* out;
    } tokens[] = {{"1e6", "100000"},  {"-1e6", "-100000"}, {"1e999", "0"},        {"-1e999", "0"},
                  {"100000", "100000"}, {"99.5", "99.5"},   {"1e", "1e"},          {"1.2.3", "1.2.3"},
                  {"+5", "+5"},       {"100001", "100000"}, {"1e-999", "1e-999"}, {"007", "007"}};
    for (const Token& t : tokens) {
        std::string out;
        clamp_svg_number(t.in, out);
        EXPECT_EQ(out, t.out) << t.in;
    }
    EXPECT_EQ(sanitise_svg_numbers("1e6"), "100000");
    EXPECT_EQ(sanitise_svg_numbers("auto"), "auto");
    EXPECT_EQ(sanitise_svg_numbers("10 -2e7,3-4"), "10 -100000,3-4");
    EXPECT_EQ(sanitise_svg_numbers("5e-3e"), "5e-3e");
}

TEST(FigureRasterNumbers, AttributesRewrittenOnlyWhenNamedAfterASpace) {
    EXPECT_EQ(prepare_svg("<rect width=\"1e6\" height=\"1e999\"/>", false), "<rect width=\"100000\" height=\"0\"/>");
    EXPECT_EQ(prepare_svg("<rect width=\"auto\"/>", false), "<rect width=\"auto\"/>");
    EXPECT_EQ(prepare_svg("<line stroke-width=\"1e6\"/>", false), "<line stroke-width=\"1e6\"/>");
    EXPECT_EQ(prepare_svg("<rect\nx=\"1e6\" y=\"1e6\"/>", false), "<rect\nx=\"1e6\" y=\"100000\"/>");
    EXPECT_EQ(prepare_svg("x=\"1e6\"", false), "x=\"1e6\"");
    EXPECT_EQ(prepare_svg("<a x=\"1e6", false), "<a x=\"1e6");
    EXPECT_EQ(prepare_svg("<polyline points=\"0,0 2e5,1\"/>", false), "<polyline points=\"0,0 100000,1\"/>");
}

TEST(FigureRasterPaths, ClippingTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // Within +-3000: byte for byte, spacing included.
        {"M 10,20  L 2999 -3000", "M 10,20  L 2999 -3000"},
        {"", ""},
        // A point at x 5000 is cut at the right edge of the box.
        {"M0,0 L5000,0", "M0,0 L4520,0"},
        {"M0,0 L5000,0 L0,100", "M0,0 L4520,0 M4520,9.6 L0,100"},
        // Entirely outside: nothing visible.
        {"M5000,5000 L6000,6000", "M0,0"},
        // Leaving and re-entering writes a new M; a kept line starting where
        // the previous one ended writes none.
        {"M0,0 L0,5000 L100,0", "M0,0 L0,4340 M13.2,4340 L100,0"},
        {"M-5000,0 L0,0 L10,10", "M-4000,0 L0,0 L10,10"},
        // Second point of an M segment is a line end.
        {"M0,0 9000,0", "M0,0 L4520,0"},
        // Other commands are never clipped, only bounded.
        {"M0,0 C5000,0 1e6,0 0,0", "M0,0 C5000,0 100000,0 0,0"},
        {"m0,0 l5000,0", "m0,0 l5000,0"},
        {"M0,0 L5000,0 Z", "M0,0 L5000,0 Z"},
        // An odd count of numbers is not clippable.
        {"M0,0 L5000", "M0,0 L5000"},
    };
    for (const Case& c : cases) EXPECT_EQ(rewrite_path(c.in), c.out) << c.in;
    EXPECT_EQ(prepare_svg("<path d=\"M0,0 L5000,0\"/>", false), "<path d=\"M0,0 L4520,0\"/>");
}

TEST(FigureRasterColours, DarkSwapsLowerCaseOnly) {
    const std::string in = "fill:#6b6877;fill:#66636f;stroke:#8a879455;fill:#8A8794;fill:#e0306f";
    EXPECT_EQ(prepare_svg(in, true), "fill:#b4b1bf;fill:#b9b6c4;stroke:#a19eac55;fill:#8A8794;fill:#e0306f");
    EXPECT_EQ(prepare_svg(in, false), in);
    // Every pair of the figures' dark palette, and nothing else.
    for (const figures::ColourSwap& swap : figures::kDarkPalette) {
        const std::string light = "stroke:" + std::string(swap.light);
        EXPECT_EQ(prepare_svg(light, true), "stroke:" + std::string(swap.dark));
        EXPECT_EQ(prepare_svg(light, false), light);
    }
}

TEST(FigureRasterColours, NodeLettersTakeTheInkThatStandsOutFromTheirDisc) {
    // A network node: the letter centred on its disc.
    const std::string node =
        "<circle class=\"qzp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
        "<text class=\"qzp-bt\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>";
    EXPECT_EQ(prepare_svg(node, true),
              "<circle class=\"qzp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
              "<text class=\"qzp-bt\" style=\"fill:#1d1c25;stroke:none\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>");
    // Disc class, theme and the ink: of the card and the text colour the one
    // that stands out more, or black or white where neither reaches 4.5 : 1
    // (the accent disc in both themes); no halo around the letter.
    const struct {
        const char* cls;
        bool dark;
        const char* ink;
    } cases[] = {
        {"qzp-d4", false, "#1d1b26"}, {"qzp-d", false, "#000000"}, {"qzp-d2", false, "#1d1b26"},
        {"qzp-d3", false, "#ffffff"}, {"qzp-d", true, "#000000"},  {"qzp-d2", true, "#1d1c25"},
    };
    for (const auto& c : cases) {
        const std::string in = std::string("<circle class=\"") + c.cls +
                               "\" cx=\"1\" cy=\"2\" r=\"9\"/><text class=\"qzp-bt\" x=\"1\">B</text>";
        EXPECT_NE(prepare_svg(in, c.dark).find(std::string("qzp-bt\" style=\"fill:") + c.ink + ";stroke:none\""),
                  std::string::npos)
            << c.cls << (c.dark ? " dark" : " light");
    }
    // Left alone: a point's label beside its dot, a letter after another
    // kind of circle, a disc followed by something else, an unclosed disc.
    for (const char* in : {
             "<circle class=\"qzp-d4\" cx=\"10\" cy=\"20\" r=\"4.5\"/><text class=\"qzp-bt\" x=\"17\" y=\"13\">v1</text>",
             "<circle class=\"qzp-k\" cx=\"1\" cy=\"2\" r=\"18\"/><text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d5\" cx=\"1\" cy=\"2\" r=\"9\"/><text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d2\" cx=\"1\" cy=\"2\" r=\"9\"/> <text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d2\" cx=\"1\"",
             "<circle class=\"qzp-d2\" cx=\"1\"/><text class=\"qzp-bt\" x=\"1"}) {
        for (bool dark : {false, true}) EXPECT_EQ(prepare_svg(in, dark).find("style="), std::string::npos) << in;
    }
}

TEST(FigureRasterColours, HeatMapNumbersFollowTheirCellsShade) {
    const auto cell = [](const char* cls, const char* opacity) {
        return std::string("<rect class=\"") + cls + "\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\"" +
               (opacity ? std::string(" fill-opacity=\"") + opacity + "\"" : std::string()) +
               "/><text class=\"qzp-ht\" x=\"271.5\" y=\"91.4\" text-anchor=\"middle\" font-size=\"14\">4</text>";
    };
    const struct {
        const char* cls;
        const char* opacity;
        bool dark;
        const char* ink;
    } cases[] = {
        // Pale cells take the dark text in the light theme, the light text in the dark one.
        {"qzp-hp", "0.12", false, "#1d1b26"},
        {"qzp-hn", "0.12", false, "#1d1b26"},
        {"qzp-hp", "0.12", true, "#e8e6ef"},
        // Full cells: whichever ink stands out more from the strong colour.
        {"qzp-hp", "0.90", false, "#000000"},
        {"qzp-hp", "0.90", true, "#ffffff"},
        {"qzp-hn", nullptr, false, "#ffffff"},
        {"qzp-hn", "7", false, "#ffffff"},  // an opacity beyond 1 counts as 1
    };
    for (const auto& c : cases) {
        EXPECT_NE(prepare_svg(cell(c.cls, c.opacity), c.dark).find(std::string("<text class=\"qzp-ht\" style=\"fill:") +
                                                                      c.ink + ";stroke:none\" x="),
                  std::string::npos)
            << c.cls << " " << (c.opacity ? c.opacity : "-") << (c.dark ? " dark" : " light");
    }
    // An empty frame of a non-finite entry, a cell without a number and a
    // cell with an unreadable opacity leave the text alone.
    for (const std::string& in :
         {std::string("<rect class=\"qzp-f\" x=\"1\"/><text class=\"qzp-ht\" x=\"1\">nan</text>"),
          std::string("<rect class=\"qzp-hp\" x=\"1\"/><text class=\"qzp-lt\" x=\"1\">row</text>"),
          std::string("<rect class=\"qzp-hp\" fill-opacity=\"nan\"/><text class=\"qzp-ht\" x=\"1\">1</text>")}) {
        EXPECT_EQ(prepare_svg(in, false).find("style="), std::string::npos) << in;
    }
}

TEST(FigureRasterRender, SizeScaleAndFailures) {
    const std::string svg = doc("<rect x=\"0\" y=\"0\" width=\"520\" height=\"340\" fill=\"#ff0000\"/>");
    auto big = render_figure(svg, false, 2.0f);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 1040u);
    EXPECT_EQ(big->height, 680u);
    EXPECT_EQ(big->pixels.size(), 1040u * 680u * 4u);
    EXPECT_EQ(big->pixels[0], 255);
    EXPECT_EQ(big->pixels[3], 255);
    auto small = render_figure(svg, false, 1.0f);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 520u);
    EXPECT_EQ(small->height, 340u);
    // Clamped to 1..4096 pixels.
    auto huge = render_figure(doc("", "width=\"1e6\" height=\"0.001\""), false, 2.0f);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 4096u);
    EXPECT_EQ(huge->height, 1u);

    EXPECT_FALSE(render_figure("", false, 2.0f));
    EXPECT_FALSE(render_figure("<svg", false, 2.0f));
    EXPECT_FALSE(render_figure("not xml at all", true, 2.0f));
}

TEST(FigureRasterRender, StraightAlpha) {
    // Half-transparent red over nothing: colour channels not premultiplied.
    auto img = render_figure(doc("<rect width=\"520\" height=\"340\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>"), false,
                             1.0f);
    ASSERT_TRUE(img);
    const uint8_t* p = &img->pixels[(170 * 520 + 260) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[3], 128, 1);
    // Uncovered pixels are fully transparent black.
    auto empty = render_figure(doc(""), false, 1.0f);
    ASSERT_TRUE(empty);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(empty->pixels[i], 0);
}

size_t text_pixels(const RasterImage& img) {
    size_t n = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 0;
    return n;
}

TEST(FigureRasterRender, TextUsesTheBuiltInFontsOnly) {
    // The system's font configuration must not matter.
    setenv("FONTCONFIG_FILE", "/dev/null", 1);
    const std::string svg = doc(
        "<text x=\"10\" y=\"100\" font-family=\"ui-monospace,Menlo,monospace\" font-size=\"40\">0123 abc</text>"
        "<text x=\"10\" y=\"200\" font-family=\"system-ui, sans-serif\" font-size=\"40\" "
        "font-weight=\"600\">Label</text>");
    size_t here = 0, there = 0;
    auto img = render_figure(svg, false, 1.0f);
    ASSERT_TRUE(img);
    here = text_pixels(*img);
    // Another thread gets the same fonts.
    std::thread t([&] {
        auto other = render_figure(svg, true, 1.0f);
        if (other) there = text_pixels(*other);
    });
    t.join();
    EXPECT_GT(here, 500u);
    EXPECT_EQ(here, there);
}


// A pixel as it shows on the card: straight-alpha RGBA over the card colour.
struct Shown {
    double r, g, b;
};

Shown shown(const RasterImage& img, uint32_t x, uint32_t y, Shown card) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    const double a = p[3] / 255.0;
    return {p[0] * a + card.r * (1 - a), p[1] * a + card.g * (1 - a), p[2] * a + card.b * (1 - a)};
}

double contrast_ratio(Shown u, Shown v) {
    const auto lum = [](Shown c) {
        const auto lin = [](double x) {
            x /= 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double a = lum(u), b = lum(v);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(FigureRasterRender, TextsOnMarksStandOutInBothThemes) {
    // A grey node disc with its letter and a strong heat-map cell with its
    // number, drawn with the figures' own style sheet at 4 pixels per unit.
    const std::string svg =
        "<svg class=\"qzp\" viewBox=\"0 0 520 340\" xmlns=\"http://www.w3.org/2000/svg\" "
        "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
        std::string(figures::kStyleSheet) +
        "</style><circle class=\"qzp-d4\" cx=\"100.0\" cy=\"100.0\" r=\"13\"/>"
        "<text class=\"qzp-bt\" x=\"100.0\" y=\"104.5\" text-anchor=\"middle\">M</text>"
        "<rect class=\"qzp-hp\" x=\"200.0\" y=\"66.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.90\"/>"
        "<text class=\"qzp-ht\" x=\"234.5\" y=\"105.4\" text-anchor=\"middle\" font-size=\"14\">8.88</text>"
        "</svg>";
    for (bool dark : {false, true}) {
        const Shown card = dark ? Shown{0x1d, 0x1c, 0x25} : Shown{255, 255, 255};
        auto img = render_figure(svg, dark, 4.0f);
        ASSERT_TRUE(img);
        // The mark's colour is read beside the text; the text's pixels are
        // those that stand out from it by a contrast ratio of 3 or more.
        const struct {
            uint32_t x0, y0, x1, y1;  // the box around the text, in pixels
            uint32_t mx, my;          // a pixel of the mark away from the text
        } marks[] = {{372, 372, 428, 428, 400, 440}, {820, 380, 1056, 440, 810, 290}};
        for (const auto& m : marks) {
            const Shown mark = shown(*img, m.mx, m.my, card);
            size_t standing_out = 0;
            for (uint32_t y = m.y0; y < m.y1; ++y)
                for (uint32_t x = m.x0; x < m.x1; ++x) standing_out += contrast_ratio(shown(*img, x, y, card), mark) >= 3;
            EXPECT_GT(standing_out, 150u) << (dark ? "dark" : "light") << " theme, mark at " << m.mx << "," << m.my;
        }
    }
}

}  // namespace
}  // namespace qz::raster
