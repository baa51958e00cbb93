// Over-long list inputs are not kept past what their record allows; the
// answer must be exactly the one the whole request gives.
#include <gtest/gtest.h>

#include <string>

#include "core/engine.h"
#include "core/records.h"
#include "model.h"

namespace qz::opt {
namespace {

std::string numbers(int n, int bad_at = -1) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out += i == bad_at ? "\"x\"" : std::to_string(i % 7 + 1) + ".5";
    }
    return out + "]";
}

std::string matrix(int rows, int cols) {
    std::string out = "[";
    for (int r = 0; r < rows; ++r) out += (r ? "," : "") + numbers(cols);
    return out + "]";
}

std::string answer(const std::string& text, const core::Pack* pack) {
    auto request = core::parse_solve_request(text, core::RequestStep::Compute, pack);
    if (!request) return "unreadable: " + request.error();
    return core::solve_result_to_json(core::solve(model_pack(), request->key, request->inputs, request->target));
}

TEST(RequestBounds, ReducedReadingGivesTheWholeReadingsAnswer) {
    const std::string big_a = "\"A\":" + matrix(300, 300);
    const std::string cases[] = {
        // c too long, then a large matrix that validation never reaches
        R"({"key":"linear_program","inputs":{"sense":"maximize","c":)" + numbers(2000) + "," + big_a + R"(,"b":[1]}})",
        // a word far past the bound is still the reason given
        R"({"key":"linear_program","inputs":{"sense":"maximize","c":)" + numbers(20000, 15000) + R"(,"A":[[1]],"b":[1]}})",
        // a word inside the bound
        R"({"key":"linear_program","inputs":{"sense":"maximize","c":)" + numbers(20000, 3) + R"(,"A":[[1]],"b":[1]}})",
        // the matrix comes first; c is refused after it
        R"({"inputs":{)" + big_a + R"(,"sense":"maximize","c":)" + numbers(2000) + R"(,"b":[1]},"key":"linear_program"})",
        // an earlier problem wins over the long list
        R"({"key":"linear_program","inputs":{"sense":"sideways","c":)" + numbers(30000) + R"(}})",
        // an unknown input after the long list is never reached
        R"({"key":"linear_program","inputs":{"c":)" + numbers(30000) + R"(,"zz":1}})",
        // a long list within a large but well-formed request that answers
        R"({"key":"linear_program","inputs":{"sense":"maximize","c":[1,2],"A":[[1,1]],"b":[4],"pad":)" + numbers(20000) + R"(}})",
        // broken JSON far into the text is still reported as such
        R"({"key":"linear_program","inputs":{"c":)" + numbers(30000) + R"(,"A":[1,,2]}})",
        // duplicate keys past the bound
        R"({"key":"linear_program","inputs":{"c":)" + numbers(30000) + R"(,"c":[1]}})",
    };
    for (const std::string& text : cases) {
        ASSERT_GE(text.size(), 64u * 1024) << "the reduced reading starts at 64 KiB";
        const std::string reduced = answer(text, &model_pack()), whole = answer(text, nullptr);
        EXPECT_TRUE(reduced == whole) << text.substr(0, 120) << "\n" << reduced.substr(0, 300) << "\n" << whole.substr(0, 300);
    }
}

TEST(RequestBounds, LongListIsCountedNotKept) {
    const std::string text = R"({"key":"linear_program","inputs":{"sense":"maximize","c":)" + numbers(30000) +
                             R"(,"A":[[1]],"b":[1]}})";
    auto request = core::parse_solve_request(text, core::RequestStep::Compute, &model_pack());
    ASSERT_TRUE(request);
    const core::InputValue& c = request->inputs[1].second;
    ASSERT_NE(c.json(), nullptr);
    EXPECT_LE(c.json()->items().size(), 13u);
    EXPECT_EQ(c.json()->items().size() + c.entries_not_kept, 30000u);
    auto whole = core::parse_solve_request(text, core::RequestStep::Compute);
    EXPECT_TRUE(request->cache_key != whole->cache_key);
}

}  // namespace
}  // namespace qz::opt
