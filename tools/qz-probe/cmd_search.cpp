// qz-probe search TEXT [LIMIT]: the capability search's JSON hits for one
// query (limit 60 when not given), over the built-in model.
//
// Without arguments, one query per line on stdin, written as the JSON array
// ["TEXT", LIMIT] (so queries may hold leading or trailing spaces), one hits
// array per line on stdout. A line "#document {...}" switches to a
// distribution document given inline (on one line); other lines starting
// with "#" and empty lines are skipped.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ask/search.h"
#include "core/pack.h"
#include "json/json.h"
#include "model.h"
#include "probe.h"

namespace {

using namespace qz;

bool read_limit(std::string_view text, size_t& limit) {
    json::Value v = json::Value::number_text(std::string(text));
    auto n = v.as_count();
    if (!n) return false;
    limit = static_cast<size_t>(*n);
    return true;
}

int cmd_search(const std::vector<std::string>& args) {
    if (!args.empty()) {
        size_t limit = 60;
        if (args.size() > 2 || (args.size() == 2 && !read_limit(args[1], limit))) {
            std::fprintf(stderr, "usage: qz-probe search TEXT [LIMIT]\n");
            return 2;
        }
        std::printf("%s\n", ask::search_capabilities(opt::model_pack(), args[0], limit).c_str());
        return 0;
    }
    std::unique_ptr<core::Pack> document;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.starts_with("#document ")) {
            auto loaded = core::load_distribution_text(std::string_view(line).substr(10));
            if (!loaded) {
                std::cout << "document: " << loaded.error() << "\n";
                document.reset();
            } else {
                document = std::make_unique<core::Pack>(std::move(*loaded));
            }
            continue;
        }
        if (line.empty() || line.starts_with("#")) continue;
        auto request = json::parse_json_text(line);
        const json::Value* text = nullptr;
        std::optional<uint64_t> limit;
        if (request && request->is_array() && request->items().size() == 2) {
            text = &request->items()[0];
            limit = request->items()[1].as_count();
        }
        if (!text || !text->is_string() || !limit) {
            std::cout << "error: a line holds [\"TEXT\", LIMIT]\n";
            continue;
        }
        const core::Pack& pack = document ? *document : opt::model_pack();
        std::cout << ask::search_capabilities(pack, text->str(), static_cast<size_t>(*limit)) << "\n";
    }
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("search", "ranked capability search: TEXT [LIMIT], or [\"TEXT\", LIMIT] lines", cmd_search);
