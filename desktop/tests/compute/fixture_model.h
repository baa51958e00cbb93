// A small model for the compute tests: procedure "boom" throws, "flaky"
// answers for x = 2 only, "echo" answers its input back.
#pragma once

#include <atomic>
#include <stdexcept>
#include <string>

#include "core/pack.h"
#include "core/records.h"
#include "model.h"
#include "shell/state.h"

namespace qz::desktop::fixture {

// A small model whose procedure "boom" throws and whose "echo" answers its
// inputs back.
inline const char* kFixtureDocument =
    R"({"model":"fixture","distribution":"fixture","version":"0",)"
    R"("kinds":{"number":{"dim":["0","0","0","0","0","0","0","0"],"unit":"1"}},"relations":[],)"
    R"("procedures":[)"
    R"({"key":"boom","name":"Boom","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]},)"
    R"({"key":"flaky","name":"Flaky","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]},)"
    R"({"key":"echo","name":"Echo","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"a number","type":"number"},)"
    R"({"symbol":"z","kind":"number","meaning":"another number","type":"number","required":false}],)"
    R"("outputs":[{"symbol":"y","kind":"number","meaning":"y"}]}]})";

// Calls of "flaky": it answers for x = 2 only and throws for any other x,
// so the figure builder's first re-solve meets the defect.
inline std::atomic<int> g_flaky_calls{0};

inline core::NativeOutcome fixture_hook(std::string_view key, const core::InputMap& inputs) {
    if (key == "boom") throw std::runtime_error("a defect");
    if (key == "flaky") {
        ++g_flaky_calls;
        for (const auto& [symbol, input] : inputs)
            if (auto* n = std::get_if<core::CoercedInput::Number>(&input.data); n && n->v != 2.0)
                throw std::runtime_error("a defect in a figure's solve");
    }
    double x = 0;
    for (const auto& [symbol, input] : inputs)
        if (auto* n = std::get_if<core::CoercedInput::Number>(&input.data); n && symbol == "x") x = n->v;
    (void)key;
    return core::NativeOutcome::answered({{"y", json::Value::number(x)}}, 0.0);
}

inline const core::Pack& fixture_pack() {
    static const core::Pack pack = [] {
        auto loaded = core::load_distribution_text(kFixtureDocument);
        if (!loaded) throw std::runtime_error(loaded.error());
        core::Pack p = std::move(loaded).value();
        p.native_hook = &fixture_hook;
        return p;
    }();
    return pack;
}

inline const opt::ModelEntry kFixtureModel{"fixture", &fixture_pack, nullptr};

inline CapabilityForm fixture_form(const std::string& key, const std::string& x) {
    CapabilityForm f;
    f.key = key;
    f.model_id = "fixture";
    InputField in;
    in.symbol = "x";
    in.meaning = "a number";
    in.unit = "1";
    in.type = "number";
    in.value = x;
    in.value_unit = "1";
    in.required = true;
    f.inputs.push_back(in);
    return f;
}

}  // namespace qz::desktop::fixture
