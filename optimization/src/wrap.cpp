#include "wrap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cfenv>
#include <cstdlib>
#include <system_error>
#include <type_traits>
#include <variant>

#include "core/boundary.h"
#include "kit/exact.h"
#include "kit/guard.h"
#include "runtime/convert.h"
#include "runtime/text.h"

namespace qz::opt {
namespace {

// Diagnostics are written when QZ_DEBUG is present, even empty; looked up at
// each report.
void report(const char* format, const std::string& argument) {
    if (std::getenv("QZ_DEBUG") == nullptr) return;
    std::fprintf(stderr, format, argument.c_str());
}

// True when every number inside v (through Lists, Tuples and Dicts) has a
// finite double: what the answer record can show as a number.
bool shows_finite(const rt::Value& v, int depth) {
    if (depth > 64) return false;
    switch (v.kind()) {
        case rt::Kind::Int:
        case rt::Kind::BigInt:
        case rt::Kind::Float:
        case rt::Kind::Fraction:
        case rt::Kind::Mpf: {
            rt::Result<double> d = rt::to_float(v);
            return d.ok() && std::isfinite(d.value());
        }
        case rt::Kind::Complex: return std::isfinite(v.re()) && std::isfinite(v.im());
        case rt::Kind::List:
            for (const rt::Value& item : v.as_list().items)
                if (!shows_finite(item, depth + 1)) return false;
            return true;
        case rt::Kind::Tuple:
            for (const rt::Value& item : v.as_tuple().items)
                if (!shows_finite(item, depth + 1)) return false;
            return true;
        case rt::Kind::Dict:
            for (const auto& kv : v.as_dict().items)
                if (!shows_finite(kv.second, depth + 1)) return false;
            return true;
        default: return true;
    }
}

// The flags that say a computation left the range of a double: a result too
// large (overflow), one too small to keep its precision (underflow), or one
// with no value at all (invalid: inf - inf, 0 * inf, a comparison with NaN).
constexpr int kRangeFlags = FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID;

// The signs of a range left on the way, for the debug report: the flags
// raised and whether the check overflowed.
std::string range_signs(int flags, bool check_overflowed) {
    std::string out;
    const auto add = [&out](const char* sign) {
        if (!out.empty()) out += ", ";
        out += sign;
    };
    if (flags & FE_OVERFLOW) add("overflow");
    if (flags & FE_UNDERFLOW) add("underflow");
    if (flags & FE_INVALID) add("invalid operation");
    if (check_overflowed) add("the check overflowed");
    return out;
}

core::NativeOutcome out_of_range(const char* message, const std::string& why) {
    report("out of range: %s\n", why);
    return core::NativeOutcome::invalid_input(message);
}

}  // namespace

void clear_range_flags() { std::feclearexcept(kRangeFlags); }

std::string residual_text(double residual) {
    if (std::isnan(residual)) return "NaN";
    if (std::isinf(residual)) return residual > 0 ? "inf" : "-inf";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, residual, std::chars_format::scientific);
    if (ec != std::errc()) return "NaN";
    std::string_view sci(buf, static_cast<size_t>(end - buf));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // The value is 0.d1d2d3... * 10^(exponent + 1).
    int point = exponent + 1;
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(point));
        out += '.';
        out += digits.substr(static_cast<size_t>(point));
    }
    return out;
}

bool extreme_inputs(const core::InputMap& inputs) {
    double smallest = INFINITY, largest = 0.0;
    auto see = [&](double x) {
        const double m = std::fabs(x);
        if (m == 0.0 || !std::isfinite(m)) return;
        smallest = std::min(smallest, m);
        largest = std::max(largest, m);
    };
    for (const auto& [symbol, input] : inputs) {
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, core::CoercedInput::Number>) {
                    see(d.v);
                } else if constexpr (std::is_same_v<T, core::CoercedInput::Integer>) {
                    see(static_cast<double>(d.v));
                } else if constexpr (std::is_same_v<T, core::CoercedInput::Vector>) {
                    for (double x : d.v) see(x);
                } else if constexpr (std::is_same_v<T, core::CoercedInput::Matrix>) {
                    for (const auto& row : d.rows)
                        for (double x : row) see(x);
                } else if constexpr (std::is_same_v<T, core::CoercedInput::Edges>) {
                    for (const auto& e : d.v)
                        if (e.weight) see(*e.weight);
                }
            },
            input.data);
    }
    if (largest == 0.0) return false;
    return largest > 1e100 || smallest < 1e-100 || largest / smallest > 1e15;
}

