// The queueing capabilities: answers and refusals of each body (a table per
// capability) and the checks withholding doctored answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "checked.h"
#include "json/json.h"
#include "kit/exact.h"
#include "runtime/rational.h"
#include "runtime/value.h"
#include "topics/queueing.h"

namespace qz::opt {
namespace {


using rt::Kind;
using rt::Value;

Value F(double d) { return Value::flt(d); }
Value I(int64_t n) { return Value::integer(n); }
Value S(const char* s) { return rt::new_str(s); }

// What a body is expected to do with one set of arguments: answer with the
// listed values (each to a relative tolerance; 0 asks for the exact float),
// or refuse with a Value error's message.
struct Expect {
    const char* name;
    double value;
    double tol = 0.0;
};
struct Case {
    std::vector<Value> args;
    std::vector<Expect> values;
    const char* refusal = nullptr;  // a Value error's message
};

struct Capability {
    Body body;
    Check check;
    std::vector<const char*> inputs;  // argument names in order
};

Value inputs_dict(const Capability& cap, const std::vector<Value>& args) {
    std::vector<std::pair<Value, Value>> items;
    for (size_t i = 0; i < args.size(); ++i) items.emplace_back(S(cap.inputs[i]), args[i]);
    return rt::new_dict(std::move(items));
}

double residual_of(const rt::PyResult& r) {
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    if (!r.ok() || !r.value().is(Kind::Float)) return NAN;
    return r.value().as_float();
}

double number(const Value& dict, const std::string& name) {
    for (const auto& [k, v] : dict.as_dict().items)
        if (k.as_str() == name) return v.as_float();
    ADD_FAILURE() << "no output " << name;
    return NAN;
}

std::string arguments_text(const std::vector<Value>& args) {
    std::ostringstream s;
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i];
        s << (i ? ", " : "");
        if (v.is(Kind::Float))
            s << v.as_float();
        else if (v.is(Kind::Int))
            s << v.as_int();
        else if (v.is(Kind::Str))
            s << v.as_str();
        else
            s << "?";
    }
    return s.str();
}

void run_cases(const Capability& cap, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(arguments_text(c.args));
        const rt::PyResult r = cap.body(c.args);
        if (c.refusal) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), rt::PyError::value(c.refusal));
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        for (const Expect& e : c.values) {
            const double got = number(r.value(), e.name);
            if (e.tol == 0.0)
                EXPECT_EQ(got, e.value) << e.name;
            else
                EXPECT_NEAR(got, e.value, e.tol * std::max(1e-300, std::fabs(e.value))) << e.name;
        }
        EXPECT_LE(residual_of(checked(cap.check, inputs_dict(cap, c.args), r.value())), 1e-9);
    }
}

const Capability kErlangB{erlang_b, check_erlang_b, {"A", "c"}};
const Capability kMmc{mmc_queue, check_mmc_queue, {"lam", "mu", "c"}};
const Capability kStaffing{mmc_staffing, check_mmc_staffing, {"lam", "mu", "target", "criterion"}};
const Capability kMm1{mm1_queue, check_mm1_queue, {"lam", "mu"}};
const Capability kMmck{mmck_finite_queue, check_mmck_finite_queue, {"lam", "mu", "c", "K"}};
const Capability kRepair{machine_repair_queue, check_machine_repair_queue, {"N", "lam", "mu", "c"}};
const Capability kMg1{mg1_pollaczek_khinchine, check_mg1_pollaczek_khinchine, {"lam", "ES", "sd"}};

constexpr const char* kFinite = "every input must be a finite number";

TEST(QueueingErlangB, AnswersAndRefusals) {
    const double B = 2.025 / 18.4;
    const char* servers = "the number of servers must be between 1 and 5000";
    run_cases(kErlangB, {
        {{F(3), I(5)}, {{"blocking_probability", B, 1e-15}, {"carried_traffic", 3 * (1 - B), 1e-15},
                        {"lost_traffic", 3 * B, 1e-15}}},
        {{F(2), I(1)}, {{"blocking_probability", 2.0 / 3.0, 1e-15}}},
        // Far above capacity, and far below it: no overflow, B underflows to 0.
        {{F(1e6), I(5000)}, {{"blocking_probability", 0.995, 1e-4}, {"carried_traffic", 4999.994974884523, 1e-15}}},
        // Near B = 1 the carried traffic keeps its digits (it tends to c).
        {{F(1e8), I(5)}, {{"carried_traffic", 4.99999995, 1e-14}}},
        {{F(1e17), I(5)}, {{"blocking_probability", 1.0}, {"carried_traffic", 5.0, 1e-15}}},
        {{F(1.7976931348623157e308), I(5)}, {{"blocking_probability", 1.0}, {"carried_traffic", 5.0, 1e-15}}},
        {{F(1e-9), I(5000)}, {{"blocking_probability", 0.0}, {"carried_traffic", 1e-9}, {"lost_traffic", 0.0}}},
        {{F(0), I(5)}, {}, "the offered traffic must be > 0"},
        {{F(-1), I(5)}, {}, "the offered traffic must be > 0"},
        {{F(NAN), I(0)}, {}, kFinite},
        {{F(INFINITY), I(5)}, {}, kFinite},
        {{Value::boolean(true), I(5)}, {}, kFinite},
        {{F(3), I(0)}, {}, servers},
        {{F(3), I(5001)}, {}, servers},
    });
}

