// The figures that solve nothing: the network and the points and vectors in
// the plane, and the matrix value drawn as a heat map.
#include <gtest/gtest.h>

#include <regex>

#include "figures/kinds.h"
#include "figures/placement.h"
#include "kinds_fixture.h"

namespace qz::figures::testing {
namespace {

using Strings = std::vector<std::string>;

// The ink boxes of the texts of one class, with their texts.
std::vector<std::pair<std::string, LabelBox>> text_boxes(const std::string& body, const std::string& cls, double size,
                                                         TextFace face) {
    // The boxes are rebuilt from the drawn markup, so `size` and `face` must be those the drawer
    // used for this class. A wrong size would give boxes that do not match the picture.
    std::vector<std::pair<std::string, LabelBox>> out;
    // The pattern expects x, y and an optional anchor and then the closing '>'. A text with any
    // further attribute is passed over silently, so callers check the number of boxes before they
    // rely on them.
    const std::regex re("<text class=\"" + cls + "\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"(?: text-anchor=\"(\\w+)\")?>([^<]*)</text>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator(); ++it) {
        // SVG starts a text at x when no anchor is written, so a missing group means "start".
        const std::string anchor = (*it)[3].matched ? std::string((*it)[3]) : "start";
        const std::string text = (*it)[4];
        out.emplace_back(text, text_ink_box(std::stod((*it)[1]), std::stod((*it)[2]), text_width(text, face, size), size,
                                            anchor));
    }
    return out;
}

bool overlap(const LabelBox& a, const LabelBox& b) {
    // The comparisons are strict, so two boxes that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One input of each type the network figure can draw on: edges for the graph itself, a text and a
// number that may name nodes, and a matrix that may hold coordinates.
struct FigureNetwork : ::testing::Test {
    FakeCapability cap;
    FigureNetwork() {
        cap.input("links", "edges", "links of the network");
        cap.input("source", "text", "start node");
        cap.input("size", "number", "a number");
        cap.input("where", "matrix", "coordinates");
        cap.output("best_node");
    }
};

TEST_F(FigureNetwork, WeightedEdgesOnACircle) {
    // Nodes are placed in the order in which the edge text first names them: A, B, C.
    const core::NamedInputs request{{"links", text_value("A-B 4, B-C 2, A-C 7")}};
    const auto f = network_figure(cap.context(request, {{"best_node", "\"C\""}}, "best_node = C"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "The network of links (3 nodes, 3 edges)");
    EXPECT_EQ(f->caption,
              "The 3 edges as given (weights written on them), drawn with the nodes on a circle. "
              "Filled: nodes named by the answer (C).");
    EXPECT_EQ(f->body.rfind("<text class=\"qzp-mt\" x=\"96\" y=\"20\">best_node = C</text>", 0), 0u);
    // A at the top, then clockwise.
    EXPECT_NE(f->body.find("<circle class=\"qzp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/><text class=\"qzp-bt\" "
                           "x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>"),
              std::string::npos);
    // Only C is named by the answer, so only the third disc takes the filled class qzp-d.
    EXPECT_EQ(attrs_of(f->body, "<circle", "class"), (Strings{"qzp-d4", "qzp-d4", "qzp-d"}));
    EXPECT_EQ(count_of(f->body, "class=\"qzp-vt\""), 3u);
    // The edge runs from centre to centre: it starts at A's centre (300, 56), not at the rim of
    // the disc.
    EXPECT_NE(f->body.find("<line class=\"qzp-k\" x1=\"300.0\" y1=\"56.0\" x2=\"418.0\" y2=\"219.5\"/>"),
              std::string::npos);
    EXPECT_NE(f->body.find("text-anchor=\"middle\">4</text>"), std::string::npos);
}

TEST_F(FigureNetwork, OneEdgeIsCountedInTheSingular) {
    const auto f = network_figure(cap.context({{"links", text_value("A-B 4")}}, {}));
    ASSERT_TRUE(f);
    // Title and caption both switch to the singular: "1 edge" and "its weight".
    EXPECT_EQ(f->title, "The network of links (2 nodes, 1 edge)");
    EXPECT_EQ(f->caption, "The 1 edge as given (its weight written on it), drawn with the nodes on a circle.");
}

TEST_F(FigureNetwork, WeightsOfCrossingEdgesStandApartAndOffTheLines) {
    // S at the top, A right, B at the bottom, T left: S-B and A-T cross at
    // the centre, where both midpoints lie.
    const core::NamedInputs request{{"links", text_value("S-A 4, A-B -3, B-T 6, T-S 2, S-B 5, A-T 3")}};
    // No answer and no answer line are given, so no highlighting takes part in the layout.
    const auto f = network_figure(cap.context(request, {}));
    ASSERT_TRUE(f);
    const auto boxes = text_boxes(f->body, "qzp-vt", 13, TextFace::Mono);
    // All six weights must be found first. A label missed by the pattern would otherwise leave the
    // checks below with nothing to complain about.
    ASSERT_EQ(boxes.size(), 6u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    // No weight lies on a line or a node: every edge and node is an obstacle.
    LabelLayout lines(LabelBox{0, 0, 520, 340});
    const std::regex line_re("<line class=\"qzp-k\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\"/>");
    for (auto it = std::sregex_iterator(f->body.begin(), f->body.end(), line_re); it != std::sregex_iterator(); ++it)
        lines.take_segment(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]));
    // The pattern takes both disc classes, qzp-d and qzp-d4, with a whole-number radius.
    const std::regex disc_re("<circle class=\"qzp-d4?\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"(\\d+)\"/>");
    size_t discs = 0;
    for (auto it = std::sregex_iterator(f->body.begin(), f->body.end(), disc_re); it != std::sregex_iterator(); ++it, ++discs)
        lines.take_disc(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]));
    // The count shows that all four nodes became obstacles; with a disc missing, a label lying on
    // it would pass as free.
    EXPECT_EQ(discs, 4u);
    for (const auto& [text, box] : boxes) EXPECT_TRUE(lines.is_free(box)) << text;
    // The labels come after every line and node, so their halo covers what
    // passes close by.
    EXPECT_GT(f->body.find("class=\"qzp-vt\""), f->body.rfind("<circle"));
}

TEST_F(FigureNetwork, NodesNamedByTheAnswerAndTheInputs) {
    // The text "A;B" names two nodes, so a node name is found inside a longer text and need not be
    // the whole value.
    const core::NamedInputs four{{"links", text_value("A-B, B-C, C-D")}, {"source", text_value("A;B")}};
    const auto path = network_figure(cap.context(four, {{"path", R"(["A","B"])"}}));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->caption,
              "The 3 edges as given, drawn with the nodes on a circle. Filled: nodes named by the answer (A, B). "
              "Ringed: nodes named in the inputs (A, B).");
    // Nodes named in the inputs get a ring of radius 18.0 around the disc, one for A and one for
    // B.
    EXPECT_EQ(count_of(path->body, "r=\"18.0\""), 2u);

