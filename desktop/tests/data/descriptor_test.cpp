// The descriptor reader's rules, its empty-descriptor fallback, and every
// capability fragment's descriptor entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/descriptor.h"

namespace qz::desktop {
namespace {

// Checks parse_descriptor on short JSON texts, then the descriptor that load_model returns for the
// built-in model. doc wraps capability entries in a document that already has `id` and `display`,
// so a case varies only the entries and the optional top-level text, which must end in a comma.
// Failures are compared by their whole message. The last test reads the capability fragments from
// the source tree, parses their entries with parse_cap_data and looks them up by key in the
// built-in descriptor.
std::string doc(const std::string& caps, const std::string& extra = "") {
    return R"({"id": "m", "display": "M", )" + extra + R"("caps": {)" + caps + "}}";
}

TEST(DescriptorReader, DefaultsForAbsentOptionalFields) {
    // `name` is the one field given: absent strings read as empty, lists and maps as empty, and
    // `math` and `target` as unset.
    auto r = parse_descriptor(doc(R"("k": {"name": "N"})"));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->dist, "");
    EXPECT_EQ(r->version, "");
    EXPECT_TRUE(r->explain.empty());
    const CapData& c = r->caps.at("k");
    EXPECT_EQ(c.name, "N");
    EXPECT_EQ(c.kind, "");
    EXPECT_TRUE(c.eq.empty());
    EXPECT_FALSE(c.math);
    EXPECT_TRUE(c.conditions.empty());
    EXPECT_TRUE(c.cond_math.empty());
    EXPECT_TRUE(c.outputs.empty());
    EXPECT_FALSE(c.target);
    EXPECT_TRUE(c.example.empty());
}

TEST(DescriptorReader, FullEntryAndArrayForms) {
    // Entry "a" uses the positional form, name then kind. Two of the 11 elements are enough, since
    // the later ones are optional. The top-level `field` and `topics` are skipped like unknown
    // keys.
    auto r = parse_descriptor(doc(
        R"("k": {"name": "N", "kind": "procedure", "eq": [["min", 0], ["[a,b]", 2], ["x", 3]],
                 "math": ["i", "x"], "conditions": ["a", "b"], "cond_math": [["i", "a"], null],
                 "outputs": [["s", "meaning"]], "question": "Q?", "target": null,
                 "example": {"lo": ["-1", ""]}, "unknown": {"deep": [1]}},
            "a": ["Array form", "procedure"])",
        R"("field": "skipped", "topics": [1, 2], "explain": {"k": {"short": "S", "standard": null}, "a": ["x"]}, )"));
    ASSERT_TRUE(r) << r.error();
    const CapData& c = r->caps.at("k");
    ASSERT_EQ(c.eq.size(), 3u);
    EXPECT_EQ(c.eq[1].text, "[a,b]");
    EXPECT_EQ(c.eq[1].style, 2);
    EXPECT_EQ(c.eq[2].style, 3);
    ASSERT_TRUE(c.math);
    // The null keeps its slot, so two conditions still have two entries; dropping it would shift
    // any entry after it.
    ASSERT_EQ(c.cond_math.size(), 2u);
    EXPECT_TRUE(c.cond_math[0]);
    EXPECT_FALSE(c.cond_math[1]);
    ASSERT_EQ(c.outputs.size(), 1u);
    EXPECT_EQ(c.outputs[0].meaning, "meaning");
    // The output array stops after the meaning, so its unit takes the default.
    EXPECT_EQ(c.outputs[0].unit, "");
    EXPECT_EQ(c.example.at("lo").first, "-1");
    EXPECT_EQ(r->caps.at("a").kind, "procedure");
    EXPECT_EQ(*r->explain.at("k").short_text, "S");
    EXPECT_FALSE(r->explain.at("k").standard);
    EXPECT_EQ(*r->explain.at("a").short_text, "x");
}

TEST(DescriptorReader, MathNullEqualsAbsent) {
    // Null stands for "unset" here, but not for every optional field: a null `cond_math` is an
    // error, as ErrorTexts shows.
    auto with_null = parse_descriptor(doc(R"("k": {"name": "N", "math": null})"));
    auto absent = parse_descriptor(doc(R"("k": {"name": "N"})"));
    ASSERT_TRUE(with_null && absent);
    EXPECT_FALSE(with_null->caps.at("k").math);
    EXPECT_FALSE(absent->caps.at("k").math);
}