TEST(QueueingMmc, AnswersAndRefusals) {
    const double P0 = 5.0 / 89, Pw = 57.6 / 89, Wq = 9.6 / 89;
    const char* unstable = "the queue is unstable: lambda must be below c * mu";
    const char* small = "the arrival rate is too small compared with the service rate (lam / mu rounds to 0)";
    run_cases(kMmc, {
        {{F(2), F(3), I(2)}, {{"rho", 1.0 / 3, 1e-15}, {"P_wait", 1.0 / 6, 1e-14}, {"Lq", 1.0 / 12, 1e-14},
                              {"Wq", 1.0 / 24, 1e-14}, {"W", 0.375, 1e-14}, {"L", 0.75, 1e-14}, {"P0", 0.5, 1e-14}}},
        {{F(24), F(10), I(3)}, {{"rho", 0.8, 1e-15}, {"P_wait", Pw, 1e-13}, {"Lq", 4 * Pw, 1e-13}, {"Wq", Wq, 1e-13},
                                {"W", Wq + 0.1, 1e-13}, {"L", 24 * (Wq + 0.1), 1e-13}, {"P0", P0, 1e-13}}},
        {{F(3), F(3), I(2)}, {{"rho", 0.5}, {"P_wait", 1.0 / 3, 1e-14}, {"Lq", 1.0 / 3, 1e-14}, {"P0", 1.0 / 3, 1e-14}}},
        // One server: P_wait = rho, Lq = rho^2 / (1 - rho).
        {{F(1), F(4), I(1)}, {{"P_wait", 0.25, 1e-15}, {"Lq", 1.0 / 12, 1e-15}}},
        // Near saturation with 500 servers, P0 near 1e-219.
        {{F(499.9), F(1), I(500)}, {{"rho", 0.9998, 1e-15}, {"P0", 8.8e-220, 0.01}}},
        // Far below capacity the empty-system probability is e^-a.
        {{F(1), F(1), I(200)}, {{"rho", 0.005}, {"P_wait", 0.0}, {"Lq", 0.0}, {"Wq", 0.0}, {"W", 1.0}, {"L", 1.0},
                                {"P0", std::exp(-1.0), 1e-15}}},
        {{F(0.01), F(1), I(100)}, {{"L", 0.01, 1e-15}, {"P0", std::exp(-0.01), 1e-15}}},
        {{F(8), F(3), I(2)}, {}, unstable},
        {{F(6), F(3), I(2)}, {}, unstable},
        {{F(0), F(3), I(501)}, {}, "the arrival and service rates must be > 0"},
        {{F(2), F(-3), I(2)}, {}, "the arrival and service rates must be > 0"},
        {{F(2), F(3), I(501)}, {}, "the number of servers must be between 1 and 500"},
        {{F(2), F(3), I(0)}, {}, "the number of servers must be between 1 and 500"},
        {{F(2), F(INFINITY), I(2)}, {}, kFinite},
        {{F(1e-200), F(1e200), I(1)}, {}, small},
        {{F(1e-200), F(1e200), I(3)}, {}, small},
        // c * mu beyond the float range: the utilisation comes from the
        // offered load lam / mu, and the other measures agree with it.
        {{F(1e308), F(1.7e308), I(3)}, {{"rho", 0.19607843137254902, 1e-15}, {"P_wait", 0.02339838083204642, 1e-13},
                                        {"Lq", 0.005706922154157663, 1e-13}, {"P0", 0.5544948289578361, 1e-13}}},
        {{F(1.5e308), F(1e308), I(2)}, {{"rho", 0.75}, {"P_wait", 4.5 / 7, 1e-14}, {"Lq", 13.5 / 7, 1e-14},
                                        {"L", 13.5 / 7 + 1.5, 1e-14}, {"P0", 1.0 / 7, 1e-14}}},
        {{F(1.7e308), F(1e308), I(2)}, {{"rho", 0.85}}},
    });
}

TEST(QueueingStaffing, AnswersAndRefusals) {
    const Value wp = S("wait_probability"), mw = S("mean_wait");
    const char* servers = "the number of servers must be between 1 and 500";
    const char* rates = "rates and the target must be > 0";
    run_cases(kStaffing, {
        {{F(24), F(10), F(0.2), wp}, {{"servers", 5.0}, {"P_wait", 0.1135037, 1e-6}, {"Wq", 0.0043655, 1e-5},
                                      {"utilisation", 0.48, 1e-15}}},
        {{F(24), F(10), F(0.37), wp}, {{"servers", 4.0}}},
        {{F(25), F(10), F(0.2), wp}, {{"servers", 5.0}}},
        {{F(24), F(11), F(0.2), wp}, {{"servers", 5.0}}},
        {{F(24), F(10), F(0.05), mw}, {{"servers", 4.0}, {"Wq", 0.0179402, 1e-6}}},
        {{F(24), F(10), F(0.001), mw}, {{"servers", 7.0}}},
        // The first candidate already meets the target; one fewer is unstable.
        {{F(1), F(1), F(0.5), wp}, {{"servers", 2.0}, {"P_wait", 1.0 / 3, 1e-15}}},
        // A mean-wait target may be 1 or more.
        {{F(24), F(10), F(1), mw}, {{"servers", 3.0}}},
        // The largest accepted load: 401 candidates up to exactly 500 servers.
        {{F(400), F(1), F(0.000001), wp}, {{"servers", 500.0}}},
        {{F(400), F(1), F(0.0000001), wp}, {}, servers},
        {{F(401), F(1), F(0.2), wp}, {}, "offered load too large (at most 400)"},
        {{F(24), F(10), F(1), wp}, {}, "a target probability of waiting must be below 1"},
        {{F(24), F(10), F(0), wp}, {}, rates},
        {{F(-24), F(10), F(0.2), wp}, {}, rates},
        {{F(24), F(10), F(NAN), wp}, {}, kFinite},
        {{F(1e-200), F(1e200), F(0.2), wp}, {},
         "the arrival rate is too small compared with the service rate (lam / mu rounds to 0)"},
    });
}

TEST(QueueingMm1, AnswersAndRefusals) {
    const char* unstable = "the queue is unstable: the arrival rate must be below the service rate";
    run_cases(kMm1, {
        // From the exact gap mu - lam = 2: the exact values, where the forms
        // from 1 - rho would give 4.000000000000001 and 0.19999999999999996.
        {{F(8), F(10)}, {{"rho", 0.8}, {"L", 4.0}, {"Lq", 3.2}, {"W", 0.5}, {"Wq", 0.4}, {"P0", 0.2}}},
        {{F(2), F(4)}, {{"rho", 0.5}, {"L", 1.0}, {"Lq", 0.5}, {"W", 0.5}, {"Wq", 0.25}, {"P0", 0.5}}},
        {{F(12), F(10)}, {}, unstable},
        {{F(3), F(3)}, {}, unstable},
        {{F(0), F(3)}, {}, "the arrival and service rates must be > 0"},
        {{Value::boolean(true), F(3)}, {}, kFinite},
    });
}

