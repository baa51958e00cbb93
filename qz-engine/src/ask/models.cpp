// The capabilities' model assumptions and the question's words for them.
#include "ask/models.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace qz::ask {

namespace {

// What each capability assumes, facet by facet: the values it admits,
// joined by "|". A capability that declares nothing on a facet has no
// say on it.
struct Declared {
    std::string_view key;
    Facet facet;
    std::string_view admits;
};

constexpr Declared kDeclared[] = {
    // Knapsacks: each item once, or any number of times.
    {"knapsack_01", Facet::items, "once"},
    {"knapsack_unbounded", Facet::items, "repeated"},
    // Queues: the waiting room, the servers and the law of service.
    {"mm1_queue", Facet::waiting, "wait"},
    {"mm1_queue", Facet::servers, "one"},
    {"mm1_queue", Facet::service, "exponential"},
    {"mmc_queue", Facet::waiting, "wait"},
    {"mmc_queue", Facet::servers, "one|many"},
    {"mmc_queue", Facet::service, "exponential"},
    {"mmc_staffing", Facet::waiting, "wait"},
    {"mmc_staffing", Facet::service, "exponential"},
    {"mg1_pollaczek_khinchine", Facet::waiting, "wait"},
    {"mg1_pollaczek_khinchine", Facet::servers, "one"},
    {"mg1_pollaczek_khinchine", Facet::service, "general|constant|exponential"},
    {"mmck_finite_queue", Facet::waiting, "lost|wait"},
    {"mmck_finite_queue", Facet::servers, "one|many"},
    {"mmck_finite_queue", Facet::service, "exponential"},
    {"erlang_b", Facet::waiting, "lost"},
    {"erlang_b", Facet::servers, "one|many"},
    {"erlang_b", Facet::service, "exponential"},
    {"machine_repair_queue", Facet::service, "exponential"},
    // Scheduling: the machines and what the order optimises.
    {"edd_max_lateness", Facet::machines, "one"},
    {"edd_max_lateness", Facet::objective, "max_lateness"},
    {"moore_hodgson_tardy_jobs", Facet::machines, "one"},
    {"moore_hodgson_tardy_jobs", Facet::objective, "late_jobs"},
    {"spt_mean_flow_time", Facet::machines, "one"},
    {"spt_mean_flow_time", Facet::objective, "total_completion"},
    {"wspt_weighted_completion", Facet::machines, "one"},
    {"wspt_weighted_completion", Facet::objective, "weighted_completion"},
    {"parallel_machine_makespan", Facet::machines, "parallel"},
    {"parallel_machine_makespan", Facet::objective, "makespan"},
    {"johnson_two_machine", Facet::machines, "series"},
    {"johnson_two_machine", Facet::objective, "makespan"},
    // Graphs: only the tour comes back where it started.
    {"traveling_salesman", Facet::route, "closed"},
    {"shortest_path", Facet::route, "none"},
    {"bellman_ford_shortest_path", Facet::route, "none"},
    {"all_pairs_shortest_paths", Facet::route, "none"},
    {"max_flow", Facet::route, "none"},
    {"minimum_spanning_tree", Facet::route, "none"},
    {"bipartite_matching", Facet::route, "none"},
    {"max_weight_matching", Facet::route, "none"},
    {"graph_coloring", Facet::route, "none"},
    {"minimum_vertex_cover", Facet::route, "none"},
    {"critical_path_method", Facet::route, "none"},
    {"pert_project", Facet::route, "none"},
    // One of each kind to one of the other.
    {"assignment_min_cost", Facet::pairing, "one_to_one"},
    {"assignment_max_profit", Facet::pairing, "one_to_one"},
    {"bipartite_matching", Facet::pairing, "one_to_one"},
    {"max_weight_matching", Facet::pairing, "one_to_one"},
    // Games: a table of payoffs between players, to the row player alone
    // or to both.
    {"zero_sum_game", Facet::table, "game"},
    {"zero_sum_game", Facet::payoffs, "row"},
    {"zero_sum_2x2", Facet::table, "game"},
    {"zero_sum_2x2", Facet::payoffs, "row"},
    {"mixed_nash_2x2", Facet::table, "game"},
    {"mixed_nash_2x2", Facet::payoffs, "row|column"},
    {"pure_nash_equilibria", Facet::table, "game"},
    {"pure_nash_equilibria", Facet::payoffs, "row|column"},
    // Functions: of how many variables, under which constraint.
    {"quadratic_optimum", Facet::variables, "one"},
    {"quadratic_optimum", Facet::constraint, "none"},
    {"polynomial_extrema_interval", Facet::variables, "one"},
    {"critical_point_two_variables", Facet::variables, "two"},
    {"critical_point_two_variables", Facet::constraint, "none"},
    {"unconstrained_quadratic_min", Facet::constraint, "none"},
    {"steepest_descent_step", Facet::constraint, "none"},
    {"equality_constrained_qp", Facet::constraint, "equality"},
};

constexpr ValueWords kValueWords[] = {
    {Facet::items, "once", "takes each item at most once", "takes each item at most once"},
    {Facet::items, "repeated", "lets an item be taken more than once", "lets an item be taken any number of times"},
    {Facet::waiting, "lost", "says arrivals are lost when the system is full", "has no waiting room"},
    {Facet::waiting, "wait", "speaks of arrivals that wait", "lets every arrival wait", Naming::none},
    {Facet::servers, "one", "speaks of one server", "has one server", Naming::none},
    {Facet::servers, "many", "speaks of several servers", "counts its servers"},
    {Facet::service, "exponential", "says the service time is exponential", "takes exponential service times", Naming::none},
    {Facet::service, "constant", "says the service time is constant", "takes constant service times"},
    {Facet::service, "general", "gives the spread of the service time", "takes service times of any spread"},
    {Facet::machines, "one", "speaks of one machine", "schedules one machine"},
    {Facet::machines, "parallel", "shares the jobs among machines side by side", "shares the jobs among them"},
    {Facet::machines, "series", "passes each job through the machines in turn", "passes each job through two machines in turn"},
    {Facet::route, "closed", "asks for a round trip", "gives a closed route"},
    {Facet::route, "none", "asks for no round trip", "gives no closed route", Naming::none},
    {Facet::payoffs, "row", "gives payoffs to the row player", "takes payoffs to the row player", Naming::none},
    {Facet::payoffs, "column", "gives payoffs to the column player", "takes payoffs to the column player", Naming::none},
    {Facet::pairing, "one_to_one", "pairs each of one kind with one of the other", "pairs one to one"},
    {Facet::variables, "one", "speaks of a function of one variable", "takes a function of one variable",
     Naming::stands_in},
    {Facet::variables, "two", "speaks of a function of two variables", "takes a function of two variables",
     Naming::stands_in},
    {Facet::constraint, "none", "states no constraint", "takes no constraint", Naming::none},
    {Facet::constraint, "equality", "states an equality constraint", "takes equality constraints", Naming::stands_in},
    {Facet::table, "game", "speaks of a game between players", "takes a game between players", Naming::none},
    {Facet::table, "decision", "speaks of a decision table over states of nature (a criterion such as regret or "
                               "Hurwicz)", "reads no decision table", Naming::names, true},
    {Facet::objective, "late_jobs", "asks for the fewest late jobs", "minimises the number of late jobs"},
    {Facet::objective, "max_lateness", "asks about the maximum lateness", "minimises the maximum lateness"},
    {Facet::objective, "total_completion", "asks about the total or mean completion time",
     "minimises the total completion time"},
    {Facet::objective, "weighted_completion", "asks about the weighted completion time",
     "minimises the total weighted completion time"},
    {Facet::objective, "makespan", "asks about the makespan", "minimises the makespan"},
};

// The words that say a value. A phrase is words separated by spaces; a
// word may list spellings joined by "|" and end in "*" for any ending
// ("minimi*": minimise, minimized ...); "~" passes over up to four words;
// "&" joins phrases that must all be said in one sentence, in any order.
// Phrases are tried in table order and a word one phrase takes is taken by
// no later one, so the more particular phrases come first; a phrase with no
// value ("how many times") only takes its words. A negation earlier in the
// sentence ("cannot be repeated", "no item more than once") gives the
// phrase's `negated` value instead, when it has one.
struct Phrase {
    Facet facet;
    std::string_view value;
    std::string_view words;
    std::string_view negated = {};
};

constexpr Phrase kPhrases[] = {
    // How often an item may be taken.
    {Facet::items, "", "how many times|copies"},
    {Facet::items, "once", "at most once"},
    {Facet::items, "once", "only once"},
    {Facet::items, "once", "once at most"},
    {Facet::items, "once", "used|taken|chosen|packed|included|loaded|selected|picked once"},
    {Facet::items, "once", "one|single of|copy each"},
    {Facet::items, "once", "only one|single ~ each|every|per"},
    {Facet::items, "repeated", "more than once", "once"},
    {Facet::items, "repeated", "repeated|reused|repeatedly|reusable", "once"},
    {Facet::items, "repeated", "many|multiple|several|numerous times", "once"},
    {Facet::items, "repeated", "any number of"},
    {Facet::items, "repeated", "as many|much|often ~ as ~ like|likes|want|wants|wish|wishes|need|needs|needed|"
                               "please|pleases|choose|chooses|desired|required"},
    {Facet::items, "repeated", "as often as"},
    {Facet::items, "repeated", "unlimited|unbounded"},
    {Facet::items, "repeated", "multiple|many|several cop*"},
    {Facet::items, "repeated", "no limit"},
    // Jobs that pass the machines in turn.
    {Facet::machines, "series", "flow|flow-shop shop*"},
    {Facet::machines, "series", "flow-shop*"},
    {Facet::machines, "series", "then on ~ machine*"},
    {Facet::machines, "series", "followed by ~ machine*"},
    {Facet::machines, "series", "in sequence|series machine*"},
    // Jobs that pass one operation and then another ("six jobs go through
    // cutting and then polishing", "each order is picked and then packed").
    {Facet::machines, "series", "job|jobs|order|orders|part|parts|item|items|product|products|batch|batches & and "
                                "then"},
    {Facet::machines, "series", "first & then & machine*"},
    // One of each kind given to one of the other: "one-to-one", "each
    // technician exactly one job", "one volunteer per shift and one shift
    // per volunteer", "3 machines to 3 jobs, one each".
    {Facet::pairing, "one_to_one", "one-to-one"},
    {Facet::pairing, "one_to_one", "each ~ exactly one"},
    {Facet::pairing, "one_to_one", "one ~ per ~ one ~ per"},
    {Facet::pairing, "one_to_one", "one each|apiece"},
    // A route that comes back where it started: "round trip", "comes back",
    // "returns home", "the shortest tour", "a tour through".
    {Facet::route, "closed", "round-trip"},
    {Facet::route, "closed", "round trip|trips"},
    {Facet::route, "closed", "come|comes|coming|came|go|goes|get|gets back|home"},
    {Facet::route, "closed", "return|returns|returning to|home"},
    {Facet::route, "closed", "a|the|one|shortest|cheapest|best|optimal|fastest|quickest tour|tours"},
    {Facet::route, "closed", "tour|tours that|of|through|visiting|which"},
    // A table of payoffs over states of nature, judged by a criterion of
    // decision under uncertainty.
    {Facet::table, "decision", "regret|regrets|hurwicz|maximax|savage"},
    {Facet::table, "decision", "coefficient|index of optimism|realism"},
    {Facet::table, "decision", "criterion|criteria|principle|rule of optimism|realism"},
    {Facet::table, "decision", "laplace|wald criterion|rule|principle"},
    {Facet::table, "decision", "state|states of nature"},
    {Facet::table, "decision", "expected monetary value"},
    // What a sequence of jobs optimises. The weighted sum goes before the
    // plain one; the plain one is an objective only with a goal or an order
    // asked ("the mean completion time" of a project is its duration), and
    // late jobs are counted only with a goal of fewness.
    {Facet::objective, "weighted_completion", "weight|weights|weighted ~ completion|flow|finishing"},
    {Facet::objective, "total_completion", "total|sum|mean|average ~ completion|flow|finishing time|times & "
                                           "minimi*|min|minimum|least|smallest|lowest|shortest|reduce|reduces|order"},
    {Facet::objective, "max_lateness", "maximum|max|largest|worst|biggest|greatest|highest|peak|maximal "
                                       "lateness|tardiness"},
    {Facet::objective, "late_jobs", "few|fewer|fewest & late|tardy|overdue"},
    {Facet::objective, "late_jobs", "minimum|min|smallest|least|lowest|fewest number|count of ~ late|tardy|overdue"},
    {Facet::objective, "late_jobs", "minimi*|reduce|reduces ~ number|count of ~ late|tardy|overdue"},
    {Facet::objective, "late_jobs", "number|count of ~ late|tardy|overdue ~ minimi*|small|smallest|low|lowest|"
                                    "possible"},
    {Facet::objective, "makespan", "makespan|make-span"},
    // Of how many variables a function is said to be.
    {Facet::variables, "one", "one|single variable"},
    {Facet::variables, "one", "single-variable|one-variable|univariate"},
    {Facet::variables, "two", "two variables"},
    {Facet::variables, "two", "two-variable|bivariate"},
};

std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == by) {
            if (i > start) out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}