    // When the answer and the input name all four nodes, marking them would set none apart. Both
    // caption sentences are then left out.
    const core::NamedInputs all{{"links", text_value("A-B, B-C, C-D")}, {"source", text_value("A B C D")}};
    const auto none = network_figure(cap.context(all, {{"path", R"(["A","B","C","D"])"}}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->caption, "The 3 edges as given, drawn with the nodes on a circle.");

    // The answer has three numbers for three nodes, so it is read as one value per node and
    // written beneath them.
    const core::NamedInputs values{{"links", text_value("A-B, B-C, C-A")}};
    const auto under = network_figure(cap.context(values, {{"flow", "[1.5, 2, 0.25]"}}));
    ASSERT_TRUE(under);
    EXPECT_EQ(under->caption, "The 3 edges as given, drawn with the nodes on a circle. Under each node: its flow.");
    EXPECT_NE(under->body.find("text-anchor=\"middle\">1.5</text>"),
              std::string::npos);

    // A number input naming a node rings it.
    const core::NamedInputs number{{"links", text_value("1-2, 2-3")}, {"size", text_value(" 3 ")}};
    EXPECT_NE(network_figure(cap.context(number, {{"d", "1"}}))->caption.find("Ringed: nodes named in the inputs (3)."),
              std::string::npos);
}

TEST_F(FigureNetwork, CoordinatesLimitsAndEdgesFromTheAnswer) {
    // The matrix has one row per node, and the node names 0, 1 and 2 are its row indices.
    const core::NamedInputs placed{{"links", text_value("0-1, 1-2")}, {"where", json_value("[[0,0],[4,0],[0,3]]")}};
    const auto at = network_figure(cap.context(placed, {{"d", "1"}}));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->caption, "The 2 edges as given, drawn at the given coordinates.");
    // There are again three nodes and three rows, but node 3 has no row, since the rows run from 0
    // to 2. The figure falls back to the circle instead of placing only some nodes.
    const core::NamedInputs off{{"links", text_value("0-1, 1-3")}, {"where", json_value("[[0,0],[4,0],[0,3]]")}};
    EXPECT_EQ(network_figure(cap.context(off, {{"d", "1"}}))->caption,
              "The 2 edges as given, drawn with the nodes on a circle.");

