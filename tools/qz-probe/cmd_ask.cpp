// qz-probe ask QUESTION: the answer record (JSON) of one question over the
// built-in model.
//
// Without arguments, one question per line on stdin, written as a JSON
// string, one record per line on stdout. A line "#document {...}" switches
// to a distribution document given inline (on one line). A line "#forms"
// walks every documented form of the current document and prints one
// verdict line per form:
//   ok KEY (N/N)          a "SOLVED" form: its own question and each of its
//                         checks (the question with other values) read
//                         through the form route to KEY with their inputs,
//                         are answered, and say the capability's name and "."
//   partly KEY (M/N)      some do not; one indented line per question that
//                         does not, with what happened instead
//   outcome OUTCOME       a form of another outcome gives that outcome with
//                         "reading": "form" and no capability
//   refused OUTCOME by KEY  such a form that the template of a "SOLVED" form
//                         of KEY reads: KEY's procedure gives that outcome
//   shadowed OUTCOME -> HOW <- Q  such a form that the template of a
//                         "SOLVED" form reads as well (AMBIGUOUS with the
//                         keys offered) or instead (that capability)
//   other OUTCOME: GOT WAY <- Q  anything else
// Other lines starting with "#" and empty lines are skipped.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ask/ask.h"
#include "ask/forms.h"
#include "core/outcome.h"
#include "core/pack.h"
#include "text/utf8.h"
#include "json/json.h"
#include "model.h"
#include "probe.h"

namespace {

using namespace qz;

const std::string* text_member(const json::Value& v, std::string_view key) {
    const json::Value* m = v.is_object() ? v.find(key) : nullptr;
    return m ? m->if_string() : nullptr;
}

// How a question of a "SOLVED" form with the inputs `expected` was read:
// "ok" when through the form route to `key` with exactly those inputs,
// answered "SOLVED" with the capability's name and "." as its message;
// otherwise a short account of what happened instead.
std::string form_verdict(const core::Pack& pack, const json::Value& rec, const std::string& key,
                         const json::Value& expected) {
    const std::string* reading = text_member(rec, "reading");
    const std::string* capability = text_member(rec, "capability");
    const std::string* outcome = text_member(rec, "outcome");
    const std::string* message = text_member(rec, "message");
    const std::string out = outcome ? *outcome : "?";
    if (!reading || *reading != "form") {
        return "reader " + (capability ? *capability : std::string("-")) + " " + out;
    }
    if (!capability) {
        std::string alts;
        if (const json::Value* a = rec.find("alternatives"); a && a->is_array())
            for (const auto& e : a->items())
                if (const std::string* c = text_member(e, "capability")) alts += (alts.empty() ? "" : ",") + *c;
        return "form " + out + " [" + alts + "]";
    }
    if (*capability != key) return "form capability " + *capability;
    const json::Value* inputs = rec.find("inputs");
    bool same = expected.is_object() && inputs && inputs->is_object() &&
                expected.members().size() == inputs->members().size();
    if (same)
        for (const auto& [name, value] : expected.members()) {
            const json::Value* got = inputs->find(name);
            if (!got || !ask::json_values_match(*got, value, false)) same = false;
        }
    if (!same) return "form inputs " + (inputs ? json::write_json(*inputs) : std::string("-"));
    const core::Procedure* p = core::find_procedure(pack.procedures, key);
    if (out != core::outcome_name(core::Outcome::Solved) || !rec.find("answer")) return "form " + out + ": " + (message ? *message : "");
    if (!p || !message || *message != p->name + ".") return "form message " + (message ? *message : "");
    return "ok";
}

void walk_forms(const core::Pack& pack) {
    for (const auto& form : pack.forms) {
        const std::string* q = text_member(form, "q");
        const std::string* outcome = text_member(form, "outcome");
        if (!q) {
            std::cout << "other: a form without a question\n";
            continue;
        }
        const std::string out = outcome ? *outcome : "";
        if (out == core::outcome_name(core::Outcome::Solved)) {
            const std::string* key_text = text_member(form, "key");
            const std::string key = key_text ? *key_text : "?";
            const json::Value* own_inputs = form.find("inputs");
            std::vector<std::pair<std::string, const json::Value*>> cases;
            if (own_inputs) cases.emplace_back(*q, own_inputs);
            if (const json::Value* checks = form.find("checks"); checks && checks->is_array())
                for (const auto& c : checks->items())
                    if (const std::string* cq = text_member(c, "q"); cq && c.find("inputs"))
                        cases.emplace_back(*cq, c.find("inputs"));
            std::vector<std::string> problems;
            for (size_t i = 0; i < cases.size(); ++i) {
                std::string verdict =
                    form_verdict(pack, ask::ask_question(pack, cases[i].first), key, *cases[i].second);
                if (verdict != "ok")
                    problems.push_back("  " + std::string(i == 0 ? "worked" : "check") + ": " + verdict + "  <- " +
                                       cases[i].first);
            }
            std::cout << (problems.empty() ? "ok " : "partly ") << key << " (" << cases.size() - problems.size()
                      << "/" << cases.size() << ")\n";
            for (const auto& p : problems) std::cout << p << "\n";
            continue;
        }
        json::Value rec = ask::ask_question(pack, *q);
        const std::string* got = text_member(rec, "outcome");
        const std::string* reading = text_member(rec, "reading");
        const std::string expected =
            out.empty() ? std::string(core::outcome_name(core::Outcome::UnrecognizedFormat)) : out;
        const std::string* capability = text_member(rec, "capability");
        if (got && *got == expected && reading && *reading == "form" && rec.find("capability")->is_null())
            std::cout << "outcome " << expected << "\n";
        else if (got && *got == expected && reading && *reading == "form" && capability)
            std::cout << "refused " << expected << " by " << *capability << "\n";
        else if (reading && *reading == "form")
            std::cout << "shadowed " << expected << " -> " << form_verdict(pack, rec, "", json::Value()) << "  <- "
                      << *q << "\n";
        else
            std::cout << "other " << expected << ": " << (got ? *got : "?") << " " << (reading ? *reading : "-")
                      << " <- " << *q << "\n";
    }
}

int cmd_ask(const std::vector<std::string>& args) {
    if (!args.empty()) {
        if (args.size() != 1) {
            std::fprintf(stderr, "usage: qz-probe ask QUESTION\n");
            return 2;
        }
        std::printf("%s\n", json::write_json(ask::ask_question(opt::model_pack(), args[0])).c_str());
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
        const core::Pack& pack = document ? *document : opt::model_pack();
        if (line == "#forms") {
            walk_forms(pack);
            continue;
        }
        if (line.empty() || line.starts_with("#")) continue;
        // Each line must hold one JSON string; the refusal shows the line and
        // what is wrong with it.
        auto question = json::parse_json_text(line);
        if (!question) {
            std::cout << "error: " << utf8::echo_text(line) << " is not a JSON string: " << question.error() << "\n";
            continue;
        }
        if (!question->is_string()) {
            std::cout << "error: " << utf8::echo_text(line) << " is JSON but not a string\n";
            continue;
        }
        std::cout << json::write_json(ask::ask_question(pack, question->str())) << "\n";
    }
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("ask", "answer record of a question: QUESTION, or JSON string lines", cmd_ask);