constexpr size_t kGap = 4;

// The words of one sentence, each with whether a phrase took it.
struct SentenceWords {
    std::vector<std::string> words;
    std::vector<bool> taken;
};

// One word of a phrase as matched: "~" (a gap), or its spellings, each
// with whether it is a stem ("minimi*").
struct PhraseWord {
    bool gap = false;
    std::vector<std::pair<std::string_view, bool>> spellings;
    bool fits(std::string_view word) const {
        for (const auto& [s, stem] : spellings)
            if (stem ? word.starts_with(s) : word == s) return true;
        return false;
    }
};

// The phrases cut into their parts ("&") and words once, in table order.
const std::vector<std::vector<std::vector<PhraseWord>>>& compiled_phrases() {
    static const std::vector<std::vector<std::vector<PhraseWord>>> compiled = [] {
        std::vector<std::vector<std::vector<PhraseWord>>> out;
        for (const Phrase& phrase : kPhrases) {
            std::vector<std::vector<PhraseWord>> parts;
            for (std::string_view part : split(phrase.words, '&')) {
                std::vector<PhraseWord> words;
                for (std::string_view w : split(part, ' ')) {
                    PhraseWord pw;
                    pw.gap = w == "~";
                    if (!pw.gap)
                        for (std::string_view sp : split(w, '|'))
                            pw.spellings.emplace_back(sp.ends_with('*') ? sp.substr(0, sp.size() - 1) : sp, sp.ends_with('*'));
                    words.push_back(std::move(pw));
                }
                parts.push_back(std::move(words));
            }
            out.push_back(std::move(parts));
        }
        return out;
    }();
    return compiled;
}

