// One validated request input, as a native procedure receives it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qz::core {

struct Edge {
    std::string from;
    std::string to;
    std::optional<double> weight;
    bool operator==(const Edge&) const = default;
};

// Variants in this order: Number, Integer, Text, Boolean, Vector, Matrix, Edges.
struct CoercedInput {
    enum class Tag : uint8_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };
    struct Number { double v; };
    struct Integer { int64_t v; };
    struct Text { std::string v; };
    struct Boolean { bool v; };
    struct Vector { std::vector<double> v; };
    struct Matrix { std::vector<std::vector<double>> rows; };
    struct Edges { std::vector<Edge> v; };
    std::variant<Number, Integer, Text, Boolean, Vector, Matrix, Edges> data;

    Tag tag() const { return static_cast<Tag>(data.index()); }
};

// Input symbol -> validated input. Lent to the native-procedure hook for one call.
using InputMap = std::map<std::string, CoercedInput>;

}  // namespace qz::core
