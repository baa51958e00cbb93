// Inventory formulas at every honest scale, from the outside (request ->
// checked answer record): requests whose products and quotients on the way
// leave the double range while their outputs do not, answered within a few
// units in the last place of their exact values, and outputs outside the
// range refused in the program's own words; inputs a few units apart in
// their last written digit, whose differences the formulas divide by or
// take a quantile of, answered as exact arithmetic on the digits as written
// gives them (GMP fractions, MPFR at 256 bits).
#include <gtest/gtest.h>

#include <mpfr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "json/json.h"
#include "kit/exact.h"
#include "model.h"
#include "runtime/rational.h"

namespace qz::opt {
namespace {

using rt::Rational;

struct Record {
    std::string outcome, message;
    std::map<std::string, double> values;
};

// The answer record of one request line.
Record solve_line(const std::string& line) {
    const core::Pack& pack = model_pack();
    Record r;
    auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
    if (!parsed) return {"UNPARSED", "", {}};
    const auto record =
        json::parse_json_text(core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target)));
    if (!record) return {"UNREADABLE", "", {}};
    r.outcome = record->find("outcome")->str();
    r.message = record->find("message")->str();
    if (r.outcome == "SOLVED")
        for (const json::Value& entry : record->find("values")->items())
            if (auto d = entry.items()[1].as_double()) r.values[entry.items()[0].str()] = *d;
    return r;
}

double relative_error(double got, double exact) { return std::fabs(got - exact) / std::fabs(exact); }

// ---------------------------------------------------------------------------
// Extreme scales
// ---------------------------------------------------------------------------

struct ScaleCase {
    const char* request;
    std::vector<std::pair<const char*, double>> exact;  // each output's exact value, rounded by the compiler
    const char* refusal = nullptr;                      // or the message that refuses it
    double tolerance = 4e-16;                           // relative; 0: the double nearest to the exact value
};

// Solves each request: a refusal with its message, or every output answered
// within the case's tolerance of its exact value.
void expect_cases(const std::vector<ScaleCase>& cases) {
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.request);
        const Record r = solve_line(c.request);
        if (c.refusal) {
            EXPECT_EQ(r.outcome, "INVALID_INPUT");
            EXPECT_NE(r.message.find(c.refusal), std::string::npos) << r.message;
            continue;
        }
        ASSERT_EQ(r.outcome, "SOLVED") << r.message;
        EXPECT_EQ(r.values.size(), c.exact.size());
        for (const auto& [name, exact] : c.exact) {
            ASSERT_TRUE(r.values.count(name)) << name;
            EXPECT_LE(relative_error(r.values.at(name), exact), c.tolerance) << name << " " << r.values.at(name);
        }
    }
}