TEST(QueueingMmck, AnswersAndRefusals) {
    const char* limits = "need 1 <= servers <= system capacity <= 2000";
    run_cases(kMmck, {
        {{F(2), F(2), I(1), I(3)}, {{"P_block", 0.25}, {"lam_eff", 1.5}, {"L", 1.5}, {"Lq", 0.75}, {"W", 1.0},
                                    {"Wq", 0.5}, {"P0", 0.25}}},
        // A pure loss system: nobody waits.
        {{F(3), F(1), I(2), I(2)}, {{"P_block", 9.0 / 17, 1e-15}, {"Lq", 0.0}, {"Wq", 0.0}, {"W", 1.0, 1e-15}}},
        // A load above c is answered.
        {{F(3), F(2), I(1), I(3)}, {{"P_block", 27.0 / 65, 1e-15}}},
        {{F(1), F(1), I(2000), I(2000)}, {{"P_block", 0.0}, {"P0", std::exp(-1.0), 1e-15}}},
        {{F(3), F(1), I(3), I(2)}, {}, limits},
        {{F(3), F(1), I(1), I(2001)}, {}, limits},
        {{F(3), F(1), I(0), I(2)}, {}, limits},
        {{F(0), F(1), I(3), I(2)}, {}, "the arrival and service rates must be > 0"},
        {{F(NAN), F(1), I(1), I(2)}, {}, kFinite},
        // Almost every arrival blocked: 1 - P_block rounds to 0, and the
        // throughput is the open states' share (exactly 1e17 / (1e17 + 1)).
        {{F(1e17), F(1), I(1), I(1)}, {{"L", 1.0}, {"lam_eff", 1.0, 1e-14}, {"W", 1.0, 1e-14}}},
        {{F(2e16), F(2), I(1), I(3)}, {{"L", 3.0, 1e-14}, {"lam_eff", 2.0, 1e-14}}},
        {{F(1e-200), F(1e200), I(1), I(3)}, {},
         "the arrival rate is too small compared with the service rate (lam / mu rounds to 0)"},
        // lam / mu is not 0, but lam / (mu c) is.
        {{F(5e-324), F(1), I(3), I(4)}, {},
         "the arrival rate is too small compared with the service rate (lam / mu rounds to 0)"},
    });
}

TEST(QueueingMachineRepair, AnswersAndRefusals) {
    const double Z = 3.5104;
    const char* limits = "need 1 <= repairers <= machines <= 1000";
    run_cases(kRepair, {
        {{I(2), F(1), F(1), I(1)}, {{"L", 1.2, 1e-14}, {"Lq", 0.4, 1e-14}, {"lam_eff", 0.8, 1e-14}, {"W", 1.5, 1e-14},
                                    {"Wq", 0.5, 1e-14}, {"P0", 0.2, 1e-14}, {"working", 0.8, 1e-14}}},
        {{I(5), F(0.2), F(1), I(1)}, {{"L", 5.0 / Z, 1e-13}, {"Lq", 0.7092069, 1e-7}, {"lam_eff", 0.7151322, 1e-7},
                                      {"W", 1.9917145, 1e-7}, {"Wq", 0.9917145, 1e-7}, {"P0", 1 / Z, 1e-13},
                                      {"working", 5 - 5.0 / Z, 1e-13}}},
        {{I(10), F(0.1), F(1), I(2)}, {{"L", 1.0386378, 1e-7}, {"Lq", 0.1425016, 1e-6}, {"P0", 0.3679546, 1e-7}}},
        // As many repairers as machines: nobody waits.
        {{I(1), F(3), F(3), I(1)}, {{"L", 0.5, 1e-15}, {"P0", 0.5, 1e-15}, {"W", 1.0 / 3, 1e-15}, {"Lq", 0.0}}},
        {{I(1000), F(1), F(1), I(1)}, {{"L", 999.0, 1e-12}, {"P0", 0.0}}},
        {{I(5), F(0.2), F(1), I(6)}, {}, limits},
        {{I(1001), F(0.2), F(1), I(1)}, {}, limits},
        {{I(5), F(0.2), F(1), I(0)}, {}, limits},
        {{I(5), F(0), F(1), I(6)}, {}, "the failure and repair rates must be > 0"},
        {{I(5), F(NAN), F(1), I(1)}, {}, kFinite},
        {{I(5), F(1e-200), F(1e200), I(1)}, {},
         "the failure rate is too small compared with the repair rate (lam / mu rounds to 0)"},
        // Almost every machine down: N - L rounds to 0, and the number
        // working is summed state by state (exactly about 1e-18 and 5e-16).
        {{I(50), F(1e9), F(1e-9), I(1)}, {{"L", 50.0}, {"Lq", 49.0}, {"lam_eff", 1e-9, 1e-12}}},
        {{I(5), F(1e16), F(1), I(1)}, {{"L", 5.0}, {"Lq", 4.0}, {"lam_eff", 1.0, 1e-12}}},
    });
}