// The first place a phrase of single words matches from `from`: the
// indexes of its words, or nothing.
std::optional<std::vector<size_t>> match_run(const SentenceWords& s, const std::vector<PhraseWord>& parts) {
    for (size_t start = 0; start < s.words.size(); ++start) {
        std::vector<size_t> at;
        size_t i = start;
        bool ok = true;
        for (size_t p = 0; p < parts.size() && ok; ++p) {
            if (parts[p].gap) continue;
            const bool gap = p > 0 && parts[p - 1].gap;
            size_t last = gap ? std::min(s.words.size(), i + kGap + 1) : std::min(s.words.size(), i + 1);
            if (p == 0) last = i + 1;
            ok = false;
            for (size_t k = i; k < last; ++k)
                if (!s.taken[k] && parts[p].fits(s.words[k])) {
                    at.push_back(k);
                    i = k + 1;
                    ok = true;
                    break;
                }
        }
        if (ok) return at;
    }
    return std::nullopt;
}

bool is_negation(std::string_view w) {
    return w == "not" || w == "cannot" || w == "can't" || w == "never" || w == "no" || w == "nor" ||
           w.ends_with("n't");
}

std::vector<SentenceWords> sentences_of(const Tokens& tokens) {
    std::vector<SentenceWords> out(1);
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!" || t.text == ";")) {
            if (!out.back().words.empty()) out.emplace_back();
            continue;
        }
        if (t.kind != TokenKind::Word) continue;
        out.back().words.push_back(t.lower);
        out.back().taken.push_back(false);
    }
    return out;
}