// Each answered output within 4e-16 of its exact value (two units in the
// last place); the first three are the requests a user tried. Exact values
// to 21 digits.
TEST(InventoryScale, ExtremeScalesAgainstExactValues) {
    expect_cases({
        // EOQ: 2 D S or 2 D S H leaves the range, Q and the cost do not.
        {R"({"key":"eoq","inputs":{"D":1,"S":1e-200,"H":1e-200}})",
         {{"Q", 1.41421356237309504880}, {"total_cost", 1.41421356237309504880e-200},
          {"orders_per_period", 0.707106781186547524401}, {"cycle_time", 1.41421356237309504880}}},
        {R"({"key":"eoq","inputs":{"D":1,"S":1e300,"H":1e300}})",
         {{"Q", 1.41421356237309504880}, {"total_cost", 1.41421356237309504880e300},
          {"orders_per_period", 0.707106781186547524401}, {"cycle_time", 1.41421356237309504880}}},
        {R"({"key":"eoq","inputs":{"D":1e-200,"S":1e-200,"H":1}})",
         {{"Q", 1.41421356237309504880e-200}, {"total_cost", 1.41421356237309504880e-200},
          {"orders_per_period", 0.707106781186547524401}, {"cycle_time", 1.41421356237309504880}}},
        {R"({"key":"eoq","inputs":{"D":1e200,"S":1e100,"H":1e10}})",
         {{"Q", 1.41421356237309504880e145}, {"total_cost", 1.41421356237309504880e155},
          {"orders_per_period", 7.07106781186547524401e54}, {"cycle_time", 1.41421356237309504880e-55}}},
        // A subnormal demand is read as written: 5e-324, not 4.94e-324.
        {R"({"key":"eoq","inputs":{"D":5e-324,"S":1,"H":1}})",
         {{"Q", 3.16227766016837933200e-162}, {"total_cost", 3.16227766016837933200e-162},
          {"orders_per_period", 1.58113883008418966600e-162}, {"cycle_time", 6.32455532033675866400e161}}},
        {R"({"key":"epq_production_lot","inputs":{"D":1e200,"P":2e200,"S":1e100,"H":1e10}})",
         {{"Q", 2e145}, {"max_inventory", 1e145}, {"total_cost", 1e155}, {"runs_per_period", 5e54}}},
        {R"({"key":"epq_production_lot","inputs":{"D":1e-200,"P":3e-200,"S":1e-200,"H":1}})",
         {{"Q", 1.73205080756887729353e-200}, {"max_inventory", 1.15470053837925152902e-200},
          {"total_cost", 1.15470053837925152902e-200}, {"runs_per_period", 0.577350269189625764509}}},
        // Subnormal rates: 1 - D/P is 1/2 as written.
        {R"({"key":"epq_production_lot","inputs":{"D":1e-310,"P":2e-310,"S":1,"H":1}})",
         {{"Q", 2e-155}, {"max_inventory", 1e-155}, {"total_cost", 1e-155}, {"runs_per_period", 5e-156}}},
        {R"({"key":"eoq_planned_shortages","inputs":{"D":1e-200,"S":1e-200,"H":1,"B":3}})",
         {{"Q", 1.63299316185545206546e-200}, {"max_backorder", 4.08248290463863016366e-201},
          {"max_inventory", 1.22474487139158904910e-200}, {"total_cost", 1.22474487139158904910e-200}}},
        {R"({"key":"eoq_planned_shortages","inputs":{"D":1e200,"S":1e100,"H":1e10,"B":1e10}})",
         {{"Q", 2e145}, {"max_backorder", 1e145}, {"max_inventory", 1e145}, {"total_cost", 1e155}}},
        // Holding and shortage costs 300 orders of magnitude apart.
        {R"({"key":"eoq_planned_shortages","inputs":{"D":1,"S":1,"H":1e200,"B":1e-100}})",
         {{"Q", 1.41421356237309504880e50}, {"max_backorder", 1.41421356237309504880e50},
          {"max_inventory", 1.41421356237309504880e-250}, {"total_cost", 1.41421356237309504880e-50}}},
        {R"({"key":"eoq_quantity_discount","inputs":{"D":1e300,"S":1e300,"i_rate":0.2,"breaks":[0,1000,2000],"prices":[5,4.8,4.75]}})",
         {{"order_quantity", 1.45095250022002334400e300}, {"total_cost", 6.12840487520902217680e300}, {"unit_price", 4.75}}},
        // The worked example in units 1e-300 and 1e300 times its own.
        {R"({"key":"eoq_quantity_discount","inputs":{"D":5e-297,"S":4.9e-299,"i_rate":0.2,"breaks":[0,1e-297,2e-297],"prices":[5,4.8,4.75]}})",
         {{"order_quantity", 1e-297}, {"total_cost", 2.4725e-296}, {"unit_price", 4.8}}},
        {R"({"key":"eoq_quantity_discount","inputs":{"D":5e303,"S":4.9e301,"i_rate":0.2,"breaks":[0,1e303,2e303],"prices":[5,4.8,4.75]}})",
         {{"order_quantity", 1e303}, {"total_cost", 2.4725e304}, {"unit_price", 4.8}}},
        // The square of hi - Q once overflowed on the way.
        {R"({"key":"newsvendor_uniform","inputs":{"p":10,"c":4,"lo":0,"hi":1e160}})",
         {{"critical_ratio", 0.6}, {"Q", 6e159}, {"expected_profit", 1.8e160}}},
        // Price margins of 3e-318 and 4e-318, which a double holds to 4 or 5
        // bits, and a demand interval 3e139 wide at 9.5e152.
        {R"({"key":"newsvendor_uniform","inputs":{"p":9.5698e-314,"c":9.5695e-314,"s":9.5694e-314,"lo":9.4552816154893e152,"hi":9.4552816154896e152}})",
         {{"critical_ratio", 0.75}, {"Q", 9.4552816154895250e152}, {"expected_profit", 2.83658448464682375e-165}}},
        // Outputs outside the range.
        {R"({"key":"eoq","inputs":{"D":1e300,"S":1e300,"H":1e-300}})", {}, kit::kOutOfRange},
        {R"({"key":"eoq","inputs":{"D":1e-300,"S":1e-300,"H":1e300}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"eoq","inputs":{"D":5e-324,"S":1,"H":1e300}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"epq_production_lot","inputs":{"D":1e300,"P":3e300,"S":1e300,"H":1e-300}})", {}, kit::kOutOfRange},
        {R"({"key":"eoq_planned_shortages","inputs":{"D":1,"S":1,"H":1e300,"B":1e-300}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"eoq_quantity_discount","inputs":{"D":1e300,"S":1e300,"i_rate":1e-300,"breaks":[0],"prices":[1e-300]}})",
         {},
         kit::kOutOfRange},
        {R"({"key":"break_even_point","inputs":{"F_":1e308,"p":1e-300,"v":0}})", {}, kit::kOutOfRange},
        {R"({"key":"newsvendor_uniform","inputs":{"p":1e307,"c":1e306,"lo":0,"hi":100}})", {}, kit::kOutOfRange},
        {R"({"key":"newsvendor_normal","inputs":{"p":1e307,"c":1e306,"mu":100,"sigma":20}})", {}, kit::kOutOfRange},
    });
}

