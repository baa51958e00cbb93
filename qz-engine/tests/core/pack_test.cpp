/*
 * Checks the loader that turns a distribution's JSON text into a pack of kinds, relations and
 * procedures. Most tests build a small document with doc, load it and compare the fields. The
 * loader is lenient with descriptive members, where a value of the wrong type falls back to a
 * default, and strict with structure and expressions, where the load fails with an exact message.
 * Lookups by name are checked on the loaded pack, and the last test compiles single expression
 * nodes without a document.
 */
#include "core/pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using qz::core::load_distribution_text;

// A document with the members the loader requires; `extra` is spliced in.
std::string doc(const std::string& extra, const std::string& kinds = R"({"number":{"dim":["0","0","0","0","0","0","0","0"],"unit":"1"}})",
                const std::string& relations = "[]") {
    // The extra text goes in after a comma of its own, so callers pass members without a leading
    // or trailing one. An empty extra adds no comma, which would break the JSON.
    std::string s = "{\"kinds\":" + kinds + ",\"relations\":" + relations;
    if (!extra.empty()) s += "," + extra;
    return s + "}";
}

// Returns "loaded" on success, so a case that should fail but does not shows up as a plain text
// difference.
std::string load_error(const std::string& text) {
    auto p = load_distribution_text(text);
    return p ? "loaded" : p.error();
}

TEST(Pack, ReadsProceduresWithDefaults) {
    auto p = load_distribution_text(doc(R"J(
        "model":"optimization","distribution":"d-1","version":"1.0.3",
        "procedures":[
          {"key":"eoq","name":"EOQ","topic":"t","method":"m","primary":"Q","native":true,
           "inputs":[
             {"symbol":"D","kind":"number","meaning":"demand","type":"number","min":1,"max":0.5},
             {"symbol":"S","required":false,"min":"1","max":1e999,"min_length":2.0,"max_length":-1},
             {"symbol":"v","type":"vector","min_length":3,"max_length":"+4","choices":["a",1,"b"]},
             {"symbol":"w","min":-9223372036854775808,"max":1.0,"min_length":18446744073709551615},
             7
           ],
           "outputs":[{"symbol":"Q","kind":"number","meaning":"order","expr":null}, "x"],
           "conditions":[], "equations":[],
           "assumptions":["a1",2,"a2"],"keywords":["k"],"questions":["q?"],"templates":["t {x}"],
           "structured_example":"solve('eoq', D=1)"},
          "not a procedure",
          {"key":"eoq","name":"second"}
        ],
        "forms":[{"q":"?","outcome":"SOLVED"}],
        "labels":{"demand":["number","plain"],"bad":["number"],"odd":[1,"r"]}
    )J"));
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p->model, "optimization");
    EXPECT_EQ(p->distribution, "d-1");
    EXPECT_EQ(p->version, "1.0.3");
    // All three entries are kept: the string becomes a procedure with default fields, and the
    // second "eoq" is not merged with the first. Positions in the list therefore match the
    // document.
    ASSERT_EQ(p->procedures.size(), 3u);
    const auto& e = p->procedures[0];
    EXPECT_EQ(e.key, "eoq");
    EXPECT_TRUE(e.native);
    EXPECT_EQ(e.primary, "Q");
    EXPECT_EQ(e.assumptions, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(e.structured_example, "solve('eoq', D=1)");
    // The stray 7 still takes a place as an input with default fields, so the count is five.
    ASSERT_EQ(e.inputs.size(), 5u);
    const auto& D = e.inputs[0];
    EXPECT_TRUE(D.required);
    ASSERT_TRUE(D.min && D.max);
    EXPECT_EQ(D.min->value, 1.0);
    // A bound keeps its written text beside the value, so that a message can show "1" where the
    // document says 1 and "1.0" where it says 1.0.
    EXPECT_EQ(D.min->text, "1");
    // The maximum of 0.5 lies below the minimum of 1. The loader stores each bound as given and
    // does not compare them.
    EXPECT_EQ(D.max->value, 0.5);
    EXPECT_EQ(D.max->text, "0.5");
    const auto& S = e.inputs[1];
    EXPECT_FALSE(S.required);
    EXPECT_FALSE(S.min);  // a string is no bound
    EXPECT_FALSE(S.max);  // not finite
    // A length limit must be a non-negative integer in the JSON. 2.0 is written as a float and -1
    // is negative, so both leave the limit unset instead of being rounded or wrapped.
    EXPECT_FALSE(S.min_length);
    EXPECT_FALSE(S.max_length);
    const auto& v = e.inputs[2];
    EXPECT_EQ(v.min_length, 3u);
    // "+4" is a string, so it sets no limit, while the plain 3 next to it does.
    EXPECT_FALSE(v.max_length);
    // The number 1 between the two texts is dropped and the order of the rest is kept.
    EXPECT_EQ(v.choices, (std::vector<std::string>{"a", "b"}));
    const auto& w = e.inputs[3];
    // This is the smallest signed 64-bit integer. Its text must keep every digit, which a double
    // could not promise.
    EXPECT_EQ(w.min->text, "-9223372036854775808");
    EXPECT_EQ(w.max->text, "1.0");
    // The largest unsigned 64-bit value must survive exactly, so a length cannot pass through a
    // signed integer or a double on the way.
    EXPECT_EQ(w.min_length, UINT64_MAX);
    EXPECT_TRUE(e.inputs[4].required);  // not an object: every field at its default
    EXPECT_EQ(e.inputs[4].symbol, "");
    ASSERT_EQ(e.outputs.size(), 2u);
    // A null expression means that there is none. It is not passed to the expression compiler,
    // which would refuse it.
    EXPECT_FALSE(e.outputs[0].expr);
    EXPECT_EQ(p->procedures[1].key, "");
    EXPECT_FALSE(p->procedures[1].native);
    // With two procedures under the same key the first in document order is found. The match is
    // exact, so "EOQ" gives a null pointer.
    EXPECT_EQ(qz::core::find_procedure(p->procedures, "eoq")->name, "EOQ");
    EXPECT_EQ(qz::core::find_procedure(p->procedures, "EOQ"), nullptr);
    EXPECT_EQ(qz::core::find_procedure({}, "eoq"), nullptr);
    EXPECT_EQ(p->forms.size(), 1u);
    EXPECT_TRUE(p->terms.is_null());
    ASSERT_NE(p->find_label("demand"), nullptr);
    EXPECT_EQ(p->find_label("demand")->second, "plain");
    // A label needs two entries, and one with a single entry is left out altogether. In "odd" the
    // first entry is not text, so the label is kept with an empty string there.
    EXPECT_EQ(p->find_label("bad"), nullptr);
    EXPECT_EQ(p->find_label("odd")->first, "");
    // A document cannot carry a solver. The pack says native for the procedure, but the hook stays
    // empty after loading.
    EXPECT_FALSE(p->native_hook);
    const auto* k = p->find_kind("number");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->unit, "1");
    EXPECT_FALSE(k->difference);
}

