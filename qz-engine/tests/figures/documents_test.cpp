// Every document the figure frame and the plot writer make must be
// well-formed XML and render with an SVG renderer. The checks use the
// command-line tools xmllint and rsvg-convert and are skipped without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "figures/plot.h"
#include "figures/svg.h"

namespace qz::figures::testing {
namespace {

// Asks the shell through `command -v`, whose exit status is 0 only when the name resolves. The
// name goes into the command unquoted, so pass plain command names.
bool have_tool(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

PlotSeries series(std::string label, std::vector<PlotPoint> points) { return {std::move(label), std::move(points)}; }

// Builds the inputs for the test below: one figure with an empty body, then four whose bodies come
// from axes_and_ticks, each aimed at different edge cases of escaping or number handling.
std::vector<Figure> sample_documents() {
    std::vector<Figure> out;
    const auto frame = [&](std::string title, std::string body, std::string caption) {
        std::vector<Figure> one;
        svg_document(" Your inputs: D = 1200 & S = 50.", "linear-program", one,
                     FigureContent{std::move(title), std::move(body), std::move(caption)});
        // svg_document delivers its figure through the vector, so each call gets a fresh one;
        // at(0) throws if nothing was added.
        out.push_back(one.at(0));
    };
    // XML 1.0 forbids the characters 0x01 and 0x1F even as character references, so escaping alone
    // cannot make this caption well-formed.
    frame("A<B&C", "", "It's \"quoted\"\x01 with a control character\x1f.");

    CurvePlot curves;
    curves.x_label = "Annual demand <D> (units)";
    curves.y_label = "Total cost & more (EUR)";
    curves.x_min = 0;
    curves.x_max = 10;
    curves.subtitle = "Q* = 346.4 \"units\"";
    std::vector<PlotPoint> a, b, c, d, e;
    for (int i = 0; i <= 10; ++i) {
        a.push_back({i != 4, double(i), double(i * i)});
        // The pole lies between two samples, so the divisor is never zero: i = 4 gives -200 and i
        // = 5 gives 200.
        b.push_back({true, double(i), 100.0 / (i - 4.5)});
        c.push_back({true, double(i), 50.0 - i});
        d.push_back({true, double(i), 20.0});
        e.push_back({true, double(i), -3.0});
    }
    curves.series = {series("Cost", a), series("Pole", b), series("Line <c>", c), series("Flat", d), series("Fifth", e)};
    // Covers a repeated label, one with quotes, a missing one, and an entry exactly at x_max.
    curves.bands = {{0, "buy"}, {3, "buy"}, {6, "make \"it\""}, {8, std::nullopt}, {10, "lease"}};
    curves.marker = {true, 7, 49};
    curves.marker_label = "Your point: 7 \xE2\x86\x92 49";
    frame("Curves", axes_and_ticks(curves), "Five series, bands and a marker.");

    CurvePlot logs;
    logs.logarithmic = true;
    logs.discrete = true;
    logs.x_min = 1;
    logs.x_max = 1e6;
    std::vector<PlotPoint> p;
    // At k = 3 the point is (1000, -1e6), which has no logarithm on the y axis; the others climb
    // from 1 to 1e12.
    for (int k = 0; k <= 6; ++k) p.push_back({true, std::pow(10.0, k), std::pow(10.0, 2 * k) * (k == 3 ? -1 : 1)});
    logs.series = {series("Growth", p)};
    logs.marker = {true, 100, 1e4};
    frame("Logarithmic", axes_and_ticks(logs), "Both axes logarithmic.");

    CurvePlot empty;
    empty.x_min = 5;
    // Equal limits give a range of zero width, with no series to draw either.
    empty.x_max = 5;
    empty.x_label = "Nothing";
    frame("Empty", axes_and_ticks(empty), "");

    CurvePlot odd;
    odd.x_min = 0;
    odd.x_max = 1;
    // The flag is true although y is NaN, so the flag alone does not tell the plot writer that the
    // value is unusable.
    odd.series = {series("nan", {{true, 0, std::numeric_limits<double>::quiet_NaN()}, {true, 1, 1}})};
    odd.marker = {true, 0.5, std::numeric_limits<double>::quiet_NaN()};
    frame("Odd values", axes_and_ticks(odd), "A value that is not a number.");
    return out;
}

TEST(FigureDocumentTools, DocumentsParseAndRender) {
    const bool xmllint = have_tool("xmllint");
    const bool rsvg = have_tool("rsvg-convert");
    if (!xmllint && !rsvg)
        GTEST_SKIP() << "xmllint and rsvg-convert are not installed (packages libxml2-utils and librsvg2-bin)";
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qz-figures-docs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<Figure> docs = sample_documents();
    for (size_t i = 0; i < docs.size(); ++i) {
        const std::filesystem::path file = dir / ("doc" + std::to_string(i) + ".svg");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a tool reads it.
        std::ofstream(file) << docs[i].svg;
        if (xmllint) {
            const std::string cmd = "xmllint --noout '" + file.string() + "' 2>&1";
            // A non-fatal check, so the remaining documents are still tried and the directory is
            // still removed.
            EXPECT_EQ(std::system(cmd.c_str()), 0) << docs[i].title;
        }
        if (rsvg) {
            const std::string cmd = "rsvg-convert -o '" + (dir / "out.png").string() + "' '" + file.string() + "' 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << docs[i].title;
        }
    }
    std::filesystem::remove_all(dir);
    // Skipping returns from the test, so it waits until the tool that is present has checked every
    // document and the files are gone.
    if (!xmllint) GTEST_SKIP() << "xmllint is not installed (package libxml2-utils); only rendering was checked";
    if (!rsvg) GTEST_SKIP() << "rsvg-convert is not installed (package librsvg2-bin); only parsing was checked";
}

}  // namespace
}  // namespace qz::figures::testing
