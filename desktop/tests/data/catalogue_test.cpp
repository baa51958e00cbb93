// The catalogue reader's rules and error texts, and the built-in catalogue.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "data/catalogue.h"
#include "data/descriptor.h"

namespace qz::desktop {
namespace {

// Feeds short JSON texts to parse_catalogue and compares the parsed models or the exact error
// text, then checks the list that load_index returns. one_model splices fields and topics into an
// otherwise valid model, so a case differs from good input only in what it passes. It leaves
// `version` out, so a case that should parse has to supply it. The built-in tests match the index
// against load_model's descriptor by capability key.
const char* kTopic = R"({"name": "T", "caps": [["k", "Name", "procedure"]]})";

// A catalogue of one model with the extra fields and topics given.
std::string one_model(const std::string& extra_fields, const char* topics = nullptr) {
    std::string out = R"([{"id": "m", "display": "M", "field": "F", "summary": "S", )";
    // The text goes in verbatim before `topics`, so a non-empty argument must end in a comma.
    out += extra_fields;
    out += R"("topics": )";
    if (topics) {
        // The argument replaces the whole value, not one element, so a case can pass a map where
        // the array belongs.
        out += topics;
    } else {
        out += "[";
        out += kTopic;
        out += "]";
    }
    out += "}]";
    return out;
}

TEST(CatalogueReader, ReadsObjectAndArrayForms) {
    auto obj = parse_catalogue(one_model(R"("version": "1.0", )"));
    ASSERT_TRUE(obj) << obj.error();
    // The array form is positional: id, display, field, summary, version, topics; a topic is its
    // name, then its caps. The values equal those of the object form, so one loop can check both
    // results.
    auto arr = parse_catalogue(R"([["m", "M", "F", "S", "1.0", [["T", [["k", "Name", "procedure"]]]]]])");
    ASSERT_TRUE(arr) << arr.error();
    for (const auto* r : {&*obj, &*arr}) {
        ASSERT_EQ(r->size(), 1u);
        const IndexModel& m = (*r)[0];
        EXPECT_EQ(m.id, "m");
        EXPECT_EQ(m.version, "1.0");
        ASSERT_EQ(m.topics.size(), 1u);
        EXPECT_EQ(m.topics[0].name, "T");
        ASSERT_EQ(m.topics[0].caps.size(), 1u);
        EXPECT_EQ(m.topics[0].caps[0][1], "Name");
    }
}

TEST(CatalogueReader, UnknownKeysAreSkippedWhateverTheirValue) {
    // `extra` nests a map, an array, a null and a bool, so skipping it means consuming a whole
    // value, not one token. `note` checks the same inside a topic.
    auto r = parse_catalogue(one_model(R"("version": "1", "extra": {"a": [1, null, {"b": true}]}, )",
                                        R"([{"name": "T", "note": [1, 2], "caps": []}])"));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)[0].topics[0].name, "T");
}

TEST(CatalogueReader, ErrorTexts) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Lengths must match exactly: a capability has 3 elements, so both 2 and 4 fail, while a model
    // array needs 6 and a topic array 2.
    const std::vector<Case> cases = {
        {one_model(""), "missing field `version`"},
        {R"([["m", "M", "F", "S", "1"]])", "invalid length 5, expected struct IndexModel with 6 elements"},
        {one_model(R"("version": "1", )", R"([{"name": "T", "caps": [["k", "Name"]]}])"),
         "invalid length 2, expected a tuple of size 3"},
        {one_model(R"("version": "1", )", R"([{"name": "T", "caps": [["k", "N", "p", "x"]]}])"),
         "invalid length 4, expected a tuple of size 3"},
        {one_model(R"("version": 1, )"), "invalid type: integer `1`, expected a string"},
        {one_model(R"("version": "1", )", R"({"a": 1})"), "invalid type: map, expected a sequence"},
        {one_model(R"("version": "1", )", R"([{"name": "T"}])"), "missing field `caps`"},
        {one_model(R"("version": "1", )", R"([["T"]])"),
         "invalid length 1, expected struct IndexTopic with 2 elements"},
        {R"(["m"])", "invalid type: string \"m\", expected struct IndexModel"},
        {R"({"id": "m"})", "invalid type: map, expected a sequence"},
    };
    for (const Case& c : cases) {
        auto r = parse_catalogue(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error(), c.error) << c.text;
    }
    // Malformed JSON and text after the document are errors too.
    EXPECT_FALSE(parse_catalogue("[").ok());
    EXPECT_FALSE(parse_catalogue("[] x").ok());
    // Trailing white space is accepted, and an empty array is a valid catalogue of no models.
    EXPECT_TRUE(parse_catalogue("[] \n").ok());
}

TEST(CatalogueReader, ABadEntryOfAnotherModelFailsTheWholeDocument) {
    std::string text = one_model(R"("version": "1", )");
    text.pop_back();  // reopen the array
    // The first model is complete and only this one lacks `version`, so the reader must return the
    // error instead of the entry it could read.
    text += R"(, {"id": "other", "display": "O", "field": "F", "summary": "S", "topics": []}])";
    auto r = parse_catalogue(text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "missing field `version`");
}

TEST(BuiltinCatalogue, OneEntrySixteenTopicsSeventyTwoProcedures) {
    const auto& index = load_index();
    ASSERT_EQ(index.size(), 1u);
    const IndexModel& m = index[0];
    EXPECT_EQ(m.id, "optimization");
    EXPECT_EQ(m.display, "Optimization");
    EXPECT_EQ(m.version, "1.0.3");
    EXPECT_EQ(m.topics.size(), 16u);
    EXPECT_EQ(count_capabilities(index), 72u);
    std::set<std::string> keys;
    for (const IndexTopic& t : m.topics)
        for (const auto& c : t.caps) {
            EXPECT_EQ(c[2], "procedure") << c[0];
            // insert reports false for a key already in the set, which catches a procedure listed
            // under two topics; the total of 72 alone would not.
            EXPECT_TRUE(keys.insert(c[0]).second) << "listed twice: " << c[0];
        }
    EXPECT_EQ(keys.size(), 72u);
    auto lp = find_capability(m, "lp_shadow_prices");
    ASSERT_TRUE(lp);
    EXPECT_EQ(lp->topic, "Linear programming");
    EXPECT_FALSE(find_capability(m, "no_such_key"));
}

TEST(BuiltinCatalogue, NamesEqualTheDescriptorNames) {
    const ModelDescriptor* d = load_model("optimization");
    ASSERT_TRUE(d);
    size_t compared = 0;
    for (const IndexTopic& t : load_index()[0].topics)
        for (const auto& c : t.caps) {
            auto it = d->caps.find(c[0]);
            // Skipped keys are not counted. Catalogue keys are distinct, so the final count equals
            // the descriptor's size only if the catalogue lists every descriptor key: with 10
            // described and 9 of them listed, it would be 9.
            if (it == d->caps.end()) continue;  // capability not described yet
            EXPECT_EQ(c[1], it->second.name) << c[0];
            ++compared;
        }
    EXPECT_EQ(compared, d->caps.size()) << "a descriptor entry whose key the catalogue does not list";
}

TEST(BuiltinCatalogue, ConcurrentFirstCallsShareOneList) {
    const std::vector<IndexModel>* seen[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so no lock is needed, and the joins make the writes visible
    // before the comparison. `i` is captured by value because the loop goes on changing it.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&seen, i] { seen[i] = &load_index(); });
    for (auto& t : threads) t.join();
    for (int i = 1; i < 4; ++i) EXPECT_EQ(seen[i], seen[0]);
}

}  // namespace
}  // namespace qz::desktop