TEST(DescriptorReader, ErrorTexts) {
    struct Case {
        std::string caps;
        std::string error;
    };
    // A style must be an integer from 0 to 255. 256 and -1 have the right type but lie out of
    // range, so they give "invalid value"; 2.0 is a whole number written as floating point, so it
    // gives "invalid type".
    const std::vector<Case> cases = {
        {R"("k": {"kind": "procedure"})", "missing field `name`"},
        {R"("k": [])", "invalid length 0, expected struct CapData with 11 elements"},
        {R"("k": {"name": "N", "eq": [["x", 256]]})", "invalid value: integer `256`, expected u8"},
        {R"("k": {"name": "N", "eq": [["x", -1]]})", "invalid value: integer `-1`, expected u8"},
        {R"("k": {"name": "N", "eq": [["x", 2.0]]})", "invalid type: floating point `2.0`, expected u8"},
        {R"("k": {"name": "N", "eq": [["x"]]})", "invalid length 1, expected a tuple of size 2"},
        {R"("k": {"name": "N", "cond_math": null})", "invalid type: null, expected a sequence"},
        {R"("k": {"name": "N", "conditions": [null]})", "invalid type: null, expected a string"},
        {R"("k": {"name": "N", "example": []})", "invalid type: sequence, expected a map"},
        {R"("k": {"name": "N", "example": {"x": ["1", "", "z"]}})", "invalid length 3, expected a tuple of size 2"},
        {R"("k": {"name": "N", "outputs": [7]})", "invalid type: integer `7`, expected struct Output"},
        {R"("k": "N")", "invalid type: string \"N\", expected struct CapData"},
    };
    for (const Case& c : cases) {
        auto r = parse_descriptor(doc(c.caps));
        ASSERT_FALSE(r) << c.caps;
        EXPECT_EQ(r.error(), c.error) << c.caps;
    }
    // Written out in full because doc always supplies `display`.
    auto no_display = parse_descriptor(R"({"id": "m", "caps": {}})");
    ASSERT_FALSE(no_display);
    EXPECT_EQ(no_display.error(), "missing field `display`");
    // doc("") has an empty but valid `caps`, which leaves the trailing text as the only cause of
    // failure.
    EXPECT_FALSE(parse_descriptor(doc("") + " trailing").ok());
}

TEST(BuiltinDescriptor, OnlyTheBuiltinModelHasOne) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, "optimization");
    EXPECT_EQ(d->display, "Optimization");
    EXPECT_EQ(d->version, "1.0.3");
    // Compares addresses: a repeated call returns the same object, not an equal copy.
    EXPECT_EQ(load_model("optimization"), d);
    EXPECT_EQ(load_model("physics"), nullptr);
    EXPECT_EQ(load_model(""), nullptr);
}

std::string read_text(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty string
    // here, not an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every capability fragment's descriptor entry reads on its own and inside
// the built-in descriptor (which would otherwise fall back to empty).
TEST(BuiltinDescriptor, EveryFragmentEntryReads) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_TRUE(d);
    size_t fragments = 0;
    // QZ_SOURCE_DIR must expand to a string literal, since it is joined to the path at compile
    // time. The iteration order is unspecified, so the messages below carry the key.
    for (const auto& entry : std::filesystem::directory_iterator(QZ_SOURCE_DIR "/assets/capabilities")) {
        if (entry.path().extension() != ".json") continue;
        // The file name without its extension is the capability key: lp_shadow_prices.json would
        // stand for "lp_shadow_prices".
        const std::string key = entry.path().stem().string();
        auto text = json::parse_json_text(read_text(entry.path()));
        ASSERT_TRUE(text) << key << ": " << text.error();
        const json::Value* desc = text->find("descriptor");
        // Fragments without a descriptor entry are passed over before the count, because the final
        // check compares it with the number of described capabilities.
        if (!desc) continue;
        const json::Value* cap = desc->find("cap");
        if (!cap) continue;
        ++fragments;
        auto parsed = parse_cap_data(*cap);
        // A failed parse is recorded without ending the test, so the remaining files are still
        // checked; the name comparison below is therefore guarded.
        EXPECT_TRUE(parsed) << key << ": " << (parsed ? "" : parsed.error());
        auto it = d->caps.find(key);
        ASSERT_NE(it, d->caps.end()) << key << " missing from the built-in descriptor";
        if (parsed) {
            EXPECT_EQ(it->second.name, parsed->name) << key;
        }
    }
    // Without this, a directory with no described fragments would match an empty descriptor, 0
    // against 0, and pass.
    EXPECT_GT(fragments, 0u);
    // Every counted key was found in the descriptor above, so equal sizes also rule out descriptor
    // entries that have no fragment.
    EXPECT_EQ(d->caps.size(), fragments);
}

}  // namespace
}  // namespace qz::desktop
