// Build tool: assembles the distribution document and the model descriptor
// from the base documents and one fragment per capability, and writes a C++
// source that embeds both as text.
//
// usage: qz-assemble-assets OUT.cpp DIST_BASE.json DESCRIPTOR_BASE.json
//            DIST_OUT.json DESCRIPTOR_OUT.json [FRAGMENT.json ...]
//
// Fragments are taken in byte order of their capability keys (the file names
// without ".json"). Any fault of the inputs stops the build with a message
// naming the file; so does a formula tree ("math", "cond_math") that the
// window's markup grammar refuses, which the window would show as plain text.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "json/json.h"
#include "literal.h"
#include "markup/markup.h"

namespace {

using qz::json::Value;

[[noreturn]] void die(const std::string& msg) {
    std::cerr << "qz-assemble-assets: " << msg << "\n";
    std::exit(1);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Value read_json(const std::string& path) {
    auto r = qz::json::parse_json_text(read_file(path));
    if (!r) die(path + ": " + r.error());
    return std::move(r).value();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) die("cannot write " + path);
    out << text;
    if (!out) die("cannot write " + path);
}

struct Fragment {
    std::string key;
    std::string path;
    Value procedure;
    Value forms;       // array
    Value cap;         // descriptor entry, or null
    Value explain;     // explanation templates, or null
};

// The descriptor entry's member `name`, found by name in an entry written as
// an object or by its place in one written as a list (the window reads both).
const Value* cap_member(const Value& cap, const char* name, size_t place) {
    if (cap.is_object()) return cap.find(name);
    if (cap.is_array() && place < cap.items().size()) return &cap.items()[place];
    return nullptr;
}

// Stops the build on the first formula of the entry that the markup grammar
// refuses: "math" is one tree or null; "cond_math" a list of trees or nulls,
// one per condition.
void check_formulas(const std::string& path, const Value& cap) {
    if (const Value* math = cap_member(cap, "math", 4); math && !math->is_null()) {
        if (std::optional<std::string> problem = qz::markup::validate_math(*math))
            die(path + ": \"math\": " + *problem);
    }
    if (const Value* cond_math = cap_member(cap, "cond_math", 6)) {
        if (!cond_math->is_array()) die(path + ": \"cond_math\" must be a list of formula trees or nulls");
        const auto& entries = cond_math->items();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].is_null()) continue;
            if (std::optional<std::string> problem = qz::markup::validate_math(entries[i]))
                die(path + ": \"cond_math\" entry " + std::to_string(i + 1) + ": " + *problem);
        }
    }
}

Fragment read_fragment(const std::string& path) {
    Fragment f;
    f.path = path;
    f.key = std::filesystem::path(path).stem().string();
    Value doc = read_json(path);
    if (!doc.is_object()) die(path + ": a fragment must be a JSON object");
    for (const auto& [name, v] : doc.members()) {
        if (name != "procedure" && name != "forms" && name != "descriptor")
            die(path + ": unknown member \"" + name + "\"");
        (void)v;
    }
    const Value* proc = doc.find("procedure");
    if (!proc || !proc->is_object()) die(path + ": \"procedure\" must be an object");
    const Value* key = proc->find("key");
    if (!key || !key->is_string() || key->str() != f.key)
        die(path + ": the procedure's \"key\" must be \"" + f.key + "\"");
    f.procedure = *proc;

    const Value* forms = doc.find("forms");
    if (forms && !forms->is_array()) die(path + ": \"forms\" must be an array");
    f.forms = forms ? *forms : Value::array();
    for (const Value& form : f.forms.items()) {
        if (!form.is_object() || !form.find("q") || !form.find("q")->is_string())
            die(path + ": every form must be an object with a text \"q\"");
        const Value* fk = form.find("key");
        if (fk && (!fk->is_string() || fk->str() != f.key))
            die(path + ": a form's \"key\" must be \"" + f.key + "\"");
    }

    if (const Value* d = doc.find("descriptor")) {
        if (!d->is_object()) die(path + ": \"descriptor\" must be an object");
        for (const auto& [name, v] : d->members()) {
            if (name == "cap") {
                if (!v.is_object() && !v.is_array()) die(path + ": \"cap\" must be an object");
                check_formulas(path, v);
                f.cap = v;
            } else if (name == "explain") {
                if (!v.is_object() && !v.is_array() && !v.is_null())
                    die(path + ": \"explain\" must be an object");
                f.explain = v;
            } else {
                die(path + ": unknown descriptor member \"" + name + "\"");
            }
        }
    }
    return f;
}

}  // namespace

