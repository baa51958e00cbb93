// qz-probe figures [--budget N] [--ms X] [--fixed-clock] [--solved] [--summary]:
// one solve request JSON per line on stdin, the figures of its answer on
// stdout, one JSON array of {"slug","title","svg","caption"} per line.
//
// --budget caps the solves of one build and --ms gives the time of one solve
// (both override the request's own "budget" and "ms" members). --fixed-clock
// stops the build's wall clock so that the output depends on work steps alone
// and is the same on every machine. --solved first solves the request as the
// desktop's compute step does and hands that answer to the builder, as the
// window does. --summary writes, instead of the documents, one line per
// request: the key and, for each figure, its slug, title and caption.
// A line "#options ARGS" replaces the options for the lines after it (so a
// golden file can carry them); other lines starting with "#" and empty lines
// are skipped.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/engine.h"
#include "core/records.h"
#include "figures/builder.h"
#include "figures/svg.h"
#include "json/json.h"
#include "model.h"
#include "probe.h"

namespace {

using namespace qz;

int usage() {
    std::fprintf(stderr,
                 "usage: qz-probe figures [--budget N] [--ms X] [--fixed-clock] [--solved] [--summary] < requests\n");
    return 2;
}

struct Options {
    std::optional<uint64_t> budget;
    std::optional<double> ms;
    bool fixed_clock = false;
    bool solved = false;
    bool summary = false;
};

bool read_options(const std::vector<std::string>& args, Options& o) {
    o = Options{};
    auto& [budget, ms, fixed_clock, solved, summary] = o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fixed-clock") {
            fixed_clock = true;
        } else if (a == "--solved") {
            solved = true;
        } else if (a == "--summary") {
            summary = true;
        } else if ((a == "--budget" || a == "--ms") && i + 1 < args.size()) {
            const json::Value n = json::Value::number_text(args[++i]);
            if (a == "--budget") {
                budget = n.as_count();
                if (!budget) return false;
            } else {
                ms = n.as_double();
                if (!ms) return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

int cmd_figures(const std::vector<std::string>& args) {
    Options o;
    if (!read_options(args, o)) return usage();

    const core::Pack& pack = opt::model_pack();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.starts_with("#options")) {
            if (!read_options(split_words(std::string_view(line).substr(8)), o)) {
                std::cout << "error: unknown options: " << line << "\n";
                o = Options{};
            }
            continue;
        }
        if (line.empty() || line.starts_with("#")) continue;
        auto request = core::parse_solve_request(line, core::RequestStep::Figure);
        if (!request) {
            std::cout << "error: " << request.error() << "\n";
            continue;
        }
        std::optional<figures::CachedAnswer> cached;
        if (o.solved) {
            figures::WorkCounter& work = figures::runtime_work_counter();
            const uint64_t before = work.steps();
            core::SolveResult r = core::solve(pack, request->key, request->inputs, request->target);
            cached = figures::CachedAnswer{std::move(r), work.steps() - before};
        }
        figures::BudgetSeams seams;
        if (o.fixed_clock) seams.clock = [] { return uint64_t{0}; };
        const std::vector<figures::Figure> figs =
            figures::build_figures(pack, request->key, request->inputs, o.ms ? o.ms : request->ms, request->target,
                                   o.budget ? o.budget : request->budget, cached, std::move(seams));
        if (!o.summary) {
            std::cout << figures::figures_json(figs) << "\n";
            continue;
        }
        std::cout << request->key << ": " << figs.size() << " figure" << (figs.size() == 1 ? "" : "s") << "\n";
        for (const figures::Figure& f : figs)
            std::cout << "  " << f.slug << " | " << f.title << " | " << f.caption << "\n";
    }
    std::cout.flush();
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("figures", "figures of solve requests (JSON lines) -> figure JSON arrays (lines)", cmd_figures);
