// Read values as form field texts: each input type writes the text its field
// documents, and every text reads back as the value that was read; a value
// that no text can carry is given in a text the engine refuses, never one it
// reads as another value.
#include <gtest/gtest.h>

#include <string>

#include "core/coerce.h"
#include "json/json.h"
#include "route/field_text.h"

namespace qz::desktop {
namespace {

core::InputSpec input_of(const std::string& type, std::vector<std::string> choices = {}) {
    core::InputSpec in;
    in.symbol = "x";
    in.kind = "number";
    in.type = type;
    in.choices = std::move(choices);
    return in;
}

json::Value j(const char* text) {
    auto v = json::parse_json_text(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value();
}

TEST(FieldText, EachTypeWritesItsDocumentedText) {
    const struct {
        const char* type;
        const char* read;  // the reader's value, as JSON
        const char* text;  // the field's text
    } cases[] = {
        {"edges", R"([["A","B",4],["A","C",2],["B","C",1]])", "A-B 4, A-C 2, B-C 1"},
        {"edges", R"([["A","B"],["B","C"]])", "A-B, B-C"},
        {"edges", R"([["S","A",-3.5],["A","T",1e300],["T","S",1e-300]])", "S-A -3.5, A-T 1e300, T-S 1e-300"},
        {"edges", R"([[1,2,4],[2,3,5]])", "1-2 4, 2-3 5"},
        {"edges", R"([["A-1","B-2",4],["B-2","C",1]])", "A-1 B-2 4, B-2 C 1"},
        {"edges", R"([["Zürich","Genève",3]])", "Zürich-Genève 3"},
        {"edges", "\"A-B 4, B-C 2\"", "A-B 4, B-C 2"},
        {"matrix", "[[9,2,7],[6,4,3]]", "9 2 7; 6 4 3"},
        {"matrix", "[[3,-1],[-2,4.5]]", "3 -1; -2 4.5"},
        {"matrix", "[[1e300,1e-300]]", "1e300 1e-300"},
        {"vector", "[3,4,2,5]", "3, 4, 2, 5"},
        {"vector", "[0.1,-2.5e-3]", "0.1, -2.5e-3"},
        {"vector", "\"1, 2, 3\"", "1, 2, 3"},
        {"text", "\"S\"", "S"},
        {"text", "\"12 kg\"", "12 kg"},
        {"choice", "\"maximize\"", "maximize"},
        {"boolean", "true", "true"},
        {"boolean", "\"false\"", "false"},
        {"integer", "3", "3"},
        {"integer", "-12", "-12"},
        {"number", "2.5", "2.5"},
    };
    for (const auto& c : cases) {
        const core::InputSpec in = input_of(c.type, {"maximize", "minimize"});
        const auto [text, unit] = field_texts(j(c.read), in);
        EXPECT_EQ(text, c.text) << c.type << " " << c.read;
        EXPECT_EQ(unit, "") << c.type << " " << c.read;
    }
    // A number with its unit keeps the unit for the unit field.
    EXPECT_EQ(field_texts(j("\"4 m/s\""), input_of("number")), std::make_pair(std::string("4"), std::string("m/s")));
}

// Names that no edge text can carry (a blank or a separator in a name), and
// values the engine refuses in any text: the field gets a text the engine
// refuses too, so that computing the form reports it.
TEST(FieldText, ValuesNoTextCarriesAreRefusedNotChanged) {
    const char* cases[][2] = {
        {"edges", R"([["New York","Boston",4]])"},
        {"edges", R"([["A,B","C",4]])"},
        {"edges", R"([["A;B","C"]])"},
        {"edges", R"([["A","B",4],["B","C"]])"},
        {"edges", R"([["A"]])"},
        {"edges", R"([["A","B",null]])"},
        {"matrix", "[[1,2],[3]]"},
        {"matrix", "[]"},
        {"vector", R"(["1,000"])"},
        {"vector", "[null]"},
        {"integer", "2.5"},
        {"choice", "\"sideways\""},
    };
    for (const auto& c : cases) {
        const core::InputSpec in = input_of(c[0], {"maximize", "minimize"});
        const json::Value read = j(c[1]);
        const std::string text = field_texts(read, in).first;
        EXPECT_FALSE(core::coerce_input(in, core::InputValue{text})) << c[0] << " " << c[1] << " -> '" << text << "'";
    }
    // A name with a blank cannot be written: the compact JSON text, which
    // the edge reader refuses with its message.
    EXPECT_EQ(field_texts(j(R"([["New York","Boston",4]])"), input_of("edges")).first,
              R"([["New York","Boston",4]])");
}

}  // namespace
}  // namespace qz::desktop