// The inputs of every procedure record, in record order with their required
// flags, as a header: the dispatch rows take their argument lists from it, so
// the fragment is the one place where a capability's inputs are declared.
std::string record_inputs_header(const std::vector<Fragment>& fragments) {
    std::string h =
        "// Generated by qz-assemble-assets from assets/capabilities/; do not edit.\n"
        "// The inputs of every capability record, in the record's order, with\n"
        "// their required flags.\n"
        "#pragma once\n\n#include <cstddef>\n#include <string_view>\n\n"
        "namespace qz::assets {\n\n"
        "struct RecordInput {\n    std::string_view symbol;\n    bool required;\n};\n\n"
        "struct RecordInputs {\n    std::string_view key;\n    const RecordInput* inputs;\n    size_t count;\n};\n\n";
    std::string table = "inline constexpr RecordInputs kRecordInputs[] = {\n";
    for (size_t i = 0; i < fragments.size(); ++i) {
        const Fragment& f = fragments[i];
        const Value* inputs = f.procedure.find("inputs");
        if (!inputs || !inputs->is_array()) die(f.path + ": the procedure has no \"inputs\" list");
        std::string name = "kInputs" + std::to_string(i);
        std::string items;
        for (const Value& in : inputs->items()) {
            const Value* symbol = in.find("symbol");
            if (!symbol || !symbol->is_string()) die(f.path + ": an input without a symbol");
            const Value* required = in.find("required");
            bool req = !required || !required->is_bool() || required->as_bool();
            items += "    {" + qz::json::quote_json_string(symbol->str()) + ", " + (req ? "true" : "false") + "},\n";
        }
        if (inputs->items().empty()) {
            table += "    {" + qz::json::quote_json_string(f.key) + ", nullptr, 0},\n";
        } else {
            h += "inline constexpr RecordInput " + name + "[] = {\n" + items + "};\n";
            table += "    {" + qz::json::quote_json_string(f.key) + ", " + name + ", " +
                     std::to_string(inputs->items().size()) + "},\n";
        }
    }
    h += "\n" + table + "};\n\n}  // namespace qz::assets\n";
    return h;
}