TEST(Pack, KindsAndTopLevelDefaults) {
    // Procedures given as null and forms given as an object are both read as empty lists, not as
    // errors. The terms member is kept as raw JSON.
    auto p = load_distribution_text(doc(R"("procedures":null,"forms":{},"terms":{"sign":[]})",
                                        R"({"speed":{"dim":["0","1","-1"],"unit":"m/s","difference":true},
                                            "area":{"dim":["0","2","0","0","0","0","0","0","x"]},
                                            "half":{"dim":[" 1/2 ","0.5",3,"-2"]}})"));
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_TRUE(p->procedures.empty());
    EXPECT_TRUE(p->forms.empty());
    EXPECT_EQ(qz::json::write_json(p->terms), R"({"sign":[]})");
    const auto* speed = p->find_kind("speed");
    ASSERT_NE(speed, nullptr);
    // Exponents are stored as numerator and denominator. The three texts given fill the first
    // places, and the rest up to the eighth stay at 0/1.
    EXPECT_EQ(speed->dim[1], (qz::core::Exponent{1, 1}));
    EXPECT_EQ(speed->dim[2], (qz::core::Exponent{-1, 1}));
    EXPECT_EQ(speed->dim[7], (qz::core::Exponent{0, 1}));
    EXPECT_TRUE(speed->difference);
    EXPECT_EQ(p->find_kind("area")->dim[1], (qz::core::Exponent{2, 1}));  // ninth entry ignored
    // Number entries are skipped, so the texts close up.
    const auto* half = p->find_kind("half");
    // " 1/2 " and "0.5" must give the same reduced fraction, since the fields are compared one by
    // one. Blanks around the text are ignored.
    EXPECT_EQ(half->dim[0], (qz::core::Exponent{1, 2}));
    EXPECT_EQ(half->dim[1], (qz::core::Exponent{1, 2}));
    // The list is " 1/2 ", "0.5", 3, "-2". The number 3 is skipped without leaving a gap, so -2
    // lands at index 2 and not at index 3.
    EXPECT_EQ(half->dim[2], (qz::core::Exponent{-2, 1}));
    EXPECT_EQ(p->find_kind("Speed"), nullptr);
}