// The reorder point and the order-up-to level where d L, d (R + L) or z
// sigma leave the double range on the way while the outputs do not, and
// outputs outside the double's normal range refused, those below it never
// shown as 0 (d = L = 1e-300 once gave a lead-time demand of 0.0). Outputs
// holding the quantile z are within 2e-15 of their exact values: the
// quantile's rational approximation is good to about five units in the
// last place (1.6448536269514715 for 1.64485362695147271). Exact values to
// 21 digits.
TEST(InventoryScale, StockLevelsAtExtremeScales) {
    const double z95 = 1.64485362695147271486, z99 = 2.32634787404084110089;
    const double quantile = 2e-15;
    expect_cases({
        // z sigma is 3.5e308, z sigma sqrt(L) is not.
        {R"({"key":"reorder_point","inputs":{"d":1,"L":0.01,"sigma":1.5e308,"SL":0.99}})",
         {{"reorder_point", 3.48952181106126165133e307}, {"safety_stock", 3.48952181106126165133e307}, {"z", z99},
          {"lead_time_demand", 0.01}},
         nullptr,
         quantile},
        {R"({"key":"reorder_point","inputs":{"d":1e-200,"L":1e-100,"sigma":1e-160,"SL":0.95}})",
         {{"reorder_point", 1.64485362695147271486e-210}, {"safety_stock", 1.64485362695147271486e-210}, {"z", z95},
          {"lead_time_demand", 1e-300}},
         nullptr,
         quantile},
        // A subnormal lead time is read as written: 5e-324, not 4.94e-324.
        {R"({"key":"reorder_point","inputs":{"d":1e300,"L":5e-324,"sigma":1e300,"SL":0.95}})",
         {{"reorder_point", 3.67800452290057316555e138}, {"safety_stock", 3.67800452290057316555e138}, {"z", z95},
          {"lead_time_demand", 5e-24}},
         nullptr,
         quantile},
        // d (R + L) is 2e-600, z sigma 1.6e300.
        {R"({"key":"order_up_to_level","inputs":{"d":1e-300,"sigma":1e300,"R":1e-300,"L":1e-300,"SL":0.95}})",
         {{"order_up_to_level", 2.32617430735334817345e150}, {"safety_stock", 2.32617430735334817345e150}, {"z", z95}},
         nullptr,
         quantile},
        {R"({"key":"order_up_to_level","inputs":{"d":1e200,"sigma":1e154,"R":1e100,"L":1e100,"SL":0.99}})",
         {{"order_up_to_level", 2e300}, {"safety_stock", 3.28995271426637410035e204}, {"z", z99}},
         nullptr,
         quantile},
        // Outputs outside the range: a lead-time demand of 1e-600 or 1e-320,
        // a safety stock of 1.6e-450 or 2.3e-450, stock levels of 1e400,
        // 2.8e308 and 1e310.
        {R"({"key":"reorder_point","inputs":{"d":1e-300,"L":1e-300,"sigma":0,"SL":0.99}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"reorder_point","inputs":{"d":1e-320,"L":1,"sigma":0,"SL":0.95}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"reorder_point","inputs":{"d":1e300,"L":1e-300,"sigma":1e-300,"SL":0.95}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"order_up_to_level","inputs":{"d":1,"sigma":1e-300,"R":1e-300,"L":0,"SL":0.99}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"reorder_point","inputs":{"d":1e200,"L":1e200,"sigma":1,"SL":0.95}})", {}, kit::kOutOfRange},
        {R"({"key":"reorder_point","inputs":{"d":0,"L":3,"sigma":1e308,"SL":0.95}})", {}, kit::kOutOfRange},
        {R"({"key":"order_up_to_level","inputs":{"d":1e300,"sigma":0,"R":1e10,"L":1e-10,"SL":0.95}})", {}, kit::kOutOfRange},
    });
}