TEST(QueueingMg1, AnswersAndRefusals) {
    const char* domain = "the arrival rate and mean service time must be > 0 and the standard deviation >= 0";
    const char* unstable = "the queue is unstable: lambda times the mean service time must be below 1";
    run_cases(kMg1, {
        {{F(0.5), F(1), F(1)}, {{"rho", 0.5}, {"Lq", 0.5}, {"L", 1.0}, {"Wq", 1.0}, {"W", 2.0}}},
        {{F(0.5), F(1), F(0)}, {{"rho", 0.5}, {"Lq", 0.25}, {"L", 0.75}, {"Wq", 0.5}, {"W", 1.5}}},
        {{F(0.5), F(1), F(2)}, {{"Lq", 1.25}, {"L", 1.75}, {"Wq", 2.5}, {"W", 3.5}}},
        {{F(0.79), F(1), F(1)}, {{"Lq", 2.9719048, 1e-7}, {"L", 3.7619048, 1e-7}, {"Wq", 3.7619048, 1e-7},
                                 {"W", 4.7619048, 1e-7}}},
        {{F(0.5), F(2), F(1)}, {}, unstable},
        {{F(2), F(1), F(1)}, {}, unstable},
        {{F(0.5), F(1), F(-1)}, {}, domain},
        {{F(0.5), F(0), F(1)}, {}, domain},
        {{F(0), F(1), F(1)}, {}, domain},
        {{F(0.5), F(1), F(INFINITY)}, {}, kFinite},
    });
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------

Value with_output(const Value& result, const std::string& name, const Value& v) {
    std::vector<std::pair<Value, Value>> items;
    for (const auto& [k, x] : result.as_dict().items) items.emplace_back(k, k.as_str() == name ? v : x);
    return rt::new_dict(std::move(items));
}

// Every output that takes part in the check, changed a little, makes the
// residual exceed 1e-9; an output outside the check may change freely.
TEST(QueueingChecks, WithholdDoctoredAnswers) {
    struct Example {
        const Capability* cap;
        std::vector<Value> args;
        std::set<std::string> unchecked;
    };
    const std::vector<Example> examples = {
        {&kErlangB, {F(3), I(5)}, {"lost_traffic"}},
        {&kMmc, {F(24), F(10), I(3)}, {"rho"}},
        {&kStaffing, {F(24), F(10), F(0.2), S("wait_probability")}, {"utilisation"}},
        {&kStaffing, {F(24), F(10), F(0.05), S("mean_wait")}, {"utilisation"}},
        {&kMm1, {F(8), F(10)}, {"rho"}},
        {&kMmck, {F(2), F(2), I(2), I(3)}, {}},
        {&kRepair, {I(5), F(0.2), F(1), I(1)}, {}},
        {&kMg1, {F(0.79), F(1), F(1)}, {}},
    };
    for (const Example& ex : examples) {
        SCOPED_TRACE(arguments_text(ex.args));
        const rt::PyResult r = ex.cap->body(ex.args);
        ASSERT_TRUE(r.ok());
        const Value inputs = inputs_dict(*ex.cap, ex.args);
        EXPECT_LE(residual_of(checked(ex.cap->check, inputs, r.value())), 1e-9);
        for (const auto& [k, v] : r.value().as_dict().items) {
            const std::string name(k.as_str());
            SCOPED_TRACE(name);
            const double changed = v.as_float() * 1.001 + 0.001;
            const double res = residual_of(checked(ex.cap->check, inputs, with_output(r.value(), name, F(changed))));
            if (ex.unchecked.count(name))
                EXPECT_LE(res, 1e-9);
            else
                EXPECT_GT(res, 1e-9);
        }
    }
}

TEST(QueueingChecks, StaffingReevaluatesTheServers) {
    const std::vector<Value> args = {F(24), F(10), F(0.2)};
    const Value inputs = inputs_dict(kStaffing, args);  // no criterion: the default
    const Value answer = kStaffing.body(std::vector<Value>{F(24), F(10), F(0.2), S("wait_probability")}).value();
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, inputs, answer)), 0.0);
    // Not a whole number of servers.
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, inputs, with_output(answer, "servers", F(5.5)))), 1.0);
    // More servers than needed: four already meet the target of 0.3.
    const Value lax = inputs_dict(kStaffing, {F(24), F(10), F(0.3)});
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, lax, answer)), 1.0);
    // Too few servers: four miss the target of 0.2 by 44%.
    const Value four = kStaffing.body(std::vector<Value>{F(24), F(10), F(0.37), S("wait_probability")}).value();
    EXPECT_GT(residual_of(checked(check_mmc_staffing, inputs, four)), 0.4);
    // Servers that M/M/c refuses: an unstable two, or beyond 500.
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, inputs, with_output(answer, "servers", F(2)))), 1.0);
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, inputs, with_output(answer, "servers", F(1e30)))), 1.0);
}

// Near saturation (M/M/1) or with almost every arrival blocked (M/M/c/K) the
// float forms drift apart and the checks withhold the answers.
TEST(QueueingChecks, WithholdAnswersThatLostTheirDigits) {
    {
        // Near saturation L is taken from mu - lam as written (7e7 here);
        // the form from 1 - rho, which keeps only the rounding of rho, is
        // withheld.
        const std::vector<Value> args = {F(0.7), F(0.70000001)};
        const rt::PyResult r = kMm1.body(args);
        ASSERT_TRUE(r.ok());
        EXPECT_LE(residual_of(checked(kMm1.check, inputs_dict(kMm1, args), r.value())), 1e-9);
        EXPECT_NEAR(r.value().as_dict().items[1].second.as_float(), 7e7, 1e-7);
        const double rho = 0.7 / 0.70000001;
        const Value lost = with_output(with_output(r.value(), "L", F(rho / (1.0 - rho))), "Lq",
                                       F(rho * rho / (1.0 - rho)));
        EXPECT_GT(residual_of(checked(kMm1.check, inputs_dict(kMm1, args), lost)), 1e-9);
    }
    // Almost every arrival blocked: the throughput taken as lam (1 - P_block)
    // keeps only the rounding of P_block (0.9992 for 1e15 arrivals on one
    // server, where it is 1 - 1e-15), and the waits derived from it with it.
    // The body sums the open states instead; the lost form is withheld.
    const std::vector<Value> mmck = {F(1e15), F(1), I(1), I(1)};
    const Value right = kMmck.body(mmck).value();
    const Value mmck_inputs = inputs_dict(kMmck, mmck);
    EXPECT_LE(residual_of(checked(kMmck.check, mmck_inputs, right)), 1e-9);
    EXPECT_NEAR(right.as_dict().items[1].second.as_float(), 1.0, 1e-12);
    const double lost = 1e15 * (1.0 - right.as_dict().items[0].second.as_float());
    EXPECT_GT(std::fabs(lost - 1.0), 1e-4);
    const Value lost_answer = with_output(
        with_output(with_output(right, "lam_eff", F(lost)), "W", F(right.as_dict().items[2].second.as_float() / lost)),
        "Wq", F(0.0));
    EXPECT_GT(residual_of(checked(kMmck.check, mmck_inputs, lost_answer)), 1e-4);
    // A carried traffic taken as A (1 - B) near B = 1 (5.0000004137 for
    // 1e10 erlangs on 5 servers, where it is 4.9999999995) is withheld.
    const std::vector<Value> args = {F(1e10), I(5)};
    const Value good = kErlangB.body(args).value();
    EXPECT_LE(residual_of(kErlangB.check(inputs_dict(kErlangB, args), good)), 1e-9);
    EXPECT_GT(residual_of(kErlangB.check(inputs_dict(kErlangB, args),
                                         with_output(good, "carried_traffic", F(5.000000413701855)))),
              1e-9);
}