TEST(Pack, RelationsAndExpressions) {
    auto p = load_distribution_text(doc("", R"({})", R"([{
        "key":"ohm","name":"Ohm's law","equation":"V = I R","lhs":"V",
        "order":["V","I","R"],
        "symbols":{"V":{"kind":"voltage","role":"","desc":"volts"},
                   "I":{"kind":"current","sign":"positive","default":{"value":"2.5","unit":"A","assumption":"typical","unless":["x"]}},
                   "R":{"kind":"resistance","default":{"value":1e999}},
                   "unused":{}},
        "forms":{"V":[{"form":{"*":[{"s":"I"},{"s":"R"}]},"alt":{"n":1},"variants":[{"k":"pi"}],"terms":[],"bounded_terms":[{"q":[1,3]}]}]},
        "requires":["a"],"dimensions_consistent":true,
        "residual_terms":[{"f":"LambertW","a":[{"s":"x"},{"n":-1}]}],"residual_bounded":[],
        "family":"circuits","examples":["V=IR"]}])"));
    ASSERT_TRUE(p.ok()) << p.error();
    ASSERT_EQ(p->relations.size(), 1u);
    const auto& r = p->relations[0];
    // The symbols object has four members but only the three named in order are loaded, in that
    // sequence, so the indexes below follow V, I, R.
    ASSERT_EQ(r.symbols.size(), 3u);
    // An empty role is replaced by "plain" and a missing sign by "any", so later code does not
    // have to handle blanks.
    EXPECT_EQ(r.symbols[0].role, "plain");
    EXPECT_EQ(r.symbols[0].sign, "any");
    EXPECT_EQ(r.symbols[1].sign, "positive");
    ASSERT_TRUE(r.symbols[1].default_value);
    EXPECT_EQ(r.symbols[1].default_value->value, 2.5);
    EXPECT_EQ(r.symbols[1].default_value->assumption, "typical");
    // The default exists but its number overflows a double, so the value is 0.0 and the symbol
    // still counts as having a default.
    EXPECT_EQ(r.symbols[2].default_value->value, 0.0);  // not a finite float
    EXPECT_FALSE(r.symbols[2].default_value->assumption);
    const auto* forms = r.forms_for("V");
    ASSERT_NE(forms, nullptr);
    ASSERT_EQ(forms->size(), 1u);
    EXPECT_EQ((*forms)[0].form.kind, qz::core::ExprNode::Kind::Product);
    EXPECT_TRUE((*forms)[0].alt);
    // The constant pi is compiled to its numeric value in field a, so evaluating it needs no
    // lookup by name.
    EXPECT_EQ((*forms)[0].variants[0].a, 3.141592653589793);
    // The rational [1,3] keeps its two parts apart, with 1 in a and 3 in b. It is not divided when
    // loaded.
    EXPECT_EQ((*forms)[0].bounded_terms[0].b, 3.0);
    // A symbol without forms gives a null pointer, not an empty list, so callers must check it
    // before use.
    EXPECT_EQ(r.forms_for("I"), nullptr);
    // The second argument of LambertW is read as a branch number and stored in its own field.
    EXPECT_EQ(r.residual_terms[0].branch, -1);
    EXPECT_EQ(r.requires_, std::vector<std::string>{"a"});
    EXPECT_TRUE(r.dimensions_consistent);
}

TEST(Pack, SymbolDefaultTexts) {
    struct Case {
        const char* value;
        double want;
    } cases[] = {{R"("2.5")", 2.5}, {R"(" \u00a0-1e3\t")", -1000}, {R"("-Infinity")", -INFINITY}, {"7", 7}};
    // A default may be a number or text. The text is trimmed, the no-break space included, and may
    // be infinite: "-Infinity" is kept, although the overflowing JSON number 1e999 in the test
    // above becomes 0.0.
    for (const auto& c : cases) {
        auto p = load_distribution_text(doc("", "{}", std::string(R"([{"key":"r","order":["x"],"symbols":{"x":{"default":{"value":)") +
                                                          c.value + R"(}}},"forms":{},"residual_terms":[],"residual_bounded":[]}])"));
        ASSERT_TRUE(p.ok()) << c.value << ": " << p.error();
        EXPECT_EQ(p->relations[0].symbols[0].default_value->value, c.want) << c.value;
    }
}