int main(int argc, char** argv) {
    if (argc < 7)
        die("usage: qz-assemble-assets OUT.cpp OUT_INPUTS.h DIST_BASE DESCRIPTOR_BASE DIST_OUT DESCRIPTOR_OUT "
            "[FRAGMENT...]");
    std::string out_cpp = argv[1];
    std::string out_inputs_h = argv[2];
    argv += 1;  // the remaining arguments as before the inputs header
    argc -= 1;
    Value dist = read_json(argv[2]);
    Value desc = read_json(argv[3]);
    if (!dist.is_object()) die(std::string(argv[2]) + ": must be a JSON object");
    if (!desc.is_object()) die(std::string(argv[3]) + ": must be a JSON object");

    std::vector<Fragment> fragments;
    for (int i = 6; i < argc; ++i) fragments.push_back(read_fragment(argv[i]));
    std::sort(fragments.begin(), fragments.end(),
              [](const Fragment& a, const Fragment& b) { return a.key < b.key; });
    for (size_t i = 1; i < fragments.size(); ++i)
        if (fragments[i].key == fragments[i - 1].key) die("two fragments for " + fragments[i].key);

    // Distribution: procedures in key order; forms of each capability in
    // that order, then the base document's own forms (those of no capability).
    Value procedures = Value::array();
    Value forms = Value::array();
    for (const Fragment& f : fragments) {
        procedures.push_back(f.procedure);
        for (const Value& form : f.forms.items()) forms.push_back(form);
    }
    if (const Value* base_procs = dist.find("procedures")) {
        if (!base_procs->is_array() || !base_procs->items().empty())
            die(std::string(argv[2]) + ": \"procedures\" must be an empty array");
    }
    if (const Value* base_forms = dist.find("forms")) {
        if (!base_forms->is_array()) die(std::string(argv[2]) + ": \"forms\" must be an array");
        for (const Value& form : base_forms->items()) forms.push_back(form);
    }
    dist.set("procedures", std::move(procedures));
    dist.set("forms", std::move(forms));

    // Descriptor: caps and explain in key order; topics name each capability
    // with its display name and kind.
    std::map<std::string, const Fragment*> by_key;
    for (const Fragment& f : fragments) by_key[f.key] = &f;
    Value caps = Value::object();
    Value explain = Value::object();
    for (const Fragment& f : fragments) {
        if (!f.cap.is_null()) caps.add(f.key, f.cap);
        if (!f.explain.is_null()) explain.add(f.key, f.explain);
    }
    if (Value* topics = desc.find("topics")) {
        if (!topics->is_array()) die(std::string(argv[3]) + ": \"topics\" must be an array");
        for (Value& topic : topics->items()) {
            Value* tcaps = topic.find("caps");
            if (!tcaps || !tcaps->is_array()) die(std::string(argv[3]) + ": a topic needs \"caps\"");
            Value triples = Value::array();
            for (const Value& k : tcaps->items()) {
                if (!k.is_string()) die(std::string(argv[3]) + ": topic capabilities are keys");
                auto it = by_key.find(k.str());
                if (it == by_key.end()) continue;  // not written yet
                const Fragment& f = *it->second;
                std::string name;
                if (const Value* n = f.cap.find("name"); n && n->is_string())
                    name = n->str();
                else if (const Value* pn = f.procedure.find("name"); pn && pn->is_string())
                    name = pn->str();
                const Value* native = f.procedure.find("native");
                bool is_native = native && native->is_bool() && native->as_bool();
                triples.push_back(Value::array({Value::string(k.str()), Value::string(name),
                                                Value::string(is_native ? "procedure" : "formula")}));
            }
            *tcaps = std::move(triples);
        }
    }
    desc.set("caps", std::move(caps));
    desc.set("explain", std::move(explain));

    std::string dist_text = qz::json::write_json(dist);
    std::string desc_text = qz::json::write_json(desc);
    write_file(argv[4], qz::json::write_json_pretty(dist) + "\n");
    write_file(argv[5], qz::json::write_json_pretty(desc) + "\n");

    std::string src =
        "// Generated by qz-assemble-assets from assets/; do not edit.\n"
        "#include \"builtin.h\"\n\n"
        "namespace qz::assets {\nnamespace {\n";
    src += "const char kDistribution[] =\n";
    qz::assets_tools::emit_literal(src, dist_text, 100);
    src += ";\nconst char kDescriptor[] =\n";
    qz::assets_tools::emit_literal(src, desc_text, 100);
    src += ";\n}  // namespace\n\n";
    src += "std::string_view builtin_distribution_text() {\n"
           "    return std::string_view(kDistribution, sizeof kDistribution - 1);\n}\n\n";
    src += "std::string_view builtin_descriptor_text() {\n"
           "    return std::string_view(kDescriptor, sizeof kDescriptor - 1);\n}\n\n";
    src += "}  // namespace qz::assets\n";
    write_file(out_cpp, src);
    write_file(out_inputs_h, record_inputs_header(fragments));
    return 0;
}
