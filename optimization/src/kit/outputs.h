// The answer Dict of a procedure, built in the order the outputs are added
// (the capability's declared output order): Outputs o; o.add("Q", q); ...
// return o.dict();
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace qz::opt::kit {

class Outputs {
public:
    Outputs& add(std::string_view name, rt::Value v) {
        items_.emplace_back(rt::new_str(name), std::move(v));
        return *this;
    }
    Outputs& add(std::string_view name, double v) { return add(name, rt::Value::flt(v)); }
    rt::Value dict() { return rt::new_dict(std::move(items_)); }

private:
    std::vector<std::pair<rt::Value, rt::Value>> items_;
};

}  // namespace qz::opt::kit