rt::Value inputs_dict(const core::InputMap& inputs) {
    std::vector<std::pair<rt::Value, rt::Value>> pairs;
    pairs.reserve(inputs.size());
    for (const auto& [symbol, input] : inputs) pairs.emplace_back(rt::new_str(symbol), core::input_to_value(input));
    return rt::new_dict(std::move(pairs));
}

core::NativeOutcome wrap_result(rt::PyResult result, const core::InputMap& inputs, Check check) {
    if (!result.ok()) {
        const rt::PyError& error = result.error();
        if (error.kind == rt::ErrKind::Value) return core::NativeOutcome::invalid_input(error.message);
        if (error.kind == rt::ErrKind::Overflow) return out_of_range(kit::kOutOfRange, error.debug_text());
        // A divisor that underflowed to zero is the inputs' size only where
        // the inputs are of extreme size or spread; on ordinary inputs the
        // same flags come from harmless work and the error is a defect.
        if (error.kind == rt::ErrKind::ZeroDivision && std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW) &&
            extreme_inputs(inputs))
            return out_of_range(kOutOfRangeStep, error.debug_text());
        report("internal error: %s\n", error.debug_text());
        return core::NativeOutcome::no_answer();
    }
    const rt::Value& dict = result.value();
    if (!dict.is(rt::Kind::Dict)) return core::NativeOutcome::no_answer();
    if (!shows_finite(dict, 0)) return out_of_range(kit::kOutOfRange, "an output is not a finite number");

    std::vector<std::pair<std::string, json::Value>> outputs;
    {
        // A snapshot of the pairs: converting a value never changes the Dict.
        std::vector<std::pair<rt::Value, rt::Value>> items = dict.as_dict().items;
        outputs.reserve(items.size());
        for (const auto& [k, v] : items) outputs.emplace_back(rt::to_str(k), core::value_to_json(v));
    }

    double residual = std::nan("");
    bool check_overflowed = false;  // the check raised Overflow or returned an infinity or NaN
    if (check) {
        const rt::Value checked_inputs = inputs_dict(inputs);
        rt::PyResult checked = kit::guarded([&] { return check(checked_inputs, dict); });
        rt::Result<double> number = checked.ok() ? rt::to_float(checked.value()) : rt::Result<double>(checked.error());
        if (number.ok()) {
            residual = number.value();
            check_overflowed = !std::isfinite(residual);
        } else {
            report("check error: %s\n", number.error().debug_text());
            check_overflowed = number.error().kind == rt::ErrKind::Overflow;
        }
    }
    // Read before any comparison here touches the NaN residual of a check
    // that gave no number.
    const int flags = std::fetestexcept(kRangeFlags);
    if (!(residual <= 1e-9)) {
        report("check failed: residual %s\n", residual_text(residual));
        // Ordinary work raises these flags harmlessly (weights far below the
        // largest underflow to zero, a NaN compared on the way), so they
        // prove nothing on inputs of ordinary size: a check failed there is
        // a defect, withheld as such, with what was seen on the way.
        if (!extreme_inputs(inputs)) {
            if (flags != 0 || check_overflowed)
                report("range signs on ordinary inputs: %s\n", range_signs(flags, check_overflowed));
            return core::NativeOutcome::answered(std::move(outputs), residual);
        }
        // On inputs of extreme size or spread the check cannot confirm the
        // answer: a step left the double range (the body or the check raised
        // a range flag, or the check overflowed), or rounding alone defeated
        // it. Either is a limit of the number format, not of the engine.
        if (flags != 0 || check_overflowed)
            return out_of_range(kOutOfRangeStep, "the check failed after a step left the range");
        return out_of_range(kPrecisionLimit, "the check failed on inputs of extreme size or spread");
    }
    return core::NativeOutcome::answered(std::move(outputs), residual);
}

}  // namespace qz::opt