// The discrete newsvendor, exact on the prices and demands as written: each
// output the double nearest to its exact value, or refused when it lies
// outside the double's normal range (a profit of 5e-401 was shown as 0.0, a
// critical ratio of 1e-600 likewise).
TEST(InventoryScale, DiscreteNewsvendorAtExtremeScales) {
    expect_cases({
        // Margins of 1e-14 and 5e-11 on prices of 68, which the check once
        // judged by revenue less cost in doubles and withheld.
        {R"({"key":"newsvendor_discrete","inputs":{"p":68.00000000005001,"c":68.00000000005,"s":68,"demands":[552797000],"probs":[1]}})",
         {{"critical_ratio", 1.99960007998400319936e-4}, {"Q", 552797000}, {"expected_profit", 5.52797e-6}},
         nullptr,
         0.0},
        // Margins of 2e-15 as written (1.78e-15 between the doubles): the
        // profit is 28, not 24.9.
        {R"({"key":"newsvendor_discrete","inputs":{"p":10.000000000000002,"c":10,"s":9.999999999999998,"demands":[1e16,3e16],"probs":[0.4,0.6]}})",
         {{"critical_ratio", 0.5}, {"Q", 3e16}, {"expected_profit", 28}},
         nullptr,
         0.0},
        // A tie: both orders earn 0.03.
        {R"({"key":"newsvendor_discrete","inputs":{"p":1.3,"c":1.2,"s":1.1,"demands":[0.3,0.7],"probs":[0.5,0.5]}})",
         {{"critical_ratio", 0.5}, {"Q", 0.3}, {"expected_profit", 0.03}},
         nullptr,
         0.0},
        {R"({"key":"newsvendor_discrete","inputs":{"p":1e300,"c":5e299,"demands":[1e-100,3e-100],"probs":[0.5,0.5]}})",
         {{"critical_ratio", 0.5}, {"Q", 1e-100}, {"expected_profit", 5e199}},
         nullptr,
         0.0},
        {R"({"key":"newsvendor_discrete","inputs":{"p":3e-300,"c":1e-300,"s":-1e-300,"demands":[1e150,2e150,4e150],"probs":[0.25,0.5,0.25]}})",
         {{"critical_ratio", 0.5}, {"Q", 2e150}, {"expected_profit", 3e-150}},
         nullptr,
         0.0},
        // Subnormal prices read as written.
        {R"({"key":"newsvendor_discrete","inputs":{"p":1e-310,"c":5e-311,"demands":[1e10],"probs":[1]}})",
         {{"critical_ratio", 0.5}, {"Q", 1e10}, {"expected_profit", 5e-301}},
         nullptr,
         0.0},
        // Demands of 17 digits next to each other in the double.
        {R"({"key":"newsvendor_discrete","inputs":{"p":2,"c":1,"demands":[123456789012345680,123456789012345696],"probs":[0.5,0.5]}})",
         {{"critical_ratio", 0.5}, {"Q", 123456789012345680.0}, {"expected_profit", 123456789012345680.0}},
         nullptr,
         0.0},
        {R"({"key":"newsvendor_discrete","inputs":{"p":1e-200,"c":5e-201,"demands":[1e-200],"probs":[1]}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"newsvendor_discrete","inputs":{"p":2e-300,"c":1e-300,"s":-1e300,"demands":[1],"probs":[1]}})", {}, kit::kOutOfRangeStep},
        {R"({"key":"newsvendor_discrete","inputs":{"p":1e308,"c":1e-300,"demands":[1e10],"probs":[1]}})", {}, kit::kOutOfRange},
    });
}

