// What the model's native-procedure dispatcher returns for one request, and
// the hook through which the engine calls it.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/coerced.h"
#include "json/json.h"

namespace qz::core {

// One of three forms:
// - NoAnswer: the procedure failed with a runtime error other than a Value
//   error, returned something other than a dict, or could not be started;
// - InvalidInput: the procedure raised a Value error; `message` is its text
//   without any prefix;
// - Answer: the result's entries in order as (output name, JSON value) pairs,
//   with the check's residual (NaN when the check failed to give a number).
struct NativeOutcome {
    enum class Tag : uint8_t { NoAnswer, InvalidInput, Answer };
    Tag tag = Tag::NoAnswer;
    std::string message;
    std::vector<std::pair<std::string, json::Value>> answer;
    double residual = std::nan("");

    static NativeOutcome no_answer() { return {}; }
    static NativeOutcome invalid_input(std::string message) {
        NativeOutcome o;
        o.tag = Tag::InvalidInput;
        o.message = std::move(message);
        return o;
    }
    static NativeOutcome answered(std::vector<std::pair<std::string, json::Value>> pairs,
                                  double residual) {
        NativeOutcome o;
        o.tag = Tag::Answer;
        o.answer = std::move(pairs);
        o.residual = residual;
        return o;
    }
};

// The model's dispatcher: capability key and the validated inputs (lent for
// the call) -> outcome.
using NativeHook = std::function<NativeOutcome(std::string_view key, const InputMap& inputs)>;

}  // namespace qz::core