TEST(QueueingChecks, WorkBudgetStopsTheStaffingSearch) {
    rt::set_work_limit(rt::work_steps() + 1000);
    const rt::PyResult r = mmc_staffing(std::vector<Value>{F(400), F(1), F(0.000001), S("wait_probability")});
    rt::clear_work_limit();
    rt::reset_work_exhausted();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), rt::PyError::unsupported("work limit"));
}

}  // namespace
}  // namespace qz::opt

namespace qz::opt {
namespace {

double out_of(const Value& d, const std::string& name) {
    for (const auto& [k, v] : d.as_dict().items)
        if (k.as_str() == name) return v.as_float();
    ADD_FAILURE() << "no output " << name;
    return NAN;
}

Value staffing(double lam, double mu, double target) {
    const rt::PyResult r = mmc_staffing(std::vector<Value>{F(lam), F(mu), F(target), S("wait_probability")});
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().debug_text());
    return r.ok() ? r.value() : Value::none();
}

Value staffing_inputs(double lam, double mu, double target) {
    return captest::dict({{"lam", F(lam)}, {"mu", F(mu)}, {"target", F(target)}});
}

// 4.473 / 0.021 rounds to 212.99999999999997 and 213 x 0.021 to 4.473: the
// estimate floor(lam / mu) + 1 = 213 is a count mmc_queue refuses. The
// search starts at the least count the queue accepts, and the check judges
// one server fewer by the same test.
TEST(QueueingStaffing, StartsAtTheLeastCountTheQueueAccepts) {
    const Value r = staffing(4.473, 0.021, 0.02381);
    ASSERT_FALSE(r.is_none());
    EXPECT_EQ(out_of(r, "servers"), 244.0);
    EXPECT_LE(out_of(r, "P_wait"), 0.02381);
    const Value in = staffing_inputs(4.473, 0.021, 0.02381);
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, in, r)), 0.0);
    // 243 servers are stable and miss the target: the check confirms it.
    const Value fewer = mmc_queue(std::vector<Value>{F(4.473), F(0.021), I(243)}).value();
    EXPECT_GT(out_of(fewer, "P_wait"), 0.02381);
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, in, with_output(r, "servers", F(245)))), 1.0);
    // A lax target met by the least stable count, 214: one fewer is refused
    // by the queue, so the check does not evaluate it.
    const Value lax = staffing(4.473, 0.021, 0.99);
    EXPECT_EQ(out_of(lax, "servers"), 214.0);
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, staffing_inputs(4.473, 0.021, 0.99), lax)), 0.0);
}

// Rates with 1 to 3 decimals whose quotient is a whole number in decimal,
// found by a search over such rates: in the first group the quotient rounds
// below the whole number and the queue refuses floor + 1 servers; in the
// second it rounds to the whole number k while k x mu rounds above lam, so
// the queue accepts k servers (at a utilisation just below 1); the last is
// the largest load accepted, 400, with a quotient that rounds above it. Each
// answers as the same load written with integer rates does.
TEST(QueueingStaffing, DecimalRatesAnswerAsIntegerRates) {
    struct Pair {
        double lam, mu;
        int64_t lam_int, mu_int;
    };
    const Pair pairs[] = {
        {4.473, 0.021, 4473, 21},      {4.3, 0.1, 43, 1},           {159.1, 1.85, 15910, 185},
        {84.66, 1.411, 84660, 1411},   {74.1, 0.19, 7410, 19},       {34.452, 0.099, 34452, 99},
        {1031.656, 2.999, 1031656, 2999}, {1.7, 0.1, 17, 1},         {503.82, 1.62, 50382, 162},
        {6.56, 0.08, 656, 8},          {29.185, 0.449, 29185, 449}, {947.684, 2.999, 947684, 2999},
        // A load of exactly 400 whose quotient rounds above it.
        {341.6, 0.854, 341600, 854},
    };
    for (const Pair& p : pairs) {
        for (double target : {0.5, 0.2, 0.02381}) {
            SCOPED_TRACE(std::to_string(p.lam) + " / " + std::to_string(p.mu) + " target " + std::to_string(target));
            const Value decimal = staffing(p.lam, p.mu, target);
            const Value whole = mmc_staffing(std::vector<Value>{I(p.lam_int), I(p.mu_int), F(target),
                                                                S("wait_probability")})
                                    .value();
            ASSERT_FALSE(decimal.is_none());
            EXPECT_EQ(out_of(decimal, "servers"), out_of(whole, "servers"));
            EXPECT_NEAR(out_of(decimal, "P_wait"), out_of(whole, "P_wait"), 1e-12 * out_of(whole, "P_wait"));
            EXPECT_LE(residual_of(checked(check_mmc_staffing, staffing_inputs(p.lam, p.mu, target), decimal)), 1e-9);
        }
    }
}

