/*
 * Turns the command line into one run: version text, help text, self-test or window. The tests are
 * made in that order, so `--selftest --version` only prints the version, wherever the words stand.
 * The window gets the remaining options as optional strings, not judged here. run_window returns
 * only on failure, since a window that closes normally ends the process itself.
 */
#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/window.h"
#include "selftest/selftest.h"

namespace qz::desktop {

namespace {
bool has_arg(const std::vector<std::string>& args, const char* a, const char* b = nullptr) {
    return std::any_of(args.begin(), args.end(),
                       [&](const std::string& s) { return s == a || (b && s == b); });
}

// The first occurrence decides: `--theme dark --theme light` gives "dark". A name that stands last
// has no value and counts as not given.
std::optional<std::string> option_value(const std::vector<std::string>& args, const char* name) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
    }
    return std::nullopt;
}
}  // namespace

StartOptions read_start_options(const std::vector<std::string>& args) {
    StartOptions o;
    o.open = option_value(args, "--open");
    o.theme = option_value(args, "--theme");
    o.ask = option_value(args, "--ask");
    return o;
}

int program_main(int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and the list is simply empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (has_arg(args, "-V", "--version")) {
        std::printf("%s %s (model %s)\n", window_title().c_str(), kAppVersion, kModelId);
        return 0;
    }
    if (has_arg(args, "-h", "--help")) {
        std::printf(
            "usage: %s [--open <model>/<capability>] [--theme dark|light] [--ask \"<question>\"] | "
            "--selftest | --version\n"
            "\n"
            "  --open <model>/<capability>  open one capability's page, e.g. --open optimization/eoq\n"
            "  --ask \"<question>\"           ask a question in words, as in the question field\n"
            "  --theme dark|light           the window's colours (by default the desktop's, else dark)\n"
            "  --selftest                   solve and draw every worked example, no window\n"
            "  -V, --version                print the version\n"
            "  -h, --help                   print this help\n",
            program_name().c_str());
        return 0;
    }
    if (has_arg(args, "--selftest")) {
        std::fflush(stdout);
        std::exit(run_selftest());
    }
    StartOptions options = read_start_options(args);
    std::string error;
    if (run_window(options, error) != 0) {
        std::fprintf(stderr, "QUELMO could not open its window: %s\n", error.c_str());
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, hence the
        // explicit flush before it.
        std::_Exit(1);
    }
    return 0;
}

}  // namespace qz::desktop
