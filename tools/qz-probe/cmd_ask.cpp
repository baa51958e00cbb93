// qz-probe ask QUESTION: the answer record (JSON) of one question over the
// built-in model.
//
// Without arguments, one question per line on stdin, written as a JSON
// string, one record per line on stdout. A line "#document {...}" switches
// to a distribution document given inline (on one line). A line "#forms"
// walks every documented form of the current document and prints one
// verdict line per form:
//   ok KEY (N)            a "SOLVED" form: each of its N questions with
//                         changed values (its checks; the form's own question
//                         when it has none) reads through the form route to
//                         KEY with the check's inputs, is answered, and its
//                         message is the capability's name and "."
//   fail KEY: Q -> RECORD  one such question that does not
//   outcome OUTCOME       a form of another outcome gives that outcome with
//                         "reading": "form" and no capability
//   shadowed OUTCOME -> KEY: Q  such a form that a "SOLVED" form reads first
//   other OUTCOME: Q -> RECORD  anything else
// Other lines starting with "#" and empty lines are skipped.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ask/ask.h"
#include "ask/forms.h"
#include "core/pack.h"
#include "json/json.h"
#include "model.h"
#include "probe.h"

namespace {

using namespace qz;

const std::string* text_member(const json::Value& v, std::string_view key) {
    const json::Value* m = v.is_object() ? v.find(key) : nullptr;
    return m ? m->if_string() : nullptr;
}

// Whether the record read `key` through a form with exactly the expected
// inputs, was answered, and says the capability's name.
bool form_answered(const core::Pack& pack, const json::Value& rec, const std::string& key,
                   const json::Value& expected) {
    const std::string* reading = text_member(rec, "reading");
    const std::string* capability = text_member(rec, "capability");
    const std::string* message = text_member(rec, "message");
    const json::Value* inputs = rec.find("inputs");
    if (!reading || *reading != "form" || !capability || *capability != key || !message || !inputs ||
        !inputs->is_object() || !rec.find("answer"))
        return false;
    const core::Procedure* p = core::find_procedure(pack.procedures, key);
    if (!p || *message != p->name + ".") return false;
    if (!expected.is_object() || expected.members().size() != inputs->members().size()) return false;
    for (const auto& [name, value] : expected.members()) {
        const json::Value* got = inputs->find(name);
        if (!got || !ask::json_values_match(*got, value, false)) return false;
    }
    return true;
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
        if (out == "SOLVED") {
            const std::string* key = text_member(form, "key");
            const json::Value* checks = form.find("checks");
            std::vector<std::pair<std::string, const json::Value*>> cases;
            if (checks && checks->is_array())
                for (const auto& c : checks->items())
                    if (const std::string* cq = text_member(c, "q"); cq && c.find("inputs"))
                        cases.emplace_back(*cq, c.find("inputs"));
            if (cases.empty() && form.find("inputs")) cases.emplace_back(*q, form.find("inputs"));
            bool all = true;
            for (const auto& [cq, inputs] : cases) {
                json::Value rec = ask::ask_question(pack, cq);
                if (!key || !form_answered(pack, rec, *key, *inputs)) {
                    all = false;
                    std::cout << "fail " << (key ? *key : "?") << ": " << cq << " -> " << json::write_json(rec) << "\n";
                }
            }
            if (all) std::cout << "ok " << *key << " (" << cases.size() << ")\n";
            continue;
        }
        json::Value rec = ask::ask_question(pack, *q);
        const std::string* got = text_member(rec, "outcome");
        const std::string* reading = text_member(rec, "reading");
        const std::string* capability = text_member(rec, "capability");
        const std::string expected = out.empty() ? "UNRECOGNIZED_FORMAT" : out;
        if (got && *got == expected && reading && *reading == "form" && rec.find("capability")->is_null())
            std::cout << "outcome " << expected << "\n";
        else if (reading && *reading == "form" && capability)
            std::cout << "shadowed " << expected << " -> " << *capability << ": " << *q << "\n";
        else
            std::cout << "other " << expected << ": " << *q << " -> " << json::write_json(rec) << "\n";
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
        auto question = json::parse_json_text(line);
        if (!question || !question->is_string()) {
            std::cout << "error: a line holds a JSON string\n";
            continue;
        }
        std::cout << json::write_json(ask::ask_question(pack, question->str())) << "\n";
    }
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("ask", "answer record of a question: QUESTION, or JSON string lines", cmd_ask);