// ---------------------------------------------------------------------------
// Near-equal inputs
// ---------------------------------------------------------------------------

// MPFR numbers of 256 bits.
struct Big {
    mpfr_t x;
    Big() { mpfr_init2(x, 256); }
    explicit Big(const Rational& q) : Big() { mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    ~Big() { mpfr_clear(x); }
    double to_double() const { return mpfr_get_d(x, MPFR_RNDN); }
};

double nearest(const Rational& q) { return Big(q).to_double(); }
double nearest_sqrt(const Rational& q) {
    Big b(q);
    mpfr_sqrt(b.x, b.x, MPFR_RNDN);
    return b.to_double();
}

// The standard normal probability below z against the exact probability, or
// above z against its complement where that is the smaller tail, relative to
// it: 0 where a quantile is exact.
double tail_error(double z, const Rational& probability) {
    const bool upper = probability > Rational(1, 2);
    Big tail;
    mpfr_set_d(tail.x, upper ? z : -z, MPFR_RNDN);
    Big root2;
    mpfr_set_ui(root2.x, 2, MPFR_RNDN);
    mpfr_sqrt(root2.x, root2.x, MPFR_RNDN);
    mpfr_div(tail.x, tail.x, root2.x, MPFR_RNDN);
    mpfr_erfc(tail.x, tail.x, MPFR_RNDN);
    mpfr_div_ui(tail.x, tail.x, 2, MPFR_RNDN);
    const Big p(upper ? Rational(Rational(1) - probability) : probability);
    mpfr_sub(tail.x, tail.x, p.x, MPFR_RNDN);
    mpfr_div(tail.x, tail.x, p.x, MPFR_RNDN);
    return std::fabs(tail.to_double());
}

// A number as written: its text and its exact value.
struct Written {
    std::string text;
    Rational exact;
};

// mantissa * 10^scale, written as a user would type it.
Written written(const mpz_class& mantissa, int scale) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(scale)));
    Rational q = scale >= 0 ? Rational(mantissa * p) : Rational(mantissa, p);
    q.canonicalize();
    return {mantissa.get_str() + "e" + std::to_string(scale), q};
}

// Whether the double read from the text has the text as its shortest
// decimal: the program then reads the number as written.
bool keeps_digits(const Written& w) {
    double d = 0.0;
    std::from_chars(w.text.data(), w.text.data() + w.text.size(), d);
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    Rational shortest;
    {
        std::string s(buf, end);
        const size_t e = s.find('e');
        std::string digits = s.substr(0, e);
        const int exponent = std::stoi(s.substr(e + 1));
        const size_t point = digits.find('.');
        int fraction = 0;
        if (point != std::string::npos) {
            fraction = static_cast<int>(digits.size() - point - 1);
            digits.erase(point, 1);
        }
        shortest = written(mpz_class(digits), exponent - fraction).exact;
    }
    return shortest == w.exact;
}

struct Check {
    const char* output;
    double exact;            // NaN: a quantile, judged by its tail
    double tolerance = 0.0;  // relative; 0: the double nearest to the exact value
    Rational tail = 0;
};

