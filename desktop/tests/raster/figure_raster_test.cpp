// The figure rasteriser: number bounding, path clipping, recolouring, image
// size, straight alpha and the private fonts.
#include "raster/figure_raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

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
    const std::string in = "fill:#85828f;fill:#7f7c8a;stroke:#8a879455;fill:#8A8794";
    EXPECT_EQ(prepare_svg(in, true), "fill:#b4b1bf;fill:#b9b6c4;stroke:#a19eac55;fill:#8A8794");
    EXPECT_EQ(prepare_svg(in, false), in);
}

TEST(FigureRasterColours, DarkNodeLettersTakeTheCardColour) {
    // A network node: the letter centred on its disc.
    const std::string node =
        "<circle class=\"qzp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
        "<text class=\"qzp-bt\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>";
    EXPECT_EQ(prepare_svg(node, true),
              "<circle class=\"qzp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
              "<text class=\"qzp-bt\" style=\"fill:#1d1c25\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>");
    const std::string filled = "<circle class=\"qzp-d\" cx=\"1\" cy=\"2\" r=\"9\"/><text class=\"qzp-bt\" x=\"1\">B</text>";
    EXPECT_NE(prepare_svg(filled, true).find("qzp-bt\" style=\"fill:#1d1c25\""), std::string::npos);
    // The light theme keeps the document as it is.
    EXPECT_EQ(prepare_svg(filled, false), filled);
    // Left alone: a point's label beside its dot, a letter after another
    // kind of circle, a disc followed by something else, an unclosed disc.
    for (const char* in : {
             "<circle class=\"qzp-d4\" cx=\"10\" cy=\"20\" r=\"4.5\"/><text class=\"qzp-bt\" x=\"17\" y=\"13\">v1</text>",
             "<circle class=\"qzp-k\" cx=\"1\" cy=\"2\" r=\"18\"/><text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d5\" cx=\"1\" cy=\"2\" r=\"9\"/><text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d2\" cx=\"1\" cy=\"2\" r=\"9\"/> <text class=\"qzp-bt\" x=\"1\">C</text>",
             "<circle class=\"qzp-d2\" cx=\"1\"",
             "<circle class=\"qzp-d2\" cx=\"1\"/><text class=\"qzp-bt\" x=\"1"}) {
        EXPECT_EQ(prepare_svg(in, true).find("#1d1c25"), std::string::npos) << in;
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

}  // namespace
}  // namespace qz::raster