bool is_variable(const Token& t) {
    if (t.kind != TokenKind::Word || t.lower.empty() || t.lower.size() > 2) return false;
    if (t.lower[0] < 'a' || t.lower[0] > 'z') return false;
    return t.lower.size() == 1 || (t.lower[1] >= '0' && t.lower[1] <= '9');
}

bool is_symbol(const Tokens& tokens, size_t i, std::string_view text) {
    return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

// An equation between two or more variables and a number ("x + y = 8",
// "2x - 3y = 0", "x1 + x2 + x3 = 1"): the sum is read back from the "=".
bool writes_equality_constraint(const Tokens& tokens) {
    for (size_t e = 1; e + 1 < tokens.size(); ++e) {
        if (!is_symbol(tokens, e, "=")) continue;
        size_t r = e + 1;
        if (is_symbol(tokens, r, "-")) ++r;
        if (r >= tokens.size() || tokens[r].kind != TokenKind::Number) continue;
        std::vector<std::string> variables;
        size_t i = e;
        while (i > 0 && is_variable(tokens[i - 1])) {
            variables.push_back(tokens[i - 1].lower);
            i -= 1;
            if (i > 0 && tokens[i - 1].kind == TokenKind::Number) --i;
            if (i > 0 && (is_symbol(tokens, i - 1, "+") || is_symbol(tokens, i - 1, "-"))) {
                --i;
                continue;
            }
            break;
        }
        // A definition ("y = x + 2", "f(x) = ...") has one name on its left.
        if (i > 0 && (is_symbol(tokens, i - 1, "=") || is_symbol(tokens, i - 1, ")"))) continue;
        std::sort(variables.begin(), variables.end());
        if (std::unique(variables.begin(), variables.end()) - variables.begin() >= 2) return true;
    }
    return false;
}

// The number of variables a function written with its arguments takes:
// "h(t) =", "f(x, y) =", "C(q) =". The text is read as written: a head of
// one to three letters, "(", single letters between commas, ")" and "=".
std::optional<size_t> function_arguments(const Tokens& tokens) {
    std::string text;
    for (const Token& t : tokens) {
        if (t.after_space && !text.empty()) text.push_back(' ');
        text += t.lower;
    }
    auto letter = [&](size_t i) { return i < text.size() && text[i] >= 'a' && text[i] <= 'z'; };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!letter(i) || (i > 0 && (letter(i - 1) || (text[i - 1] >= '0' && text[i - 1] <= '9')))) continue;
        size_t j = i;
        while (letter(j)) ++j;
        if (j - i > 3 || j >= text.size() || text[j] != '(') continue;
        size_t count = 0;
        size_t k = j + 1;
        bool ok = true;
        for (;;) {
            while (k < text.size() && text[k] == ' ') ++k;
            if (!letter(k) || letter(k + 1)) {
                ok = false;
                break;
            }
            ++count;
            ++k;
            while (k < text.size() && text[k] == ' ') ++k;
            if (k < text.size() && text[k] == ',') {
                ++k;
                continue;
            }
            break;
        }
        if (!ok || k >= text.size() || text[k] != ')') continue;
        ++k;
        while (k < text.size() && text[k] == ' ') ++k;
        if (k < text.size() && text[k] == '=' && !(k + 1 < text.size() && text[k + 1] == '=')) return count;
    }
    return std::nullopt;
}

}  // namespace