// Solves the request and compares each listed output with its exact value,
// or a quantile's tail with its exact probability (within 1e-12); returns
// the largest relative error of the values.
double expect_exact(const std::string& request, const std::vector<Check>& checks) {
    SCOPED_TRACE(request);
    const Record r = solve_line(request);
    EXPECT_EQ(r.outcome, "SOLVED") << r.message;
    double largest = 0.0;
    if (r.outcome != "SOLVED") return largest;
    for (const Check& c : checks) {
        const double got = r.values.at(c.output);
        if (std::isnan(c.exact)) {
            EXPECT_LE(tail_error(got, c.tail), 1e-12) << c.output << " " << got;
            continue;
        }
        const double error = relative_error(got, c.exact);
        largest = std::max(largest, error);
        if (c.tolerance == 0.0) {
            EXPECT_EQ(got, c.exact) << c.output;
        } else {
            EXPECT_LE(error, c.tolerance) << c.output << " " << got;
        }
    }
    return largest;
}

// The requests a user tried, where the difference of the doubles is 11% or
// 9% off the difference written (Q was 94906265.6, and 9% off), and prices
// equal in their first 13 or 17 digits. Exact values to 21 or more digits;
// the tolerance is two units in the last place where the answer need not
// be the nearest double.
TEST(InventoryScale, NearEqualInputsAsWritten) {
    const double ulps = 4e-16;
    const struct {
        const char* request;
        std::vector<Check> exact;
    } cases[] = {
        {R"({"key":"epq_production_lot","inputs":{"D":1,"S":1,"H":1,"P":1.0000000000000002}})",
         {{"Q", 100000000.000000009999999999999999500},
          {"max_inventory", 1.99999999999999980000e-8, ulps},
          {"total_cost", 1.99999999999999980000e-8, ulps},
          {"runs_per_period", 9.99999999999999900000e-9, ulps}}},
        {R"({"key":"epq_production_lot","inputs":{"D":5442738555280000,"S":1,"H":1,"P":5442738555280001}})",
         {{"Q", 7697194681327922.221363806, ulps},
          {"max_inventory", 1.414213562373094918884226, ulps},
          {"total_cost", 1.414213562373094918884226, ulps},
          {"runs_per_period", 0.7071067811865474594421132, ulps}}},
        {R"({"key":"newsvendor_uniform","inputs":{"p":1.0000000000000002,"c":1,"lo":0,"hi":100}})",
         {{"critical_ratio", 1.99999999999999960000e-16, ulps},
          {"Q", 1.99999999999999960000e-14, ulps},
          {"expected_profit", 1.99999999999999960000e-30, ulps}}},
        // Thirteen digits: the doubles' difference is 1.0000889e-12.
        {R"({"key":"newsvendor_uniform","inputs":{"p":10.000000000001,"c":10,"lo":100,"hi":300}})",
         {{"critical_ratio", 9.999999999999e-14, ulps}, {"Q", 100.00000000002, ulps},
          {"expected_profit", 1.0000000000001e-10, ulps}}},
        // The expected profit where the price is next to the cost: revenue
        // less cost would cancel to the size of the revenue's rounding.
        {R"({"key":"newsvendor_normal","inputs":{"p":1.0000000000000002,"c":1,"mu":100,"sigma":20}})",
         {{"critical_ratio", 1.99999999999999960000e-16, ulps}, {"expected_profit", -1.30319056216018084274e-14, 1e-12}}},
        {R"({"key":"newsvendor_normal","inputs":{"p":10,"c":9.999999999999,"mu":100,"sigma":10}})",
         {{"expected_profit", 2.51975462607729443534e-11, 1e-12}}},
    };
    for (const auto& c : cases) expect_exact(c.request, c.exact);
    // The fare ratio 1 - p2/p1 as written is 2e-16 / 1.0000000000000002.
    Rational ratio(2, 10000000000000002);
    ratio.canonicalize();
    expect_exact(R"({"key":"littlewood_protection","inputs":{"p1":1.0000000000000002,"p2":1,"mu":0,"sigma":1}})",
                 {{"z", NAN, 0.0, ratio}, {"protection_level", NAN, 0.0, ratio}});
    // Fractiles next to 1, whose doubles keep a few digits of their
    // complements: cost and salvage equal in their first 14 digits (Q was
    // 7.9414 for 7.9283), fares 1e10 apart. Their quantiles are judged by
    // the upper tail.
    Rational upper(1, 899999999999999);
    expect_exact(R"({"key":"newsvendor_normal","inputs":{"p":10,"c":1.00000000000002,"s":1.00000000000001,"mu":0,"sigma":1}})",
                 {{"Q", NAN, 0.0, Rational(1) - upper}});
    expect_exact(R"({"key":"littlewood_protection","inputs":{"p1":1e10,"p2":1.5,"mu":0,"sigma":1}})",
                 {{"z", NAN, 0.0, Rational(1) - Rational(3, 20000000000)}});
    // Service levels whose doubles are off their complements 1 - SL by 11 %
    // (z was 8.2095 for 8.2221), 8e-8 and 5e-12, and off SL - 1/2 by 11 %
    // (z was 2.78e-16 for 2.51e-16): each quantile as written.
    const auto level = [](const char* digits) {
        Rational q(mpz_class(digits), mpz_class("1" + std::string(std::strlen(digits), '0')));
        q.canonicalize();
        return q;
    };
    expect_exact(R"({"key":"reorder_point","inputs":{"d":40,"L":9,"sigma":8,"SL":0.9999999999999999}})",
                 {{"z", NAN, 0.0, level("9999999999999999")},
                  {"safety_stock", 197.329973187130454704, 1e-15},
                  {"lead_time_demand", 360.0}});
    expect_exact(R"({"key":"order_up_to_level","inputs":{"d":20,"sigma":4,"R":7,"L":2,"SL":0.9999999999}})",
                 {{"z", NAN, 0.0, level("9999999999")}, {"safety_stock", 76.3360908288486744563, 1e-15}});
    expect_exact(R"({"key":"order_up_to_level","inputs":{"d":20,"sigma":4,"R":7,"L":2,"SL":0.99999}})",
                 {{"z", NAN, 0.0, level("99999")}, {"order_up_to_level", 231.178689527073895542, 1e-15}});
    expect_exact(R"({"key":"reorder_point","inputs":{"d":0,"L":1,"sigma":1e16,"SL":0.5000000000000001}})",
                 {{"z", 2.50662827463100050242e-16, 1e-15}, {"safety_stock", 2.50662827463100050242, 1e-15}});
}

