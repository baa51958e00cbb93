// qz-probe unit TEXT...: each unit text's dimension exponents (kg m s A K mol
// cd rad), scale and offset, or its error. Without arguments, one unit text
// per input line.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/units.h"
#include "json/json.h"
#include "probe.h"

namespace {

std::string describe(const std::string& text) {
    auto u = qz::core::parse_unit(text);
    if (!u) return "error: " + u.error();
    std::string out = "dims";
    for (const auto& e : u->dims) out += " " + qz::core::exponent_text(e);
    out += " scale " + qz::json::double_repr(u->scale);
    out += " offset " + qz::json::double_repr(u->offset);
    return out;
}

int cmd_unit(const std::vector<std::string>& args) {
    if (!args.empty()) {
        for (const auto& a : args) std::printf("%s\n", describe(a).c_str());
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) std::printf("%s\n", describe(line).c_str());
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("unit", "print a unit's dimensions and scale, or its error", cmd_unit);
