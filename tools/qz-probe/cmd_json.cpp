// qz-probe json: one JSON text per input line; writes each back compactly, or
// the reader's error text.
#include <cstdio>
#include <iostream>
#include <string>

#include "json/json.h"
#include "probe.h"

namespace {

int cmd_json(const std::vector<std::string>&) {
    std::string line;
    while (std::getline(std::cin, line)) {
        auto r = qz::json::parse_json_text(line);
        std::string out = r ? qz::json::write_json(*r) : "error: " + r.error();
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("json", "read one JSON text per line, write it back compactly", cmd_json);
