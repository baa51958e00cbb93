// Every count that a figure writes before a noun takes the singular for
// exactly 1: no "1 edges", "1 points" or "1 rows" in the title, the caption
// or any text element of the worked examples' figures, nor of networks of a
// single edge.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "figures/builder.h"
#include "model.h"

namespace qz::opt {
namespace {

// Words ending in "s" that follow a 1 in figure texts as verbs ("entry 1
// varies", "your c = 1 gives L = 2"); any other such word reads as a plural.
const std::set<std::string> kVerbs = {"is", "was", "has", "does", "gives", "varies", "runs", "makes", "stays"};

bool plural_word(const std::string& w) {
    return w.size() > 2 && w.back() == 's' && !w.ends_with("ss") && !w.ends_with("us") && !kVerbs.count(w);
}

// "1 edges", "(1 points)", "1 (1 x 1) combinations": a standalone 1 (not
// 0.1, -1, 21 or the 1 of a name such as p1) followed by a plural word, a
// parenthesis in between allowed.
std::vector<std::string> plural_counts(const std::string& text) {
    static const std::regex one(R"((^|[^0-9A-Za-z_.\-])1 (?:\([^()]*\) )?([A-Za-z]+))");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), one); it != std::sregex_iterator(); ++it)
        if (plural_word((*it)[2])) found.push_back(it->str());
    return found;
}

// A figure's title, its caption and the texts of its <text> elements, with
// the entities the frame writes read back.
std::vector<std::string> figure_texts(const figures::Figure& f) {
    std::vector<std::string> out = {f.title, f.caption};
    static const std::regex element(R"(<text[^>]*>([^<]*)</text>)");
    for (auto it = std::sregex_iterator(f.svg.begin(), f.svg.end(), element); it != std::sregex_iterator(); ++it) {
        std::string t = (*it)[1];
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                       {"&amp;", "&"}})
            for (size_t at; (at = t.find(from)) != std::string::npos;) t.replace(at, from.size(), to);
        out.push_back(std::move(t));
    }
    return out;
}

// The figures of one request line, built on a clock that stands still.
std::vector<figures::Figure> figures_of(const std::string& line) {
    const auto request = core::parse_solve_request(line, core::RequestStep::Figure);
    EXPECT_TRUE(request) << line;
    if (!request) return {};
    figures::BudgetSeams seams;
    seams.clock = [] { return uint64_t{0}; };
    return figures::build_figures(model_pack(), request->key, request->inputs, request->ms, request->target,
                                  request->budget, std::nullopt, seams);
}

void expect_singular_counts(const std::vector<figures::Figure>& figs) {
    for (const figures::Figure& f : figs)
        for (const std::string& t : figure_texts(f))
            for (const std::string& s : plural_counts(t)) ADD_FAILURE() << f.slug << ": \"" << s << "\" in: " << t;
}

// The finder itself: what it flags and what it leaves alone.
TEST(FigureCounts, FindsCountsOfOneWithAPlural) {
    for (const char* flagged : {"(2 nodes, 1 edges)", "The 1 edges as given", "optimal_corners (1 points).",
                                "for 1 (1 x 1) combinations", "(1 entries: 4)"})
        EXPECT_EQ(plural_counts(flagged).size(), 1u) << flagged;
    for (const char* fine : {"(2 nodes, 1 edge)", "entry 1 varies", "your c = 1 gives L = 2", "as p1 runs from 1 to 3",
                             "0.1 units", "-1 units", "21 points", "2 points"})
        EXPECT_TRUE(plural_counts(fine).empty()) << fine;
}

TEST(FigureCounts, WorkedFiguresWriteNoCountOfOneWithAPlural) {
    std::ifstream in(QZ_SOURCE_DIR "/tests/data/probe/figures/examples.in");
    ASSERT_TRUE(in);
    size_t requests = 0, figure_count = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        ++requests;
        const std::vector<figures::Figure> figs = figures_of(line);
        figure_count += figs.size();
        expect_singular_counts(figs);
    }
    EXPECT_EQ(requests, 72u);
    EXPECT_GT(figure_count, 150u);
}

TEST(FigureCounts, NetworksOfOneEdge) {
    const char* const requests[] = {
        R"({"key":"minimum_spanning_tree","inputs":{"edges":"A-B 4"}})",
        R"({"key":"shortest_path","inputs":{"edges":"A-B 4","source":"A","target":"B","directed":"false"}})",
        R"({"key":"max_flow","inputs":{"edges":"S-T 10","source":"S","target":"T"}})",
        R"({"key":"graph_coloring","inputs":{"edges":"A-B"}})",
    };
    for (const char* line : requests) {
        SCOPED_TRACE(line);
        const std::vector<figures::Figure> figs = figures_of(line);
        ASSERT_FALSE(figs.empty());
        EXPECT_EQ(figs[0].title, "The network of edges (2 nodes, 1 edge)");
        EXPECT_TRUE(figs[0].caption.starts_with("The 1 edge as given")) << figs[0].caption;
        expect_singular_counts(figs);
    }
}

}  // namespace
}  // namespace qz::opt
