// Every worked form, and every changed-number variant recorded beside it,
// solved with the diagnostics on: no check may fail or err, and no body may
// end in an internal error. A recorded answer that reproduces only because a
// loose comparison hides a failed check would show here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/engine.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

class WorkedFormsDebug : public ::testing::Test {
protected:
    void SetUp() override { setenv("QZ_DEBUG", "1", 1); }
    void TearDown() override { unsetenv("QZ_DEBUG"); }
};

TEST_F(WorkedFormsDebug, NoCheckFailsOnAnyWorkedForm) {
    const core::Pack& pack = model_pack();
    size_t solved_requests = 0;
    for (const Value& form : pack.forms) {
        const Value* key = form.find("key");
        const Value* outcome = form.find("outcome");
        if (!key || !outcome || outcome->str() != "SOLVED") continue;
        std::vector<const Value*> inputs = {form.find("inputs")};
        if (const Value* checks = form.find("checks"); checks && checks->is_array())
            for (const Value& c : checks->items()) inputs.push_back(c.find("inputs"));
        for (const Value* in : inputs) {
            ASSERT_TRUE(in && in->is_object()) << form.find("q")->str();
            Value request = Value::object();
            request.set("key", *key);
            request.set("inputs", *in);
            const std::string line = json::write_json(request);
            auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
            ASSERT_TRUE(parsed) << line;
            ::testing::internal::CaptureStderr();
            const std::string answer =
                core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target));
            const std::string diagnostics = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(diagnostics.find("check failed"), std::string::npos) << line << "\n" << diagnostics;
            EXPECT_EQ(diagnostics.find("check error"), std::string::npos) << line << "\n" << diagnostics;
            EXPECT_EQ(diagnostics.find("internal error"), std::string::npos) << line << "\n" << diagnostics;
            ++solved_requests;
        }
    }
    EXPECT_GE(solved_requests, 96u);
}

}  // namespace
}  // namespace qz::opt
