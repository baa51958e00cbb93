// Units of measure: unit texts such as "km", "m/s^2", "°C" or "kWh" read into
// exact exponents over the eight base dimensions, a scale and an offset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"

namespace qz::core {

// An exact rational exponent, always reduced with a positive denominator.
struct Exponent {
    int64_t num = 0;
    int64_t den = 1;
    bool operator==(const Exponent&) const = default;
};

// Base dimensions in this order: mass, length, time, electric current,
// temperature, amount of substance, luminous intensity, plane angle.
inline constexpr size_t kBaseDimensions = 8;
using Dims = std::array<Exponent, kBaseDimensions>;

// A value v in this unit is v * scale + offset in base units.
struct Unit {
    Dims dims{};
    double scale = 1.0;
    double offset = 0.0;
};

// Reads a unit text; failures: "empty or oversized unit", "not a unit: {}",
// "unknown unit: {}", "unbalanced parenthesis", "an offset unit cannot be
// combined with another unit", "an offset unit cannot be raised to a power".
json::Expected<Unit> parse_unit(std::string_view text);

// An integer ("-2"), a fraction of two integers ("1/2") or a decimal
// ("0.25"); nothing for any other text.
std::optional<Exponent> parse_rational(std::string_view text);

// "3", "-1/2": the exponent's text.
std::string exponent_text(const Exponent& e);

}  // namespace qz::core
