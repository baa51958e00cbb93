// The program's own steps as the self-test calls them, kept apart from the
// report so that each sits with the headers it needs.
#pragma once

#include <functional>
#include <string_view>
#include <variant>

#include "selftest/selftest.h"

namespace qz::desktop::selftest_steps {

// route_question of the built-in model (guarded there).
std::variant<RoutedQuestion, NoReading> route(std::string_view question);
// The no-reading message that stands for a defect caught while routing.
std::string_view stopped_message();
// Runs `measure_all` inside one frame of a toolkit context without a window
// whose fonts are the program's; the measure lays markup out on them.
void with_headless_frame(const std::function<void(const FormulaMeasureFn&)>& measure_all);

}  // namespace qz::desktop::selftest_steps