// Finite queues far from balance: the throughput comes from the open states
// (M/M/c/K) or the machines working (machine repair) summed state by state,
// where 1 - P_block or N - L keeps only the rounding of its large term. The
// answers agree with exact recomputations, and a doctored output is still
// withheld at this scale.
TEST(QueueingChecks, FarFromBalanceAnswersAndWithholdsDoctored) {
    struct Case {
        const Capability* cap;
        std::vector<Value> args;
        std::map<std::string, double> exact;  // from the exact distribution of the given doubles
        std::set<std::string> unchecked;
    };
    const Case cases[] = {
        {&kRepair, {I(5), F(3.7e14), F(1.0), I(1)},
         {{"L", 4.999999999999997}, {"Lq", 3.9999999999999973}, {"lam_eff", 1.0}, {"W", 4.999999999999997},
          {"working", 2.7027027027027028e-15}},
         {"P0"}},
        {&kMmck, {F(2.0), F(3.0000000000000002e-15), I(1), I(3)},
         {{"P_block", 0.9999999999999984}, {"lam_eff", 3.0000000000000002e-15}, {"L", 2.9999999999999987},
          {"Lq", 1.9999999999999984}, {"W", 999999999999999.4}, {"Wq", 666666666666666.1}},
         {"P0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(arguments_text(c.args));
        const rt::PyResult r = c.cap->body(c.args);
        ASSERT_TRUE(r.ok()) << r.error().debug_text();
        const Value inputs = inputs_dict(*c.cap, c.args);
        EXPECT_LE(residual_of(checked(c.cap->check, inputs, r.value())), 1e-9);
        for (const auto& [name, v] : c.exact) EXPECT_NEAR(out_of(r.value(), name), v, 1e-12 * v) << name;
        for (const auto& [k, v] : r.value().as_dict().items) {
            const std::string name(k.as_str());
            if (c.unchecked.count(name)) continue;
            SCOPED_TRACE(name);
            const double moved = v.as_float() * (1 + 1e-6);
            EXPECT_GT(residual_of(checked(c.cap->check, inputs, with_output(r.value(), name, F(moved)))), 1e-9);
        }
    }
}


// ---------------------------------------------------------------------------
// Exact boundaries: saturation and staffing targets judged on the rates as
// written
// ---------------------------------------------------------------------------

const char* kMmcUnstable = "the queue is unstable: lambda must be below c * mu";

// Saturation is refused however c mu rounds (3 x 0.1 rounds above 0.3), at
// every scale, and a rate a hair below it answers; a staffing target met
// exactly is met, by the search and by the check.
TEST(QueueingBoundaries, SaturationAndTiesAreJudgedExactly) {
    const Value wp = S("wait_probability"), mw = S("mean_wait");
    run_cases(kMmc, {
        {{F(0.3), F(0.1), I(3)}, {}, kMmcUnstable},
        {{F(0.7), F(0.1), I(7)}, {}, kMmcUnstable},
        {{F(3e-300), F(1e-300), I(3)}, {}, kMmcUnstable},
        {{F(3e300), F(1e300), I(3)}, {}, kMmcUnstable},
        {{F(1.7e308), F(1.7e306), I(100)}, {}, kMmcUnstable},
        // A hair below: rho rounds to just below 1; the free share and the
        // waits keep their digits. (At 1e-300 the mean wait, about 1e315,
        // is beyond the float range and the engine refuses it.)
        {{F(0.2999999999999999), F(0.1), I(3)}, {{"rho", 0.9999999999999997, 1e-15}, {"Lq", 2.999999999999998e15, 1e-13}}},
        {{F(2.999999999999999e-10), F(1e-10), I(3)}, {{"Lq", 2.999999999999998e15, 1e-13}}},
        {{F(2.999999999999999e300), F(1e300), I(3)}, {{"Lq", 2.999999999999998e15, 1e-13}}},
    });
    run_cases(kMm1, {{{F(0.3), F(0.3)}, {}, "the queue is unstable: the arrival rate must be below the service rate"}});
    run_cases(kMg1, {{{F(0.8), F(1.25), F(1)}, {}, "the queue is unstable: lambda times the mean service time must be below 1"}});
    run_cases(kStaffing, {
        // Three servers are exactly saturated: four, as with integer rates.
        {{F(0.3), F(0.1), F(1e17), mw}, {{"servers", 4.0}}},
        {{F(3), F(1), F(1e17), mw}, {{"servers", 4.0}}},
        // Two servers at rate 1 with 0.5 arrivals wait with probability
        // exactly 0.1; one server at rate 1 with 0.2 arrivals, exactly 0.25.
        // At the tie the measures shown are the exact ones, rounded.
        {{F(0.5), F(1), F(0.1), wp}, {{"servers", 2.0}, {"P_wait", 0.1}}},
        {{F(0.2), F(1), F(0.25), mw}, {{"servers", 1.0}, {"Wq", 0.25}}},
        {{F(0.5e-300), F(1e-300), F(0.1), wp}, {{"servers", 2.0}}},
        // Just below the tie one more server is needed.
        {{F(0.5), F(1), F(0.09999999999999999), wp}, {{"servers", 3.0}}},
    });
    // The check judges "one fewer misses" the same way: three servers for
    // the target 0.1 are one too many.
    const Value three = kStaffing.body(std::vector<Value>{F(0.5), F(1), F(0.09999999999999999), wp}).value();
    const Value tie = inputs_dict(kStaffing, {F(0.5), F(1), F(0.1), wp});
    EXPECT_EQ(residual_of(checked(check_mmc_staffing, tie, three)), 1.0);
    // And two servers for the target just below it are one too few.
    const Value two = kStaffing.body(std::vector<Value>{F(0.5), F(1), F(0.1), wp}).value();
    EXPECT_EQ(residual_of(checked(check_mmc_staffing,
                                  inputs_dict(kStaffing, {F(0.5), F(1), F(0.09999999999999999), wp}), two)),
              1.0);
}

// At the magnitudes where the plain decimal form of a double writes its
// binary expansion (1e16 to 1e22), stability is judged on the digits as
// written; staffing compares exact measures beyond the float range before
// anything is rounded; and waits keep their digits where Lq (or a step of
// it) leaves the float range.
TEST(QueueingBoundaries, ExtremeScalesDecideBeforeRounding) {
    const Value mw = S("mean_wait");
    run_cases(kMmc, {
        // lam = 3 mu exactly as written.
        {{F(3.762672538077e17), F(1.254224179359e17), I(3)}, {}, kMmcUnstable},
        {{F(3.762672538077e5), F(1.254224179359e5), I(3)}, {}, kMmcUnstable},
        // Lq = 1e-400 underflows; Wq is still P_wait / mu, as for M/M/1.
        {{F(1e-200), F(1), I(1)}, {{"Lq", 0.0}, {"Wq", 1e-200, 1e-15}}},
        // A subnormal Lq: Wq keeps every digit.
        {{F(1e-160), F(1), I(1)}, {{"Wq", 1e-160, 1e-15}}},
        // P_wait = a^40 / 40! underflows (about 1.2e-448), the wait it
        // divides by c mu does not: 1.2256e-448 / 4e-279.
        {{F(1e-290), F(1e-280), I(40)}, {{"P_wait", 0.0}, {"Lq", 0.0}, {"Wq", 3.0640435975298805e-170, 1e-13}}},
    });
    run_cases(kMg1, {
        {{F(4.76837158203125e17), F(2.097152e-18), F(2.097152e-18)}, {},
         "the queue is unstable: lambda times the mean service time must be below 1"},
        // lam^2 sd^2 underflows or overflows in a step; the answer is small.
        {{F(5e-161), F(1e160), F(1e160)}, {{"rho", 0.5}, {"Lq", 0.5}, {"L", 1.0}, {"Wq", 1e160}, {"W", 2e160}}},
        {{F(1e200), F(5e-201), F(1e-200)}, {{"rho", 0.5}, {"Lq", 1.25}, {"L", 1.75}, {"Wq", 1.25e-200}}},
        {{F(2e158), F(2.5e-159), F(0)}, {{"rho", 0.5}, {"Lq", 0.25}, {"Wq", 1.25e-159}}},
        // Lq underflows to 0; Wq = rho ES / 2 does not.
        {{F(1e-200), F(1), F(0)}, {{"Lq", 0.0}, {"Wq", 5e-201}, {"W", 1.0}}},
    });
    run_cases(kMmck, {
        {{F(1e-200), F(1), I(1), I(3)}, {{"Lq", 0.0}, {"Wq", 1e-200, 1e-12}}},
        // The wait itself underflows: 0 is its rounding.
        {{F(1), F(1), I(200), I(210)}, {{"Lq", 0.0}, {"Wq", 0.0}}},
    });
    run_cases(kRepair, {{{I(3), F(1e-200), F(1), I(1)}, {{"Lq", 0.0}, {"Wq", 2e-200, 1e-12}}}});
    run_cases(kStaffing, {
        // Three servers wait about 1e310, beyond the float range: not met.
        {{F(2.9999999999e-300), F(1e-300), F(1e300), mw}, {{"servers", 4.0}, {"Wq", 5.094339621712e299, 1e-9}}},
        // One server waits exactly 2.25e308, above 1e308 and the float range.
        {{F(3.6e-308), F(4e-308), F(1e308), mw}, {{"servers", 2.0}}},
    });
    // A Wq lost to 0 with an underflowing Lq is withheld by every check.
    struct Lost {
        const Capability* cap;
        std::vector<Value> args;
    };
    const Lost lost[] = {
        {&kMmc, {F(1e-200), F(1), I(1)}},
        {&kMmc, {F(1e-290), F(1e-280), I(40)}},
        {&kMmck, {F(1e-200), F(1), I(1), I(3)}},
        {&kRepair, {I(3), F(1e-200), F(1), I(1)}},
        {&kMg1, {F(1e-200), F(1), F(0)}},
    };
    for (const Lost& l : lost) {
        SCOPED_TRACE(arguments_text(l.args));
        const Value right = l.cap->body(l.args).value();
        const Value inputs = inputs_dict(*l.cap, l.args);
        EXPECT_LE(residual_of(checked(l.cap->check, inputs, right)), 1e-9);
        EXPECT_GT(residual_of(checked(l.cap->check, inputs, with_output(right, "Wq", F(0.0)))), 1e-9);
    }
}

// Near saturation (M/M/1, M/M/c) and near full blocking or with almost every
// machine down (M/M/c/K, machine repair), from 1e-3 to 1e-9 of the load
// left free, the measures agree with the exact values of the rates as
// written to the last digits.
TEST(QueueingBoundaries, MeasuresNearSaturationAreExact) {
    struct Row {
        const Capability* cap;
        std::vector<Value> args;
        std::map<std::string, double> exact;
    };
    const Row rows[] = {
        {&kMm1, {F(2.997), F(3)}, {{"L", 999.0}, {"W", 333.3333333333333}, {"P0", 0.001}}},
        {&kMm1, {F(2.99997), F(3)}, {{"L", 99999.0}, {"W", 33333.333333333336}, {"P0", 1e-05}}},
        {&kMm1, {F(2.999997), F(3)}, {{"L", 999999.0}, {"W", 333333.3333333333}, {"P0", 1e-06}}},
        {&kMm1, {F(2.9999997), F(3)}, {{"L", 9999999.0}, {"W", 3333333.3333333335}, {"P0", 1e-07}}},
        {&kMm1, {F(2.999999997), F(3)}, {{"L", 999999999.0}, {"W", 333333333.3333333}, {"P0", 1e-09}}},
        {&kMm1, {F(0.999999), F(1)}, {{"W", 1000000.0}}},
        {&kMmc, {F(4.995), F(1), I(5)}, {{"P_wait", 0.9974909026154111}, {"Lq", 996.4934117127956}, {"Wq", 199.4981805230822}}},
        {&kMmc, {F(4.99995), F(1), I(5)}, {{"P_wait", 0.9999748961302113}, {"Lq", 99996.489638125}, {"Wq", 19999.497922604227}}},
        {&kMmc, {F(4.999995), F(1), I(5)}, {{"P_wait", 0.9999974896013021}, {"Lq", 999996.4896038125}, {"Wq", 199999.49792026042}}},
        {&kMmc, {F(4.9999995), F(1), I(5)}, {{"P_wait", 0.999999748960013}, {"Lq", 9999996.48960038}, {"Wq", 1999999.497920026}}},
        {&kMmc, {F(4.999999995), F(1), I(5)}, {{"P_wait", 0.9999999974896}, {"Lq", 999999996.4896001}, {"Wq", 199999999.49792}}},
        {&kMmck, {F(1e3), F(1), I(1), I(3)}, {{"lam_eff", 0.999999999001}, {"W", 2.998999001998999}}},
        {&kMmck, {F(1e5), F(1), I(1), I(3)}, {{"lam_eff", 0.999999999999999}, {"W", 2.999989999900002}}},
        {&kMmck, {F(1e6), F(1), I(1), I(3)}, {{"lam_eff", 1.0}, {"W", 2.999998999999}}},
        {&kMmck, {F(1e9), F(1), I(1), I(3)}, {{"lam_eff", 1.0}, {"W", 2.999999999}}},
        {&kRepair, {I(5), F(1e3), F(1), I(1)}, {{"working", 0.001}, {"lam_eff", 1.0}, {"W", 4.999}}},
        {&kRepair, {I(5), F(1e5), F(1), I(1)}, {{"working", 1e-05}, {"lam_eff", 1.0}, {"W", 4.99999}}},
        {&kRepair, {I(5), F(1e6), F(1), I(1)}, {{"working", 1e-06}, {"lam_eff", 1.0}, {"W", 4.999999}}},
        {&kRepair, {I(5), F(1e9), F(1), I(1)}, {{"working", 1e-09}, {"lam_eff", 1.0}, {"W", 4.999999999}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(arguments_text(r.args));
        const rt::PyResult got = r.cap->body(r.args);
        ASSERT_TRUE(got.ok()) << got.error().debug_text();
        for (const auto& [name, v] : r.exact) EXPECT_NEAR(out_of(got.value(), name), v, 5e-14 * v) << name;
        EXPECT_LE(residual_of(checked(r.cap->check, inputs_dict(*r.cap, r.args), got.value())), 1e-9);
    }
}

// n / 10^d as a double, through its decimal text.
double decimal(int64_t n, int d) {
    std::string t = std::to_string(n);
    if (d > 0) {
        if (static_cast<int>(t.size()) <= d) t = std::string(static_cast<size_t>(d) + 1 - t.size(), '0') + t;
        t.insert(t.size() - static_cast<size_t>(d), ".");
    }
    double x = 0;
    std::from_chars(t.data(), t.data() + t.size(), x);
    return x;
}

// The double whose shortest text is q, when q is a decimal of at most 15
// significant digits; NaN otherwise.
double short_decimal(const rt::Rational& q) {
    mpz_class scale = 1;
    for (int d = 0; d <= 24; ++d, scale *= 10) {
        const rt::Rational scaled = q * scale;
        if (scaled.get_den() != 1) continue;
        const std::string digits = scaled.get_num().get_str();
        if (digits.size() - digits.find_first_not_of('0') > 15) return NAN;
        return decimal(std::stoll(digits), d);
    }
    return NAN;
}

// Erlang C and the mean wait of an M/M/c queue, exactly.
struct ExactWait {
    rt::Rational P_wait, Wq;
};
ExactWait exact_wait(const rt::Rational& lam, const rt::Rational& mu, int c) {
    const rt::Rational a = lam / mu, rho = lam / (mu * c);
    rt::Rational sum = 0, term = 1;
    for (int k = 0; k < c; ++k) {
        sum += term;
        term = term * a / (k + 1);
    }
    const rt::Rational tail = term / (1 - rho);
    const rt::Rational P_wait = tail / (sum + tail);
    return {P_wait, P_wait * rho / (1 - rho) / lam};
}

// Over rates of one and two decimals: every lam = c mu is refused as
// unstable by M/M/c and staffed with c + 1 servers, and every staffing
// target that equals a measure exactly is met by that count, as an exact
// oracle finds, with that measure shown as the target; each answer passes
// its check.
TEST(QueueingBoundaries, ScanOfSaturationAndTiesAgainstAnExactOracle) {
    int saturated = 0, ties = 0;
    for (int d : {1, 2}) {
        const int64_t unit = d == 1 ? 10 : 100;
        for (int64_t m = 1; m < 10 * unit; m += (d == 1 ? 1 : 7)) {
            for (int c : {1, 2, 3, 7, 13, 30}) {
                const double mu = decimal(m, d), lam = decimal(m * c, d);
                SCOPED_TRACE(std::to_string(lam) + " arrivals, " + std::to_string(c) + " servers of " + std::to_string(mu));
                const rt::PyResult q = mmc_queue(std::vector<Value>{F(lam), F(mu), I(c)});
                ASSERT_FALSE(q.ok());
                EXPECT_EQ(q.error(), rt::PyError::value(kMmcUnstable));
                const std::vector<Value> args = {F(lam), F(mu), F(1e17), S("mean_wait")};
                const rt::PyResult s = mmc_staffing(args);
                ASSERT_TRUE(s.ok()) << s.error().debug_text();
                EXPECT_EQ(out_of(s.value(), "servers"), c + 1);
                EXPECT_LE(residual_of(checked(check_mmc_staffing, inputs_dict(kStaffing, args), s.value())), 1e-9);
                ++saturated;
            }
        }
    }
    for (int d : {1, 2}) {
        const int64_t unit = d == 1 ? 10 : 100;
        for (int64_t l = 1; l < 10 * unit; l += (d == 1 ? 1 : 3)) {
            for (int64_t m : {1, 2, 4, 5, 8, 10, 20, 25, 40, 50}) {
                const rt::Rational lam = rt::make_rational(l, unit), mu = rt::make_rational(m * unit / 10, unit);
                const rt::Rational a = lam / mu;
                if (a > 60) continue;
                const int first = static_cast<int>(mpz_class(a.get_num() / a.get_den()).get_si()) + 1;
                for (int c = first; c < first + 4; ++c) {
                    const ExactWait at = exact_wait(lam, mu, c);
                    for (bool wp : {true, false}) {
                        const double target = short_decimal(wp ? at.P_wait : at.Wq);
                        if (std::isnan(target) || (wp && target >= 1)) continue;
                        const rt::Rational t = kit::exact_of(F(target));
                        int least = first;
                        while (!((wp ? exact_wait(lam, mu, least).P_wait : exact_wait(lam, mu, least).Wq) <= t)) ++least;
                        const std::vector<Value> args = {F(decimal(l, d)), F(decimal(m * unit / 10, d)), F(target),
                                                         S(wp ? "wait_probability" : "mean_wait")};
                        SCOPED_TRACE(arguments_text(args));
                        const rt::PyResult s = mmc_staffing(args);
                        ASSERT_TRUE(s.ok()) << s.error().debug_text();
                        EXPECT_EQ(out_of(s.value(), "servers"), least);
                        // The measure shown is the exact one, rounded: the target.
                        EXPECT_EQ(out_of(s.value(), wp ? "P_wait" : "Wq"), target);
                        EXPECT_LE(residual_of(checked(check_mmc_staffing, inputs_dict(kStaffing, args), s.value())),
                                  1e-9);
                        ++ties;
                    }
                }
            }
        }
    }
    // The scan reaches the cases it is meant for.
    EXPECT_GT(saturated, 800);
    EXPECT_GT(ties, 300);
}

}  // namespace
}  // namespace qz::opt
