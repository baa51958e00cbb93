// The question reader's entry: limits, the form route, the reader route and
// the decision.
#include "ask/ask.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "ask/asked.h"
#include "ask/bind.h"
#include "ask/forms.h"
#include "ask/gate.h"
#include "ask/index.h"
#include "ask/record.h"
#include "ask/rules.h"
#include "ask/scope.h"
#include "ask/stated.h"
#include "ask/vocabulary.h"
#include "ask/words.h"
#include "text/join.h"

namespace qz::ask {

namespace {

constexpr const char* kDocumentedNotAnswered =
    "This documented question is not answered by the package: see the capability's guide for what it computes.";
constexpr const char* kFormsDisagree =
    "This question matches documented questions of different capabilities, or reads its values differently: "
    "choose one.";

using text::join;

// When QZ_ASK_DEBUG is "1": one line per reading, the first kMaxTraceLines,
// on stderr (its key padded to 40 characters, score, whether complete, the
// inputs it needs, the values it left unread, its doubts and its target).
void write_trace(const std::vector<Reading>& readings) {
    const char* debug = std::getenv("QZ_ASK_DEBUG");
    if (!debug || std::string_view(debug) != "1") return;
    std::string text;
    for (size_t i = 0; i < readings.size() && i < kMaxTraceLines; ++i) {
        const Reading& r = readings[i];
        char score[64];
        std::snprintf(score, sizeof score, "%7.3f", static_cast<double>(r.score));
        text += r.key + std::string(40 - std::min<size_t>(40, char_count(r.key)), ' ') + " score " + score +
                " complete " + (r.complete() ? "true" : "false") + " needs " + json::write_json(text_list(r.needs)) +
                " unread " + std::to_string(r.unread) + " doubt " + json::write_json(text_list(r.doubts)) + " target " +
                (r.target ? "Some(" + json::quote_json_string(*r.target) + ")" : std::string("None")) + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Structural equality of JSON values; numbers are equal by value, so that
// two forms that read 1 and 1.0 (or 50 and 5e1) read the same value:
// integers that fit 64 bits exactly, longer integers by their digits, any
// other numbers as doubles.
bool same_json(const json::Value& a, const json::Value& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number()) {
        auto va = a.as_int64(), vb = b.as_int64();
        if (va && vb) return *va == *vb;
        auto ia = a.integer_text(), ib = b.integer_text();
        if (ia && ib) return *ia == *ib;
        auto da = a.as_double(), db = b.as_double();
        return da && db && *da == *db;
    }
    if (a.is_array()) {
        if (a.items().size() != b.items().size()) return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!same_json(a.items()[i], b.items()[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.members().size() != b.members().size()) return false;
        for (const auto& [k, v] : a.members()) {
            const json::Value* o = b.find(k);
            if (!o || !same_json(v, *o)) return false;
        }
        return true;
    }
    return a == b;
}

// One capability's reading offered as an answer: its record once solved,
// whether the capability refused the values (INVALID_INPUT), and whether the
// reading's values are its own (several forms of one capability may read
// them differently).
struct Offer {
    Reading reading;
    json::Value record;
    bool refused = false;
    bool own_values = true;
};

bool has_outcome(const json::Value& record, core::Outcome o) {
    const json::Value* outcome = record.find("outcome");
    const std::string* text = outcome ? outcome->if_string() : nullptr;
    return text && *text == core::outcome_name(o);
}

// The offer of a reading solved, on the route `way`.
Offer solved_offer(const core::Pack& pack, Reading reading, std::string_view way) {
    json::Value record = build_answer_record(pack, reading, way, {});
    const bool refused = has_outcome(record, core::Outcome::InvalidInput);
    return Offer{std::move(reading), std::move(record), refused};
}

// The offers not refused, or all of them when every one was refused: of two
// or more offers, one alone is the only one that takes the values.
std::vector<Offer*> takers_or_all(std::vector<Offer>& offers) {
    std::vector<Offer*> out;
    for (Offer& o : offers)
        if (!o.refused) out.push_back(&o);
    if (out.empty())
        for (Offer& o : offers) out.push_back(&o);
    return out;
}

// The alternatives of offers: capability and name, and the inputs the
// question gave that capability when the reading's values are its own, so
// that choosing one opens it with them.
json::Array offered_readings(const core::Pack& pack, const std::vector<Offer*>& offers) {
    std::vector<std::string> keys;
    for (const Offer* o : offers) keys.push_back(o->reading.key);
    json::Array out = list_alternatives(pack, keys);
    for (size_t i = 0; i < offers.size(); ++i) {
        if (!offers[i]->own_values) continue;
        json::Value inputs = json::Value::object();
        for (const auto& [symbol, value] : offers[i]->reading.inputs) inputs.set(symbol, input_value_to_json(value));
        out[i].add("inputs", std::move(inputs));
    }
    return out;
}

struct FormMatch {
    const FormTemplate* tpl;
    core::NamedInputs inputs;
};

bool agrees(const FormMatch& a, const FormMatch& b) {
    if (a.tpl->target != b.tpl->target) return false;
    if (a.inputs.size() != b.inputs.size()) return false;
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        if (a.inputs[i].first != b.inputs[i].first) return false;
        if (!same_json(input_value_to_json(a.inputs[i].second), input_value_to_json(b.inputs[i].second)))
            return false;
    }
    return true;
}

// The reading of a question through a keyed form: its inputs, and the
// asked output of the procedure when one has the key.
Reading form_reading(const core::Pack& pack, const FormMatch& match, const Tokens& tokens) {
    Reading r;
    r.key = match.tpl->key;
    r.inputs = match.inputs;
    r.target = match.tpl->target;
    if (const core::Procedure* p = core::find_procedure(pack.procedures, r.key)) r.target = find_asked_output(*p, tokens);
    return r;
}

json::Value documented_record(const FormTemplate& tpl) {
    json::Value rec = new_ask_record(tpl.outcome.value_or(core::Outcome::UnrecognizedFormat), kDocumentedNotAnswered);
    rec.add("reading", json::Value::string("form"));
    return rec;
}

// The form route: nothing when no documented form reads the question.
//
// A keyless form (a documented question that is not solved) has no value
// positions, so it matches only the very question it documents. When such
// forms match together with keyed forms of one capability that agree, the
// question is read through the keyed form and the procedure answers it with
// its own refusal; should that reading be solved after all, the documented
// outcome stands instead. Keyed forms of one capability that read different
// values leave the question to the user on that capability's form, and
// keyless forms alone give their documented outcome (the first one's).
// "AMBIGUOUS" is kept for forms of two or more capabilities.
std::optional<json::Value> form_route(const core::Pack& pack, const ReadingIndex& index, const Tokens& trimmed,
                                      const Tokens& tokens) {
    std::vector<FormMatch> matches;
    for (const auto& tpl : index.forms) {
        auto inputs = read_through_form(tpl, trimmed);
        if (!inputs) continue;
        matches.push_back(FormMatch{&tpl, std::move(*inputs)});
        if (matches.size() == kMaxFormMatches) break;
    }
    if (matches.empty()) return std::nullopt;
    std::vector<const FormMatch*> keyed, keyless;
    for (const auto& m : matches) (m.tpl->key.empty() ? keyless : keyed).push_back(&m);
    std::vector<std::string> keys;
    for (const FormMatch* m : keyed) keys.push_back(m->tpl->key);
    keys = sorted_distinct(std::move(keys));
    if (keys.empty()) return documented_record(*keyless.front()->tpl);
    if (keys.size() == 1) {
        bool agree = true;
        for (const FormMatch* m : keyed) agree = agree && agrees(*keyed.front(), *m);
        if (agree) {
            json::Value rec = build_answer_record(pack, form_reading(pack, *keyed.front(), tokens), "form", {});
            if (keyless.empty() || !has_outcome(rec, core::Outcome::Solved)) return rec;
        }
        if (!keyless.empty()) return documented_record(*keyless.front()->tpl);
        Reading r;
        r.key = keys.front();
        r.doubts.push_back("its documented questions read the values differently");
        return build_answer_record(pack, r, "form", {});
    }
    // Forms of several capabilities: each capability's reading is its first
    // keyed form's, and a capability that refuses the values it would be
    // given is no alternative. One capability left answers the question;
    // none left keeps them all for the user to see why.
    std::vector<Offer> offers;
    for (const std::string& key : keys) {
        const FormMatch* first = nullptr;
        bool agree = true;
        for (const FormMatch* m : keyed) {
            if (m->tpl->key != key) continue;
            if (!first) first = m;
            else agree = agree && agrees(*first, *m);
        }
        Offer o{form_reading(pack, *first, tokens), json::Value(), false, agree};
        if (agree) o = solved_offer(pack, std::move(o.reading), "form");
        offers.push_back(std::move(o));
    }
    const std::vector<Offer*> takers = takers_or_all(offers);
    if (takers.size() == 1 && takers.front()->own_values) return std::move(takers.front()->record);
    json::Value rec = new_ask_record(core::Outcome::Ambiguous, kFormsDisagree);
    rec.add("alternatives", json::Value::array(offered_readings(pack, takers)));
    rec.add("reading", json::Value::string("form"));
    return rec;
}

// A capability is read when its search score is at least this share of the
// best one.
constexpr float kReadShare = 0.3f;
// A lift puts the readings it picks this far above the best of the others.
constexpr float kLiftAbove = 1.25f;
// Two readings whose scores lie within this factor are ranked nearly alike.
constexpr float kNearlyAlike = 1.1f;
// The least step that puts one reading before another of the same score.
constexpr float kJustAbove = 0.001f;
// A search score well above what one common word scores.
constexpr float kClearMatch = 10.0f;
// Stated values no input took, beside a single one placed, that make the one
// a guess (the page shows it empty).
constexpr size_t kStrayUnread = 3;

// Whether a question asks for an optimum: a goal word (minimum, maximise,
// greatest ..., "as few as possible") or a word of a function's optimum
// (vertex, turning point, stationary or critical point, extrema).
bool asks_optimum(const Tokens& tokens) {
    if (!as_possible_goals(tokens).empty()) return true;
    for (const auto& w : question_words(tokens)) {
        const std::string n = normalise_word(w);
        if (is_goal_word(n) || !goal_family(n).empty() || in_vocabulary("optimum words", n)) return true;
    }
    return false;
}

// Whether a capability takes a graph's edges.
bool takes_edges(const core::Procedure& p) { return std::any_of(p.inputs.begin(), p.inputs.end(), is_edges_input); }

// Whether a reading holds the edges of the question's edge list, or read
// them and withheld them.
bool reads_edges(const core::Procedure& p, const Reading& r) {
    return places_input(p, r, is_edges_input) || std::any_of(p.inputs.begin(), p.inputs.end(), [&](const auto& in) {
               return is_edges_input(in) && std::count(r.withheld.begin(), r.withheld.end(), in.symbol) > 0;
           });
}

// Whether a capability's inputs carry every symbol the question gives values
// ("Q = [[...]]", "c = [...]").
bool carries_symbols(const core::Procedure& p, const QuestionFacts& facts) {
    return std::all_of(facts.labelled_symbols.begin(), facts.labelled_symbols.end(),
                       [&](const std::string& s) { return find_input(p, s) != nullptr; });
}

// Whether the question gives values to three symbols or more ("Q = [[...]],
// c = [...], A = [[...]], b = [6]") and a capability's inputs carry them all:
// it is called for and stays in scope whatever its words.
bool carries_given_symbols(const core::Procedure& p, const QuestionFacts& facts) {
    return facts.labelled_symbols.size() >= 3 && carries_symbols(p, facts);
}

// One question: what it says, read once, and its readings. Each capability
// is bound at most once, with one score: its search score plus its
// reading's bonus (the bonus alone for one the search did not find).
class Asking {
public:
    Asking(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens, const Tokens& trimmed,
           std::vector<ScoredEntry> candidates)
        : pack(pack), index(index), tokens(tokens), trimmed(trimmed), candidates(std::move(candidates)),
          facts(read_question_facts(tokens)) {}

    const core::Pack& pack;
    const ReadingIndex& index;
    const Tokens& tokens;
    const Tokens& trimmed;
    const std::vector<ScoredEntry> candidates;
    const QuestionFacts facts;
    // Doubts about the wording that hold for every reading.
    std::vector<std::string> wording_doubts;
    // The question writes a polynomial and asks for its optimum, and a
    // capability reads it.
    bool polynomial = false;
    // The question writes an edge list that a capability reads whole; it is
    // about a graph (a list read, or one written with a fault and no notion
    // outside this model).
    bool edge_list = false, graph = false;
    // Of the capabilities that take edges, the first whose name or keywords
    // the words say ("quickest journey": shortest path).
    std::optional<std::string> named_edge_taker;
    // The capabilities whose readings placed two values or more and that
    // the question's words rule out, best first: the model the question is
    // of, which a question nothing reads is offered first.
    std::vector<std::string> ruled_readers;

    const core::Procedure* procedure(const std::string& key) const { return core::find_procedure(pack.procedures, key); }

    // The reading of a capability, bound on first use; each call gives a copy.
    Reading read(const core::Procedure& p) {
        auto it = bound_.find(p.key);
        if (it == bound_.end()) {
            Reading r = bind_quantities(pack, index, p, tokens, facts);
            r.score = r.bonus;
            const auto found = std::find_if(candidates.begin(), candidates.end(),
                                            [&](const ScoredEntry& c) { return index.entries[c.entry].key == p.key; });
            if (found != candidates.end()) r.score += found->score;
            r.doubts.insert(r.doubts.end(), wording_doubts.begin(), wording_doubts.end());
            it = bound_.emplace(p.key, std::move(r)).first;
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, Reading> bound_;
};

// The readings a question calls for, each read once: of the capabilities
// that take a polynomial, those that read the one it writes when it asks for
// an optimum, and no others; else the search's, down to kReadShare of its
// best, every capability that takes edges when it writes an edge list, the
// models a phrase of its words names ("as many tins as she likes": the
// unbounded knapsack) where none of those placed a value,
// and those of the search whose inputs carry every symbol it gives a value.
std::vector<Reading> read_called_for(Asking& a) {
    std::vector<Reading> readings;
    if (a.facts.polynomial && asks_optimum(a.tokens) && !says_outside_notion(a.index, a.tokens)) {
        for (const auto& p : a.pack.procedures) {
            if (std::none_of(p.inputs.begin(), p.inputs.end(), is_polynomial_input)) continue;
            Reading r = a.read(p);
            if (places_input(p, r, is_polynomial_input)) readings.push_back(std::move(r));
        }
        a.polynomial = !readings.empty();
        if (a.polynomial) return readings;
    }
    auto add = [&](const core::Procedure* p) {
        if (p && !has_reading(readings, p->key)) readings.push_back(a.read(*p));
    };
    const float least = a.candidates.empty() ? 0.0f : kReadShare * a.candidates[0].score;
    for (size_t i = 0; i < a.candidates.size() && i < kMaxBoundCandidates && a.candidates[i].score >= least; ++i)
        add(a.procedure(a.index.entries[a.candidates[i].entry].key));
    if (a.facts.edges) {
        for (const auto& p : a.pack.procedures) {
            if (!takes_edges(p)) continue;
            add(&p);
            a.edge_list = a.edge_list || reads_edges(p, a.read(p));
        }
        a.graph = a.edge_list || !says_outside_notion(a.index, a.tokens);
        if (a.graph && !a.edge_list)
            for (const auto& key : closest_capabilities(a.index, a.trimmed, 4))
                if (const core::Procedure* p = a.procedure(key); p && takes_edges(*p)) {
                    a.named_edge_taker = key;
                    break;
                }
    }
    // The models a phrase names are read too: where no reading placed a
    // value, all of them; else those that place a value.
    const bool none_placed =
        std::all_of(readings.begin(), readings.end(), [](const Reading& r) { return r.inputs.empty(); });
    for (const auto& p : a.pack.procedures) {
        if (!model_fit(p, a.facts).named_by_phrase || has_reading(readings, p.key)) continue;
        Reading r = a.read(p);
        if (none_placed || !r.inputs.empty()) readings.push_back(std::move(r));
    }
    if (a.facts.labelled_symbols.size() >= 2)
        for (const auto& c : a.candidates)
            if (const core::Procedure* p = a.procedure(a.index.entries[c.entry].key); p && carries_symbols(*p, a.facts)) add(p);
    for (const auto& p : a.pack.procedures)
        if (carries_given_symbols(p, a.facts)) add(&p);
    return readings;
}

// The capabilities offered for a question nothing reads: those its model
// words name, those whose readings of its values its words rule out, and
// those that take the kind of data it writes (an edge list) first, then
// those whose names and keywords its words say, then the
// search's first group when it matches clearly and stands apart (the next
// one below half the last of it). Unless the question speaks of a notion
// outside this model, the one whose reading ranked first, clearly, before
// the scope rule dropped every reading is always offered.
std::vector<std::string> offered_capabilities(const core::Pack& pack, const ReadingIndex& index, const Tokens& trimmed,
                                              const std::vector<ScoredEntry>& candidates, const QuestionFacts& facts,
                                              const std::vector<std::string>& ruled_readers,
                                              const std::optional<std::string>& best_dropped) {
    constexpr size_t kOffered = 4;
    std::vector<std::string> keys;
    auto add = [&](const std::string& key) {
        if (keys.size() < kOffered && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    // The models the words name ("one volunteer per shift and one shift
    // per volunteer": a matching) first, then those that read the
    // question's values and that its words rule out.
    for (const auto& p : pack.procedures)
        if (named_by_model_words(p, facts)) add(p.key);
    for (const auto& key : ruled_readers) add(key);
    const bool outside = says_outside_notion(index, trimmed);
    const std::vector<std::string> closest = closest_capabilities(index, trimmed, kOffered);
    if (facts.edges) {
        auto add_taker = [&](const std::string& key) {
            if (const core::Procedure* p = core::find_procedure(pack.procedures, key); p && takes_edges(*p)) add(key);
        };
        for (const auto& key : closest) add_taker(key);
        for (const auto& c : candidates) add_taker(index.entries[c.entry].key);
    }
    for (const auto& key : closest) add(key);
    // The search's first group, when it stands clearly apart (twice the
    // score of the next) and the question speaks of no outside notion.
    if (!candidates.empty() && candidates[0].score >= kClearMatch && !outside) {
        size_t group = 1;
        while (group < candidates.size() && group < kOffered && candidates[group].score >= 0.5f * candidates[group - 1].score)
            ++group;
        const bool apart = group == candidates.size() || candidates[group].score < 0.5f * candidates[group - 1].score;
        for (size_t i = 0; apart && i < group; ++i) add(index.entries[candidates[i].entry].key);
    }
    // The reading that ranked first is always among them, last.
    if (best_dropped && !outside && std::find(keys.begin(), keys.end(), *best_dropped) == keys.end()) {
        if (keys.size() == kOffered) keys.pop_back();
        keys.push_back(*best_dropped);
    }
    return keys;
}

// Readings whose edge list the question does not tell one capability from
// another by (a list of pairs read alike as the conflicts of a colouring and
// the edges of a cover), or that leave other stated values unread (the
// supplies and demands around a table of shipping costs), show the list but
// do not fill it in; the graph's other inputs (directed, the nodes to start
// and end at) were read with it and go with it.
void withhold_unsettled_edges(const Asking& a, std::vector<Reading>& readings) {
    for (auto& r : readings) {
        const core::Procedure* p = a.procedure(r.key);
        if (!p || !(r.look_alike_unsaid || r.unread > 0) || !reads_edges(*p, r)) continue;
        for (const auto& in : p->inputs) {
            if (in.type != "edges" && in.type != "boolean" && in.type != "text") continue;
            if (std::erase_if(r.inputs, [&](const auto& named) { return named.first == in.symbol; }) == 0) continue;
            if (in.type == "edges") r.withheld.push_back(in.symbol);
            if (in.required) r.needs.push_back(in.symbol);
        }
    }
}

// The rules on what the question says, over the readings made. A queue
// notation keeps only the queue models it names (reading one that was not
// among them). A reading that the question's words rule out (servers,
// constant service, the column player, repeated items, a matrix of another
// shape) is dropped, and the model the words name takes its place: the one
// among them the search ranks first, read and scored at least as the reading
// it replaces. Siblings the words do not settle between are each read and
// scored alike. The reasons are returned for a question that nothing is left
// to read.
std::vector<std::string> apply_question_rules(Asking& a, std::vector<Reading>& readings) {
    std::vector<std::string> reasons;
    const QuestionFacts& facts = a.facts;
    if (facts.model.notation) {
        std::vector<const core::Procedure*> named;
        for (bool exact : {true, false}) {
            for (const auto& p : a.pack.procedures)
                if (notation_fits(p, *facts.model.notation, exact)) named.push_back(&p);
            if (!named.empty()) break;
        }
        if (!named.empty()) {
            std::erase_if(readings, [&](const Reading& r) {
                const core::Procedure* p = a.procedure(r.key);
                return p && has_notation(*p) && std::find(named.begin(), named.end(), p) == named.end();
            });
            for (const core::Procedure* p : named)
                if (!has_reading(readings, p->key)) readings.push_back(a.read(*p));
        }
    }
    // The readings the words rule out, with their scores; a model the
    // question names by its notation and rules out by other words ("3
    // tellers" in an "M/M/1 queue") keeps its reason as a doubt of the model
    // that replaces it.
    std::optional<float> top;  // the best score of the readings ruled out
    std::vector<std::string> conflicts;
    std::vector<std::pair<float, std::string>> readers;
    std::erase_if(readings, [&](const Reading& r) {
        std::optional<std::string> why = r.ruled_out;
        const core::Procedure* p = a.procedure(r.key);
        if (!why && p) why = model_fit(*p, facts, r.target).ruled_out;
        if (!why) return false;
        reasons.push_back(*why);
        if (r.inputs.size() >= 2) readers.emplace_back(r.score, r.key);
        top = std::max(top.value_or(r.score), r.score);
        if (p && facts.model.notation && notation_fits(*p, *facts.model.notation, true)) conflicts.push_back(*why);
        return true;
    });
    std::ranges::stable_sort(readers, std::greater<>{}, [](const auto& r) { return r.first; });
    for (auto& [score, key] : readers) a.ruled_readers.push_back(std::move(key));
    if (top) {
        // The named model: of the capabilities the words name, the one read
        // most completely (fewest inputs missing, values unread, doubts),
        // then by search score; a reading of it already made is raised to
        // the score of the reading it replaces.
        std::optional<Reading> best;
        auto rank = [](const Reading& r) {
            return std::make_tuple(r.needs.size(), r.unread, r.doubts.size(), -r.score);
        };
        for (const auto& p : a.pack.procedures) {
            if (!model_fit(p, facts, std::nullopt).stands_in) continue;
            auto made = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == p.key; });
            Reading r = made != readings.end() ? *made : a.read(p);
            if (r.ruled_out || model_fit(p, facts, r.target).ruled_out) continue;
            if (!best || rank(r) < rank(*best)) best = std::move(r);
        }
        if (best) {
            std::erase_if(readings, [&](const Reading& r) { return r.key == best->key; });
            best->score = std::max(best->score, *top);
            best->doubts.insert(best->doubts.end(), conflicts.begin(), conflicts.end());
            readings.push_back(std::move(*best));
        }
    }
    // Siblings the words do not settle between (items said to be taken at
    // most once and more than once) go on one card together, and neither is
    // answered alone.
    std::vector<std::string> unsettled;
    for (const auto& p : a.pack.procedures)
        if (model_fit(p, facts).unsettled) unsettled.push_back(p.key);
    if (unsettled.size() >= 2) {
        float top = 0;
        for (const auto& r : readings) top = std::max(top, r.score);
        for (const auto& key : unsettled)
            if (!has_reading(readings, key)) readings.push_back(a.read(*a.procedure(key)));
        for (auto& r : readings)
            if (std::find(unsettled.begin(), unsettled.end(), r.key) != unsettled.end()) r.score = top;
    }
    return reasons;
}

// A lift: the readings whose capability it picks go clearly before the
// others, in their own order.
struct Lift {
    std::string_view name;
    bool (*picks)(const Asking&, const Reading&, const core::Procedure&);
};

// The lifts, in the order they apply; a later one decides over an earlier.
constexpr Lift kLifts[] = {
    {"places every stated value, three or more, needs no input and is asked in its own words",
     [](const Asking&, const Reading& r, const core::Procedure&) {
         return r.needs.empty() && r.unread == 0 && r.inputs.size() >= 3 && !r.asks_foreign_word;
     }},
    {"reads the written edge list",
     [](const Asking& a, const Reading& r, const core::Procedure& p) { return a.edge_list && reads_edges(p, r); }},
    {"takes edges and is named by the words",
     [](const Asking& a, const Reading&, const core::Procedure& p) { return p.key == a.named_edge_taker; }},
    {"carries every symbol given a value",
     [](const Asking& a, const Reading&, const core::Procedure& p) {
         return a.facts.labelled_symbols.size() >= 2 && carries_symbols(p, a.facts);
     }},
    {"is the model the words name ('a single teller')",
     [](const Asking& a, const Reading&, const core::Procedure& p) { return named_by_model_words(p, a.facts); }},
};

// Each lift raises the readings it picks clearly above the others
// (kLiftAbove times the others' best score), keeping their own order.
void apply_lifts(const Asking& a, std::vector<Reading>& readings) {
    for (const Lift& lift : kLifts) {
        std::vector<bool> picked;
        float picked_top = 0, other_top = 0;
        for (const auto& r : readings) {
            const core::Procedure* p = a.procedure(r.key);
            picked.push_back(p && lift.picks(a, r, *p));
            float& top = picked.back() ? picked_top : other_top;
            top = std::max(top, r.score);
        }
        const float raise = kLiftAbove * other_top - picked_top;
        for (size_t i = 0; i < readings.size() && raise > 0; ++i)
            if (picked[i]) readings[i].score += raise;
    }
}

// Of two readings the search ranks nearly alike, the one that reads every
// stated value goes before one that leaves some unread and places no more.
// Where the first reading places no value at all, one that places every
// stated value, two or more, each into an input of its kind beyond a plain
// number (a rate, a time, money, a share), and needs no input goes before it
// however the search ranks them, unless the question counts things the
// reading may have passed over: the kinds of the question's values say its
// model.
void prefer_whole_reading(const Asking& a, std::vector<Reading>& readings) {
    if (readings.size() < 2 || readings[0].unread == 0) return;
    auto by_kinds = [&](const Reading& r) {
        const core::Procedure* p = a.procedure(r.key);
        if (!p || r.unread != 0 || !r.needs.empty() || r.inputs.size() < 2) return false;
        return std::all_of(r.inputs.begin(), r.inputs.end(), [&](const auto& named) {
            const core::InputSpec* in = find_input(*p, named.first);
            if (!in) return false;
            const InputKinds k = input_kinds(*in);
            return !k.count && (k.rate || k.duration || k.money || k.fraction);
        });
    };
    if (readings[0].inputs.empty() && a.facts.counts.empty())
        for (size_t i = 1; i < readings.size(); ++i) {
            Reading& r = readings[i];
            if (by_kinds(r)) {
                r.score = readings[0].score + kJustAbove;
                sort_readings(readings);
                return;
            }
        }
    for (size_t i = 1; i < readings.size(); ++i) {
        Reading& r = readings[i];
        if (kNearlyAlike * r.score < readings[0].score) return;
        if (r.unread == 0 && r.inputs.size() >= readings[0].inputs.size()) {
            r.score = readings[0].score + kJustAbove;
            sort_readings(readings);
            return;
        }
    }
}

// The first reading is of a model that admits more than the one value the
// question says of an assumption ("one clerk" of the M/M/c queue), and a
// reading of a model that admits just that value, and takes no input the
// wider one does not, places the same values but the count the wider model
// reads as 1: the narrower model goes first.
void prefer_narrow_model(const Asking& a, std::vector<Reading>& readings) {
    if (readings.size() < 2) return;
    const core::Procedure* wide = a.procedure(readings[0].key);
    if (!wide) return;
    for (const SaidValue& v : a.facts.model.said) {
        const auto more = admitted_values(wide->key, v.facet);
        if (!more || more->size() < 2 || std::ranges::count(*more, v.value) == 0) continue;
        for (size_t i = 1; i < readings.size(); ++i) {
            const core::Procedure* narrow = a.procedure(readings[i].key);
            const auto just = narrow ? admitted_values(narrow->key, v.facet) : std::nullopt;
            if (!just || just->size() != 1 || just->front() != v.value ||
                !std::ranges::all_of(narrow->inputs, [&](const core::InputSpec& in) { return find_input(*wide, in.symbol); }))
                continue;
            // The wider reading's values: the narrower one's and counts of 1.
            bool same = true;
            for (const auto& [symbol, value] : readings[0].inputs) {
                const auto own = std::find_if(readings[i].inputs.begin(), readings[i].inputs.end(),
                                              [&](const auto& n) { return n.first == symbol; });
                const int64_t* count = value.int_value();
                same = same && (own != readings[i].inputs.end()
                                    ? same_json(input_value_to_json(own->second), input_value_to_json(value))
                                    : count && *count == 1);
            }
            if (!same || readings[i].inputs.empty() || readings[i].unread != readings[0].unread) continue;
            std::rotate(readings.begin(), readings.begin() + static_cast<std::ptrdiff_t>(i), readings.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return;
        }
    }
}

// The turn word of a question's words ("not", "without", "cant", ...), the
// first one found that no phrase of an assumption took and that opens no
// phrase the reader reads ("no more than",
// "no queueing", "no limit", "cannot be repeated", "no splitting"), or
// nothing.
const std::string* find_turn_word(const std::vector<std::string>& words, const std::vector<SaidValue>& said) {
    // The turn words a phrase of an assumption took, read with it.
    std::unordered_map<std::string, size_t> read;
    for (const SaidValue& v : said)
        for (const auto& w : v.turns) ++read[w];
    // A turn word in any of its forms ("excluded" as "excluding").
    static const std::unordered_set<std::string> stems = [] {
        std::unordered_set<std::string> out;
        for (std::string_view w : vocabulary_words("turn words")) out.insert(word_stem(w));
        return out;
    }();
    for (size_t k = 0; k < words.size(); ++k) {
        if (!in_vocabulary("turn words", words[k]) && !stems.count(word_stem(words[k]))) continue;
        if (auto it = read.find(words[k]); it != read.end() && it->second > 0) {
            --it->second;
            continue;
        }
        // A turn word that opens a phrase whose meaning the reader reads (the
        // "read turns": a bound, repetition, words that state what is assumed
        // anyway), or that says arrivals do not wait by one of the "read turn
        // waits" in the next two words ("no queueing", "cannot wait", "no
        // waiting room"), is read.
        // Past the words that only carry the turn on ("doesn't need any
        // fence").
        size_t at = k + 1;
        while (at < words.size() && at < k + 4 && in_vocabulary("turn fillers", words[at])) ++at;
        const std::string next = at < words.size() ? words[at] : "";
        const std::string after = at + 1 < words.size() ? words[at + 1] : "";
        // "No customers in the bank", "no car at the booth": an empty
        // place, which the reader reads (not an empty queue: "no one in
        // line").
        const bool empty_place = k + 3 < words.size() && says_empty_place(words[k], after, words[k + 3]);
        if (!in_vocabulary("read turn waits", next) && !in_vocabulary("read turn waits", after) &&
            !in_vocabulary("read turns", next) && !in_vocabulary("read turns", next + " " + after) && !empty_place)
            return &words[k];
    }
    return nullptr;
}

// A value said in words as a share or a multiple of another ("half of the
// patients", "twice as long", "double the width", "sales will double",
// "costs tripled"), which the reader does not work out: its two words (a
// verb's with the word before it), or nothing.
std::optional<std::string> value_in_words(const std::vector<std::string>& words) {
    static const std::unordered_set<std::string> verbs = [] {
        std::unordered_set<std::string> out;
        for (std::string_view w : vocabulary_words("multiple words")) out.insert(word_stem(w));
        return out;
    }();
    for (size_t k = 0; k + 1 < words.size(); ++k) {
        const std::string& w = words[k];
        const std::string& next = words[k + 1];
        const bool share = in_vocabulary("share words", w) && next == "of";
        const bool multiple = in_vocabulary("multiple words", w) &&
                              (next == "the" || next == "as" || next == "that" || next == "what");
        // A verb of multiplying: any form but the adjective's, which is a
        // verb after "to" or an auxiliary ("expects sales to double").
        const bool adjective = in_vocabulary("multiple words", w) && w != "halve";
        const bool verb = verbs.count(word_stem(w)) && w.size() > 4 &&
                          (!adjective || (k > 0 && (words[k - 1] == "to" || in_vocabulary("auxiliary verbs", words[k - 1]))));
        if (share || multiple) return w + " " + next;
        if (verb) return k > 0 ? words[k - 1] + " " + w : w;
    }
    return std::nullopt;
}

}  // namespace

std::vector<WordGroup> query_terms(const Tokens& tokens) {
    std::vector<WordGroup> terms;
    std::unordered_set<std::string> taken;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) continue;
        // "min" after a number is a unit of time, not the goal word.
        std::string w = is_time_min(tokens, i) ? token_word(t) : normalise_word(token_word(t));
        if (is_stop_word(w) || !taken.insert(w).second) continue;
        // A superlative ("the most value", "the fewest bins") says a goal,
        // not what is computed: it finds no capability ("most likely").
        if (is_superlative(w)) continue;
        terms.push_back(WordGroup{WeightedWord{w, 1.0f}});
        if (terms.size() == kMaxQueryTerms) break;
    }
    return terms;
}

json::Value decide_readings(const core::Pack& pack, const std::vector<Reading>& readings,
                            const std::vector<std::string>& candidate_keys, const std::vector<std::string>& notes) {
    if (readings.empty()) {
        std::string m = "No capability of this model reads this question";
        if (!notes.empty()) m += " (" + join(notes, "; ") + ")";
        m += ". Search the capabilities, or use a documented example.";
        json::Value rec = new_ask_record(core::Outcome::OutOfScope, m);
        std::vector<std::string> keys(candidate_keys.begin(),
                                      candidate_keys.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(4, candidate_keys.size())));
        rec.add("alternatives", json::Value::array(list_alternatives(pack, keys)));
        return rec;
    }
    const auto first_complete =
        std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); });
    if (first_complete == readings.end()) {
        std::vector<std::string> others;
        for (size_t i = 1; i < readings.size() && others.size() < 4; ++i)
            if (readings[i].key != readings[0].key) others.push_back(readings[i].key);
        // A reading that has not read the question shows its page empty: the
        // numbers it placed are guesses. So is one that placed one number
        // and could place three or more others nowhere, and one that names
        // no result of its capability and placed no more numbers than it
        // left unplaced, or filled no more inputs than it still needs.
        const Reading& top = readings[0];
        size_t numbers = 0;
        for (const auto& [symbol, value] : top.inputs)
            numbers += std::holds_alternative<double>(value.data) || std::holds_alternative<int64_t>(value.data);
        const bool stray = numbers == 1 && top.inputs.size() == 1 && top.unplaced.size() >= kStrayUnread;
        // Without a result named, the values left count whether said apart
        // or as the numbers of lists no input took.
        const size_t left = std::max(top.unplaced.size(), top.unread);
        const bool unasked = !top.target && numbers > 0 &&
                             (left >= top.inputs.size() || top.needs.size() >= top.inputs.size() || top.asks_unheld);
        Reading shown = top;
        if (stray || unasked) {
            std::vector<std::string> emptied;
            if (const core::Procedure* p = core::find_procedure(pack.procedures, shown.key))
                for (const auto& in : p->inputs)
                    if (in.required && std::any_of(shown.inputs.begin(), shown.inputs.end(),
                                                   [&](const auto& named) { return named.first == in.symbol; }))
                        emptied.push_back(in.symbol);
            shown.needs.insert(shown.needs.begin(), emptied.begin(), emptied.end());
            shown.inputs.clear();
        }
        return build_answer_record(pack, shown, "reader", list_alternatives(pack, others));
    }
    const Reading* best = &*first_complete;
    std::vector<const Reading*> rivals{best};
    for (auto it = first_complete + 1; it != readings.end(); ++it)
        if (it->complete() && is_close_alternative(*it, *best, pack.procedures)) rivals.push_back(&*it);
    if (rivals.size() > 1) {
        // Each close reading is solved: a capability that refuses the values
        // it read is no alternative, and when only one takes them it answers.
        std::vector<Offer> offers;
        for (const Reading* r : rivals) offers.push_back(solved_offer(pack, *r, "reader"));
        const std::vector<Offer*> shown = takers_or_all(offers);
        if (shown.size() == 1) return std::move(shown.front()->record);
        const std::vector<Offer*> others(shown.begin() + 1, shown.end());
        std::vector<std::string> all;
        for (const Offer* o : shown) all.push_back(o->reading.key);
        return build_answer_record(pack, shown.front()->reading, "reader", offered_readings(pack, others),
                                   "This question can be read by several capabilities (" + join(all, ", ") +
                                       "): choose one.");
    }
    const Reading& top = readings[0];
    if (top.key == best->key || top.score < 1.5f * best->score)
        return build_answer_record(pack, *best, "reader", {});
    // The search ranks another reading well above the complete one: both are
    // offered. The page shown is the complete reading's when the other would
    // be as ready to compute while it leaves a stated value unread.
    const bool whole_first = top.unread > 0 && top.needs.empty();
    const Reading& shown = whole_first ? *best : top;
    const Reading& other = whole_first ? top : *best;
    return build_answer_record(pack, shown, "reader", list_alternatives(pack, {other.key}),
                               "This could be " + lookup_capability(pack, shown.key).first + " or " +
                                   lookup_capability(pack, other.key).first + ": choose one.");
}