const ValueWords* value_words(Facet facet, std::string_view value) {
    for (const auto& v : kValueWords)
        if (v.facet == facet && v.value == value) return &v;
    return nullptr;
}

std::optional<std::vector<std::string_view>> admitted_values(std::string_view key, Facet facet) {
    // The declarations by capability, their values cut once.
    using Admits = std::vector<std::pair<Facet, std::vector<std::string_view>>>;
    static const std::unordered_map<std::string_view, Admits> by_key = [] {
        std::unordered_map<std::string_view, Admits> out;
        for (const auto& d : kDeclared) out[d.key].emplace_back(d.facet, split(d.admits, '|'));
        return out;
    }();
    const auto it = by_key.find(key);
    if (it == by_key.end()) return std::nullopt;
    for (const auto& [f, values] : it->second)
        if (f == facet) return values;
    return std::nullopt;
}

std::vector<SaidValue> read_model_values(const Tokens& tokens, const std::optional<WrittenPolynomial>& polynomial) {
    std::vector<SaidValue> out;
    auto add = [&](Facet facet, std::string_view value) {
        const ValueWords* v = value_words(facet, value);
        SaidValue said{facet, std::string(value), v ? std::string(v->said) : std::string(), true};
        if (std::find(out.begin(), out.end(), said) == out.end()) out.push_back(std::move(said));
    };
    const auto& compiled = compiled_phrases();
    for (SentenceWords& s : sentences_of(tokens)) {
        // A part can match only where its first word is said.
        auto first_said = [&](const std::vector<PhraseWord>& part) {
            for (const PhraseWord& w : part) {
                if (w.gap) continue;
                for (const std::string& word : s.words)
                    if (w.fits(word)) return true;
                return false;
            }
            return true;
        };
        for (size_t ph = 0; ph < std::size(kPhrases); ++ph) {
            const Phrase& phrase = kPhrases[ph];
            if (!std::all_of(compiled[ph].begin(), compiled[ph].end(), first_said)) continue;
            // Each part of the phrase, matched in turn; all of them or none
            // take their words.
            std::vector<size_t> taken;
            bool all = true;
            for (const auto& parts : compiled[ph]) {
                auto at = match_run(s, parts);
                if (!at) {
                    all = false;
                    break;
                }
                taken.insert(taken.end(), at->begin(), at->end());
            }
            if (!all || taken.empty()) continue;
            const size_t first = *std::min_element(taken.begin(), taken.end());
            for (size_t k : taken) s.taken[k] = true;
            bool negated = false;
            for (size_t k = 0; k < first; ++k) negated = negated || is_negation(s.words[k]);
            const std::string_view value = negated && !phrase.negated.empty() ? phrase.negated : phrase.value;
            if (!value.empty()) add(phrase.facet, value);
        }
    }
    if (auto n = function_arguments(tokens); n && (*n == 1 || *n == 2)) add(Facet::variables, *n == 1 ? "one" : "two");
    else if (polynomial && (polynomial->variables == 1 || polynomial->variables == 2) && !polynomial->name.empty())
        add(Facet::variables, polynomial->variables == 1 ? "one" : "two");
    if (writes_equality_constraint(tokens)) add(Facet::constraint, "equality");
    return out;
}

bool is_model_phrase_word(std::string_view word) {
    static const std::unordered_set<std::string_view> words = [] {
        std::unordered_set<std::string_view> out;
        for (const auto& parts : compiled_phrases())
            for (const auto& part : parts)
                for (const PhraseWord& w : part)
                    for (const auto& [spelling, stem] : w.spellings)
                        if (!stem) out.insert(spelling);
        return out;
    }();
    return words.count(word) > 0;
}

}  // namespace qz::ask