    // The 61 edges repeat eight pairs and so use only 16 nodes. The figure below is accepted with
    // 17, so it is the number of edges that is refused here.
    std::string many;
    for (int i = 0; i < 61; ++i) many += (i ? ", " : "") + std::string("n") + std::to_string(i % 8) + "-m" + std::to_string(i % 8);
    EXPECT_FALSE(network_figure(cap.context({{"links", text_value(many)}}, {{"d", "1"}})));

    std::string star;  // 17 nodes, 31 weighted edges
    // The hub h is joined to x0 to x15, and x0 to x14 come twice. The repeats still count, hence
    // 31 edges on 17 nodes.
    for (int i = 0; i < 31; ++i) star += (i ? ", " : "") + std::string("h-x") + std::to_string(i % 16) + " 1";
    const auto big = network_figure(cap.context({{"links", text_value(star)}}, {{"d", "1"}}));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->title, "The network of links (17 nodes, 31 edges)");
    // Radius 9 for the hub h; a name too wide for that widens its disc.
    EXPECT_EQ(count_of(big->body, "r=\"9\""), 1u);
    EXPECT_EQ(count_of(big->body, "<circle class=\"qzp-d"), 17u);
    // Every edge has the weight 1, yet in a graph this crowded no weight is written.
    EXPECT_EQ(count_of(big->body, "qzp-vt"), 0u);

    // With no edges in the request, the graph is taken from the answer. Node names may be strings
    // or numbers, and the title says that the graph was computed.
    const auto computed = network_figure(cap.context({}, {{"tree_edges", R"([["a","b"],[1,2]])"}}));
    ASSERT_TRUE(computed);
    EXPECT_EQ(computed->title, "The computed tree_edges as a graph");
    // A list in which one entry lacks its second end is refused as a whole; the good first edge is
    // not drawn on its own.
    EXPECT_FALSE(network_figure(cap.context({}, {{"tree_edges", R"([["a","b"],["c"]])"}})));
    EXPECT_FALSE(network_figure(cap.context({}, {{"d", "1"}})));
}

// The inputs cover the roles seen in the captions: X gives the points, Y a second set, w and b
// together a line, q a single starred point and u a vector.
struct FigurePlane : ::testing::Test {
    FakeCapability cap;
    FigurePlane() {
        cap.input("X", "matrix", "data points");
        cap.input("Y", "matrix", "more points");
        cap.input("w", "vector", "weights");
        cap.input("b", "number", "offset");
        cap.input("q", "vector", "query");
        cap.input("u", "vector", "direction");
    }
};