// Pairs of 12- to 17-digit numbers one and three units apart in their last
// digit, at 1e-5, 1, 1e6 and 1e16 (to 1e17), wherever the double keeps the
// written digits: the production lot with the rates as the pair, the uniform
// newsvendor with the pair as price and cost, as cost and salvage value (a
// critical ratio next to 1) and as the ends of the demand interval, the
// normal newsvendor's critical ratio and its quantile with the pair as
// price and cost and as cost and salvage, and Littlewood's quantile of
// 1 - p2/p1, each against exact arithmetic on the digits.
TEST(InventoryScale, NearEqualPairsAgainstExactArithmetic) {
    // Four units in the last place: the formulas round a few times after the
    // one rounding of the difference.
    constexpr double kTolerance = 1e-15;
    std::mt19937_64 gen(20261216);
    int pairs = 0, skipped = 0;
    double largest = 0.0;
    for (int digits = 12; digits <= 17; ++digits) {
        mpz_class low;
        mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
        for (int magnitude : {-5, 0, 6, 16}) {
            for (int k = 0; k < 12; ++k) {
                mpz_class m = low + mpz_class(std::to_string(gen() >> 8)) % (low * 8);
                for (int apart : {1, 3}) {
                    const int scale = magnitude - (digits - 1);
                    const Written a = written(m, scale), b = written(m + apart, scale);
                    if (!keeps_digits(a) || !keeps_digits(b)) {
                        ++skipped;
                        continue;
                    }
                    ++pairs;
                    const Rational &A = a.exact, &B = b.exact;
                    const Rational two(2), half(1, 2), zero(0);
                    // Production lot: D = a, P = b, S = 3, H = 0.5.
                    {
                        const Rational S(3), H(1, 2), f = (B - A) / B;
                        const Rational Q2 = two * A * S / (H * f);
                        largest = std::max(
                            largest, expect_exact(R"({"key":"epq_production_lot","inputs":{"D":)" + a.text + R"(,"P":)" +
                                                      b.text + R"(,"S":3,"H":0.5}})",
                                                  {{"Q", nearest_sqrt(Q2), kTolerance},
                                                   {"max_inventory", nearest_sqrt(Q2 * f * f), kTolerance},
                                                   {"total_cost", nearest_sqrt(two * A * S * H * f), kTolerance},
                                                   {"runs_per_period", nearest_sqrt(A * A / Q2), kTolerance}}));
                    }
                    // Uniform demand on [lo, hi]: (p - c)/(p - s), lo + cr (hi - lo) and
                    // (p - c)(lo + cr (hi - lo)/2).
                    const auto uniform = [&](const std::string& p, const std::string& c, const std::string& s,
                                             const std::string& lo, const std::string& hi, const Rational& P,
                                             const Rational& C, const Rational& Sv, const Rational& Lo, const Rational& Hi) {
                        const Rational cr = (P - C) / (P - Sv), Q = Lo + cr * (Hi - Lo);
                        return expect_exact(R"({"key":"newsvendor_uniform","inputs":{"p":)" + p + R"(,"c":)" + c +
                                                R"(,"s":)" + s + R"(,"lo":)" + lo + R"(,"hi":)" + hi + "}}",
                                            {{"critical_ratio", nearest(cr), kTolerance},
                                             {"Q", nearest(Q), kTolerance},
                                             {"expected_profit", nearest((P - C) * (Lo + cr * (Hi - Lo) * half)), kTolerance}});
                    };
                    largest = std::max(largest, uniform(b.text, a.text, "0", "10", "20", B, A, zero, Rational(10), Rational(20)));
                    largest = std::max(largest, uniform("1e20", b.text, a.text, "0", "100", Rational(mpz_class("100000000000000000000")), B, A, zero, Rational(100)));
                    largest = std::max(largest, uniform("10", "4", "0", a.text, b.text, Rational(10), Rational(4), zero, A, B));
                    // Normal demand with mu = 0 and sigma = 1: Q is the quantile itself.
                    {
                        const Rational cr = (B - A) / B;
                        largest = std::max(largest, expect_exact(R"({"key":"newsvendor_normal","inputs":{"p":)" + b.text +
                                                                     R"(,"c":)" + a.text + R"(,"mu":0,"sigma":1}})",
                                                                 {{"critical_ratio", nearest(cr), kTolerance}, {"Q", NAN, 0.0, cr}}));
                    }
                    // The pair as cost and salvage, the price twice the salvage: a
                    // critical ratio next to 1, which the double keeps only where
                    // it rounds below 1 (else it is refused as too close to 1).
                    {
                        const Written p = written(m * 2, scale);
                        const Rational cr = Rational(1) - (B - A) / A;
                        const std::string request = R"({"key":"newsvendor_normal","inputs":{"p":)" + p.text + R"(,"c":)" +
                                                    b.text + R"(,"s":)" + a.text + R"(,"mu":0,"sigma":1}})";
                        if (!keeps_digits(p)) {
                            ++skipped;
                        } else if (nearest(cr) == 1.0) {
                            EXPECT_NE(solve_line(request).message.find("too close to 0 or 1"), std::string::npos) << request;
                        } else {
                            largest = std::max(largest,
                                               expect_exact(request, {{"critical_ratio", nearest(cr), kTolerance}, {"Q", NAN, 0.0, cr}}));
                        }
                    }
                    expect_exact(R"({"key":"littlewood_protection","inputs":{"p1":)" + b.text + R"(,"p2":)" + a.text +
                                     R"(,"mu":0,"sigma":1}})",
                                 {{"z", NAN, 0.0, (B - A) / B}});
                }
            }
        }
    }
    std::printf("near-equal pairs: %d compared, %d skipped (digits not kept), largest relative error %.3g\n", pairs,
                skipped, largest);
    EXPECT_GT(pairs, 300);
}

}  // namespace
}  // namespace qz::opt