TEST(Pack, LoadFailures) {
    // Wraps a body as the only relation of an otherwise valid document, so a case needs to spell
    // out only the members that matter to it.
    auto rel = [](const std::string& body) {
        return doc("", R"({})", "[{" + body + "}]");
    };
    // Valid empty members to finish a relation. With them the faulty default is the only thing
    // wrong, and the message can come from nothing else.
    const std::string ok_forms = R"("forms":{},"residual_terms":[],"residual_bounded":[])";
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"{\"kinds\":{}", "EOF while parsing an object at line 1 column 11"},
        {"{\"kinds\":{}} x", "trailing characters at line 1 column 14"},
        {R"({"relations":[]})", "no kinds"},
        {doc("", R"({"k":{"dim":["0","m"]}})"), "bad dimension of k"},
        {doc("", R"({"k":{"dim":["1e3"]}})"), "bad dimension of k"},
        {doc("", R"({})", "null"), "no relations"},
        {R"({"kinds":{}})", "no relations"},
        {rel(R"("symbols":[])"), "no symbols"},
        {rel(R"("key":"r1","order":["x"],"symbols":{"x":{"default":{"value":true}}},)" + ok_forms), "r1: bad default"},
        {rel(R"("key":"r1","order":["x"],"symbols":{"x":{"default":{}}},)" + ok_forms), "r1: bad default"},
        {rel(R"("order":["x"],"symbols":{"x":{"default":{"value":"abc"}}},)" + ok_forms), "invalid float literal"},
        {rel(R"("order":["x"],"symbols":{"x":{"default":{"value":"  "}}},)" + ok_forms), "cannot parse float from empty string"},
        {rel(R"("symbols":{},"residual_terms":[],"residual_bounded":[])"), "no forms"},
        {rel(R"("symbols":{},"forms":{"x":{}})"), "bad forms"},
        {rel(R"("symbols":{},"forms":{"x":[{"form":{"n":1},"bounded_terms":[]}]})"), "expected a list"},
        {rel(R"("symbols":{},"forms":{"x":[{"form":{"n":"2"},"terms":[],"bounded_terms":[]}]})"), "bad number"},
        {rel(R"("symbols":{},"forms":{"x":[{"terms":[],"bounded_terms":[]}]})"), "an expression node must be an object"},
        {rel(R"("symbols":{},"forms":{},"residual_terms":{})"), "expected a list"},
        {rel(R"("symbols":{},"forms":{},"residual_terms":[],"residual_bounded":null)"), "expected a list"},
        {doc(R"("procedures":[{"outputs":[{"expr":{"k":"tau"}}]}])"), "unknown constant tau"},
        {doc(R"("procedures":[{"conditions":[{"text":"x>0"}]}])"), "an expression node must be an object"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"s":"x"},"rhs":{"^":[{"n":2}]}}]}])"), "bad power"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":"lambertw","a":[]}}]}])"), "unsupported function lambertw"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":3,"a":[]}}]}])"), "unsupported function "},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":"LambertW","a":[{"n":1},{"n":2}]}}]}])"), "unsupported LambertW branch 2"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":"LambertW","a":[{"n":1},{"n":0.5}]}}]}])"), "unsupported LambertW branch 0.5"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":"LambertW","a":[{"n":1},{}]}}]}])"), "bad LambertW branch"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"f":"LambertW","a":[]}}]}])"), "bad LambertW arguments"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"c":[1]}}]}])"), "bad complex"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"s":1}}]}])"), "bad symbol"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"+":{}}}]}])"), "bad list"},
        {doc(R"("procedures":[{"equations":[{"lhs":{"g":1}}]}])"), "unknown expression node"},
    };
    // Each message must match exactly, position included. The text {"kinds":{} is 11 characters
    // long, so the end of input is reported at column 11, and in the second case the stray x
    // stands at column 14. The failing document is printed to identify the case.
    for (const auto& c : cases) EXPECT_EQ(load_error(c.text), c.error) << c.text;
}

TEST(Pack, ExpressionNodes) {
    auto compile = [](const char* text) {
        return qz::core::compile_expr(qz::json::parse_json_text(text).value());
    };
    // The first key present decides; a non-string "k" is passed over.
    auto s = compile(R"({"k":5,"s":"x"})");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->kind, qz::core::ExprNode::Kind::Symbol);
    EXPECT_EQ(s->symbol, "x");
    auto q = compile(R"({"q":["x",4]})");
    ASSERT_TRUE(q.ok());
    // An entry of the rational that is not a number becomes 0.0 without an error, while a bad "n"
    // node is refused below.
    EXPECT_EQ(q->a, 0.0);
    EXPECT_EQ(q->b, 4.0);
    auto pw = compile(R"({"^":[{"n":9},{"n":2},{"n":3}]})");
    ASSERT_TRUE(pw.ok());
    // With three operands the last two are used: 9 is ignored, 2 is the base and 3 the exponent.
    EXPECT_EQ(pw->children[0].a, 2.0);
    EXPECT_EQ(pw->children[1].a, 3.0);
    // A literal that overflows a double is an error inside an expression, because an infinity
    // there would spread through every result computed from it.
    EXPECT_EQ(compile(R"({"n":1e999})").error(), "bad number");
    EXPECT_EQ(compile(R"({"k":"e"})")->a, 2.718281828459045);
}

}  // namespace