json::Value ask_question(const core::Pack& pack, std::string_view question) {
    if (char_count(question) > kMaxQuestionChars)
        return new_ask_record(core::Outcome::InvalidInput,
                              "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.");
    const Tokens tokens = tokenize_question(question);
    if (tokens.size() >= kMaxQuestionTokens) return new_ask_record(core::Outcome::InvalidInput, "The question is too long to read.");
    if (tokens.empty())
        return new_ask_record(core::Outcome::UnrecognizedFormat, "Type a question, e.g. one of the documented examples.");

    const auto index_handle = reading_index(pack);
    const ReadingIndex& index = *index_handle;
    auto [start, end] = trim_question_tokens(tokens);
    const Tokens trimmed(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                         tokens.begin() + static_cast<std::ptrdiff_t>(std::max(start, end)));
    const KeptQuestionKeys keys{&tokens, &trimmed};

    if (auto rec = form_route(pack, index, trimmed, tokens)) return std::move(*rec);

    // A question whose words match no capability is still read when it
    // writes the data of one (an edge list, a polynomial); one without a
    // number, a mark or a word with a digit or "-" writes none, and is
    // turned away before its facts are read.
    auto no_match = [] {
        return new_ask_record(core::Outcome::UnrecognizedFormat,
                              "No capability of this model matches these words. Search the capabilities or use one "
                              "of the documented examples.");
    };
    auto candidates = score_capabilities(index, query_terms(trimmed));
    auto writes_data = [](const Token& t) {
        return t.kind == TokenKind::Number || t.kind == TokenKind::Group ||
               (t.kind == TokenKind::Symbol && !is_mark_of(t, ".,;:?!'\"")) ||
               (t.kind == TokenKind::Word && t.text.find_first_of("-0123456789") != std::string::npos);
    };
    if (candidates.empty() && std::none_of(tokens.begin(), tokens.end(), writes_data)) return no_match();
    Asking a(pack, index, tokens, trimmed, std::move(candidates));
    if (a.candidates.empty() && !a.facts.edges && !a.facts.polynomial) return no_match();

    // The formula capabilities read the values the question states; a doubt
    // of their wording holds for every reading. Formula readings place
    // values without the binding's check of units of time: several units
    // hold them back.
    StatedValues stated;
    if (!pack.relations.empty()) {
        stated = read_stated_values(pack, index, tokens, a.candidates);
        if (const auto note = mixed_time_note(a.facts))
            for (auto& r : stated.readings) r.doubts.push_back(*note);
        for (const auto& n : stated.notes)
            if (n.starts_with("the wording")) a.wording_doubts.push_back(n);
    }
    std::vector<Reading> readings = read_called_for(a);
    if (!a.polynomial)
        readings.insert(readings.begin(), std::make_move_iterator(stated.readings.begin()),
                        std::make_move_iterator(stated.readings.end()));
    if (a.facts.edges && !a.polynomial) withhold_unsettled_edges(a, readings);
    std::vector<std::string> ruled_out = apply_question_rules(a, readings);
    // A reading whose look-alike the question names gives way to that
    // look-alike's reading.
    {
        std::unordered_set<std::string> read;
        for (const auto& r : readings) read.insert(r.key);
        std::erase_if(readings, [&](const Reading& r) { return r.twin_named && read.count(*r.twin_named); });
    }
    // A question whose polynomial or edge list a capability reads is in
    // scope. Model words that name a reading's capability keep the question
    // in scope where that reading placed a value.
    std::optional<std::string> best_dropped;
    if (!a.polynomial && !a.graph) {
        const bool model_named =
            a.facts.model.servers.has_value() || std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
                const core::Procedure* p = a.procedure(r.key);
                return p && !r.inputs.empty() && named_by_model_words(*p, a.facts);
            });
        if (!readings.empty()) {
            const Reading& best = *std::min_element(readings.begin(), readings.end(), reading_before);
            if (best.score >= kClearMatch) best_dropped = best.key;
        }
        // A capability that carries the symbols given values stays in scope.
        std::vector<Reading> carriers;
        for (const auto& r : readings)
            if (const core::Procedure* p = a.procedure(r.key); p && !r.ruled_out && carries_given_symbols(*p, a.facts))
                carriers.push_back(r);
        // A formula's reader the question's words rule out ("x^0.4" of a
        // linear program) is not read back in.
        keep_in_scope(pack, index, tokens, model_named,
                      [&](const core::Procedure& p) {
                          Reading r = a.read(p);
                          if (!r.ruled_out) r.ruled_out = model_fit(p, a.facts, r.target).ruled_out;
                          if (r.ruled_out && std::ranges::find(ruled_out, *r.ruled_out) == ruled_out.end())
                              ruled_out.push_back(*r.ruled_out);
                          return r;
                      },
                      readings);
        for (Reading& r : carriers)
            if (!has_reading(readings, r.key)) readings.push_back(std::move(r));
    }
    if (readings.empty()) stated.notes.insert(stated.notes.end(), ruled_out.begin(), ruled_out.end());
    apply_lifts(a, readings);
    sort_readings(readings);
    prefer_whole_reading(a, readings);
    prefer_narrow_model(a, readings);

    const auto words = question_words(tokens);
    if (const std::string* turn = find_turn_word(words, a.facts.model.said))
        for (auto& r : readings)
            r.doubts.push_back("the word '" + *turn + "' changes the meaning in a way this reader does not read");
    if (const auto said = value_in_words(words))
        for (auto& r : readings)
            r.doubts.push_back("the question says '" + *said + "', a value in words this reader does not work out");
    // The last rule: no reading passes over a number read in part.
    hold_unaccounted_numbers(question, tokens, readings);
    write_trace(readings);

    // The capabilities offered are ranked only for a question left without
    // readings.
    return decide_readings(pack, readings, readings.empty() ? offered_capabilities(pack, index, trimmed, a.candidates, a.facts, a.ruled_readers, best_dropped)
                                                            : std::vector<std::string>{},
                           stated.notes);
}

}  // namespace qz::ask
