// qz-probe: drives the engine from the outside. Each subcommand lives in its
// own source file and registers itself with QZ_PROBE_COMMAND.
#pragma once
#include <string>
#include <vector>

namespace qzprobe {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Registration {
    Registration(const char* name, const char* help, CommandFn fn);
};

}  // namespace qzprobe

#define QZ_PROBE_CONCAT2(a, b) a##b
#define QZ_PROBE_CONCAT(a, b) QZ_PROBE_CONCAT2(a, b)
#define QZ_PROBE_COMMAND(name, help, fn) \
    static ::qzprobe::Registration QZ_PROBE_CONCAT(qz_probe_reg_, __LINE__)(name, help, fn)
