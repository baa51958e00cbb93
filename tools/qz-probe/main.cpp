/*
 * Fills a table of subcommands during static initialisation, then runs the one argv[1] names and
 * returns its result as the exit status.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "probe.h"

namespace qzprobe {
namespace {
struct Entry {
    const char* help;
    CommandFn fn;
};
// Built on first call, because registrations in other source files run before main in no fixed
// order.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}
}  // namespace

Registration::Registration(const char* name, const char* help, CommandFn fn) {
    // A repeated name silently replaces the earlier entry.
    registry()[name] = Entry{help, fn};
}
}  // namespace qzprobe

int main(int argc, char** argv) {
    auto& reg = qzprobe::registry();
    if (argc < 2 || reg.find(argv[1]) == reg.end()) {
        std::fprintf(stderr, "usage: qz-probe COMMAND [ARGS...]\ncommands:\n");
        for (auto& [name, e] : reg) std::fprintf(stderr, "  %-10s %s\n", name.c_str(), e.help);
        return 2;
    }
    // Drops program and command names: `qz-probe unit m s` passes "m" and "s".
    std::vector<std::string> args(argv + 2, argv + argc);
    return reg[argv[1]].fn(args);
}
