// A read-only view of a runtime Dict keyed by text, as the checks read the
// inputs and the results: d.at("x") (missing is a Key error), d.get("x")
// (missing is None), d.has("x"). Viewing anything but a Dict is a Type error.
#pragma once

#include <string_view>

#include "runtime/num.h"
#include "runtime/value.h"
#include "kit/guard.h"

namespace qz::opt::kit {

class DictView {
public:
    explicit DictView(const rt::Value& d) : d_(d) {
        if (!d.is(rt::Kind::Dict)) fail(rt::PyError::type("a dict is required"));
    }
    bool has(std::string_view key) const { return find(key) >= 0; }
    rt::Value get(std::string_view key) const {
        ptrdiff_t i = find(key);
        return i < 0 ? rt::Value::none() : d_.as_dict().items[static_cast<size_t>(i)].second;
    }
    rt::Value at(std::string_view key) const {
        ptrdiff_t i = find(key);
        if (i < 0) fail(rt::PyError::key(rt::str_repr(key)));
        return d_.as_dict().items[static_cast<size_t>(i)].second;
    }
    rt::Value operator[](std::string_view key) const { return at(key); }
    const rt::Value& value() const { return d_; }

private:
    ptrdiff_t find(std::string_view key) const { return d_.as_dict().find(rt::new_str(key)); }
    rt::Value d_;
};

}  // namespace qz::opt::kit