TEST_F(FigurePlane, PointsColouredByLabels) {
    const core::NamedInputs request{{"X", json_value("[[0,0],[1,1],[2,0]]")}};
    const auto f = plane_figure(cap.context(request, {{"labels", "[0, 1, 0]"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "The points of X in the plane");
    EXPECT_EQ(f->caption, "The 3 rows of X as points (first column across, second up), coloured by labels.");
    // The class follows the label and not the row, so the first and third points, both labelled 0,
    // look the same.
    EXPECT_EQ(attrs_of(f->body, "<circle", "class"), (Strings{"qzp-d", "qzp-d2", "qzp-d"}));
    EXPECT_NE(f->body.find(">labels 0</text>"), std::string::npos);
    EXPECT_NE(f->body.find(">labels 1</text>"), std::string::npos);
    // The clip rectangle is the plot's frame: from 96 to 96 + 408 = 504 across and from 44 to 44 +
    // 234 = 278 down.
    EXPECT_NE(f->body.find("<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
                           "<g clip-path=\"url(#CLIPID)\">"),
              std::string::npos);
}

TEST_F(FigurePlane, LineStarsAndSquares) {
    // With w = (2, 0) and b = 4 the line is 2x + 4 = 0, that is x = -2. The second weight is 0, so
    // solving for y would divide by zero and the line needs its own case.
    const core::NamedInputs vertical{{"X", json_value("[[-4,0],[0,2],[0,-2]]")},
                                     {"w", json_value("[2, 0]")},
                                     {"b", text_value("4")},
                                     {"q", json_value("[1, 2]")},
                                     {"Y", json_value("[[1,1],[2,2],[3,3],[4,4],[5,5]]")}};
    const auto f = plane_figure(cap.context(vertical, {{"d", "1"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption,
              "The 3 rows of X as points (first column across, second up). Squares: Y (5 points). "
              "Star: q = (1, 2). Line: where w.x + b = 0.");
    const Strings x1 = attrs_of(f->body, "<line class=\"qzp-c4\"", "x1");
    const Strings x2 = attrs_of(f->body, "<line class=\"qzp-c4\"", "x2");
    ASSERT_EQ(x1.size(), 1u);
    // The ends are compared as printed text, so both have to round to the same decimal.
    EXPECT_EQ(x1, x2) << "a vertical line";
    EXPECT_EQ(count_of(f->body, "width=\"12\" height=\"12\""), 5u);
    EXPECT_EQ(count_of(f->body, "<path class=\"qzp-m\""), 1u);
    // The line stands where the first point's x (-2 is halfway between -4 and 0) maps.
    const Strings cx = attrs_of(f->body, "<circle", "cx");
    // The first two points have x = -4 and x = 0. The scale is linear, so the middle of their
    // drawn positions is where -2 belongs.
    const double mid = (std::stod(cx[0]) + std::stod(cx[1])) / 2;
    // Coordinates are printed with one decimal. The line and the midpoint can each be off by 0.05,
    // so 0.11 leaves just enough room for both.
    EXPECT_NEAR(std::stod(x1[0]), mid, 0.11);

    // With both weights zero the equation reads 1 = 0, which no point meets, so no dashed line may
    // be drawn.
    const core::NamedInputs flat{{"X", json_value("[[0,0],[1,1],[2,0]]")}, {"w", json_value("[0, 0]")}, {"b", text_value("1")}};
    const auto g = plane_figure(cap.context(flat, {{"d", "1"}}));
    ASSERT_TRUE(g);
    EXPECT_EQ(count_of(g->body, "stroke-dasharray"), 0u);
    EXPECT_TRUE(g->caption.ends_with(" Line: where w.x + b = 0."));

    // This Y has far more rows than the five drawn above, and so large a second set is left out of
    // the figure and its caption.
    const core::NamedInputs big{{"X", json_value("[[0,0],[1,1],[2,0]]")}, {"Y", json_value("[" + std::string("[1,1],") + "[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[2,2]]")}};
    EXPECT_EQ(plane_figure(cap.context(big, {{"d", "1"}}))->caption.find("Squares"), std::string::npos);

    // A set of one point, from the answer, is counted in the singular.
    const auto one = plane_figure(cap.context({{"X", json_value("[[0,0],[1,1],[2,0]]")}}, {{"corner", "[[1, 1]]"}}));
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->caption.ends_with(" Squares: corner (1 point).")) << one->caption;
}

TEST_F(FigurePlane, VectorsFigure) {
    cap.units["v"] = "m";
    cap.units["v2"] = "s";
    // X has two rows here, against three in the tests above, and the figure drawn is the one of
    // vectors, not of points.
    const core::NamedInputs request{{"u", json_value("[1, 0]")}, {"X", json_value("[[1,2],[3,4]]")}};
    const auto f = plane_figure(cap.context(request, {{"v", "[0, 2]"}, {"v2", "[1, 1]"}, {"z", "[0, 0]"}}));
    // u has no unit, v is in m: the first answer vector sets the unit, so only v stays.
    EXPECT_FALSE(f);

    // Without units u and v can share one pair of axes, so the same request now gives a figure.
    cap.units.clear();
    const auto g = plane_figure(cap.context(request, {{"v", "[0, 2]"}, {"z", "[0, 0]"}}));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->title, "The vectors in the plane");
    EXPECT_EQ(g->caption,
              "Each vector drawn from the origin: u = (1, 0), v = (0, 2) (answers drawn bold). Zero (not drawn): z.");
    // The input u and the answer v take different classes, which is how the answer comes out bold.
    EXPECT_EQ(attrs_of(g->body, "<line class=\"qzp-c", "class"), (Strings{"qzp-c4", "qzp-c2"}));

    // Two vectors are not enough when both are inputs and the answer holds only a number.
    EXPECT_FALSE(plane_figure(cap.context({{"u", json_value("[1, 0]")}, {"q", json_value("[0, 1]")}}, {{"d", "1"}})));
    // All six vectors are nonzero and lie along one axis. The marker of radius 4.5 appears five
    // times, so the sixth vector goes without one.
    const auto six = plane_figure(
        cap.context({}, {{"a", "[1,0]"}, {"b", "[2,0]"}, {"c", "[3,0]"}, {"d", "[4,0]"}, {"e", "[5,0]"}, {"f", "[6,0]"}}));
    ASSERT_TRUE(six);
    EXPECT_EQ(count_of(six->body, "r=\"4.5\""), 5u);
}

TEST_F(FigurePlane, LabelsOfVectorsEndingOnOneSpotStandApart) {
    // The vectors end in pairs on the same point: w and types at (1, 1), x and shadow_prices at
    // (1.5, 0.5). Labels set simply at the tips would cover each other.
    const core::NamedInputs request{{"w", json_value("[1, 1]")}, {"types", json_value("[1, 1]")}};
    const auto f = plane_figure(cap.context(request, {{"x", "[1.5, 0.5]"}, {"shadow_prices", "[1.5, 0.5]"}}));
    ASSERT_TRUE(f);
    const auto boxes = text_boxes(f->body, "qzp-bt", 13, TextFace::Bold);
    // The fixture does not declare types as an input, so the test asks for at least three labels
    // and not exactly four.
    ASSERT_GE(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
        // Inside the plot's frame.
        EXPECT_GE(boxes[i].second.left, 96) << boxes[i].first;
        EXPECT_LE(boxes[i].second.right, 504) << boxes[i].first;
        EXPECT_GE(boxes[i].second.top, 44) << boxes[i].first;
        EXPECT_LE(boxes[i].second.bottom, 278) << boxes[i].first;
    }
}

TEST_F(FigurePlane, NoPlaneFigureForNetworks) {
    // The same X gives a figure of points in the first test of this group. An input of type edges
    // is enough to turn that off.
    cap.input("edges", "edges");
    EXPECT_FALSE(plane_figure(cap.context({{"X", json_value("[[0,0],[1,1],[2,0]]")}, {"edges", text_value("A-B")}}, {{"d", "1"}})));
}

TEST(FigureMatrixValue, HeatMapOfAnAnswerMatrix) {
    FakeCapability cap;
    cap.output("M", "The optimal cost");
    // A single entry is not worth a heat map, so a 1 x 1 matrix gives nothing.
    const auto one = matrix_figure(cap.context({}, {{"M", "[[7]]"}}));
    EXPECT_FALSE(one);
    // Both answers have the same shape and edge_w comes first, yet M is drawn. The name decides,
    // as the last check shows with edge_weights alone.
    const auto f = matrix_figure(cap.context({}, {{"edge_w", "[[1,2]]"}, {"M", "[[1, 2]]"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->caption, "Each cell is one entry of M for your inputs (row by row; shade by size and sign).");
    EXPECT_TRUE(f->title.ends_with(" (1 x 2)"));
    Strings labels;
    for (const std::string& s : attrs_of(f->body, "<text class=\"qzp-lt\"", "text-anchor")) labels.push_back(s);
    // One row label, anchored at the end beside the grid, and then two column labels centred under
    // it, matching the 1 x 2 shape.
    EXPECT_EQ(labels, (Strings{"end", "middle", "middle"}));
    // Without names for rows and columns the labels are numbers that start at 1.
    EXPECT_NE(f->body.find("text-anchor=\"end\" font-size=\"12\">1</text>"), std::string::npos);
    EXPECT_NE(f->body.find("text-anchor=\"middle\" font-size=\"12\">2</text>"), std::string::npos);
    EXPECT_FALSE(matrix_figure(cap.context({}, {{"edge_weights", "[[1,2],[3,4]]"}})));
}

}  // namespace
}  // namespace qz::figures::testing
