// The reader's word classes.
#include "ask/lexicon.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace qz::ask {

namespace {

// A word of questions and the model words it stands for.
struct Synonym {
    std::string_view word;
    std::array<std::string_view, 3> model;
};

constexpr Synonym kSynonyms[] = {
    {"arc", {"edge", "", ""}},
    {"avg", {"mean", "average", ""}},
    {"average", {"mean", "expected", ""}},
    {"big", {"quantity", "size", ""}},
    {"backordered", {"backorder", "shortage", ""}},
    {"blocked", {"blocking", "lost", ""}},
    {"board", {"bin", "", ""}},
    {"bottleneck", {"cut", "", ""}},
    {"box", {"bin", "", ""}},
    {"busy", {"utilization", "", ""}},
    {"carrying", {"holding", "", ""}},
    {"changeover", {"setup", "", ""}},
    {"c_max", {"makespan", "", ""}},
    {"chance", {"probability", "", ""}},
    {"cheapest", {"minimum", "cost", ""}},
    {"cmax", {"makespan", "", ""}},
    {"connect", {"spanning", "tree", ""}},
    {"container", {"bin", "", ""}},
    {"crate", {"bin", "", ""}},
    {"expected", {"mean", "average", ""}},
    {"factor", {"z", "", ""}},
    {"fastest", {"shortest", "minimum", ""}},
    {"finish", {"completion", "makespan", ""}},
    {"flow", {"completion", "", ""}},
    {"fraction", {"probability", "share", ""}},
    {"graph", {"edge", "node", "vertex"}},
    {"idle", {"empty", "probability", ""}},
    {"iteration", {"step", "", ""}},
    {"large", {"quantity", "size", "value"}},
    {"journey", {"path", "route", ""}},
    {"late", {"tardy", "lateness", ""}},
    {"leftover", {"salvage", "unsold", ""}},
    {"length", {"number", "", ""}},
    {"likelihood", {"probability", "", ""}},
    {"likely", {"probability", "", ""}},
    {"long", {"time", "length", "duration"}},
    {"loss", {"blocking", "lost", ""}},
    {"lost", {"blocking", "lost", ""}},
    {"many", {"number", "", ""}},
    {"maximum", {"optimal", "optimum", ""}},
    {"mean", {"average", "expected", ""}},
    {"minimum", {"optimal", "optimum", ""}},
    {"much", {"quantity", "amount", ""}},
    {"network", {"edge", "arc", "node"}},
    {"occupancy", {"utilization", "", ""}},
    {"odd", {"probability", "", ""}},  // "the odds", normalised
    {"often", {"frequency", "number", ""}},
    {"percentage", {"probability", "fraction", "share"}},
    {"program", {"plan", "schedule", ""}},
    {"proportion", {"probability", "fraction", "share"}},
    {"queue", {"waiting", "wait", ""}},
    {"quickest", {"shortest", "minimum", ""}},
    {"rejected", {"blocking", "lost", ""}},
    {"route", {"path", "", ""}},
    {"roll", {"bin", "", ""}},
    {"retail", {"selling", "price", ""}},
    {"share", {"probability", "fraction", ""}},
    {"stationary", {"critical", "optimum", ""}},
    {"stick", {"bin", "", ""}},
    {"stock", {"order", "inventory", ""}},
    {"stockout", {"shortage", "backorder", ""}},
    {"storage", {"holding", "", ""}},
    {"storing", {"holding", "", ""}},
    {"size", {"length", "quantity", "lot"}},
    {"sum", {"total", "", ""}},
    {"table", {"matrix", "", ""}},
    {"throughput", {"flow", "", ""}},
    {"turned", {"blocking", "lost", ""}},
    {"turning", {"optimum", "critical", ""}},
    {"vertex", {"optimum", "optimal", ""}},
    {"wait", {"waiting", "queue", ""}},
    // Greek letters that name a result in the usual notation.
    {"\u03c7", {"chromatic", "number", ""}},
};

constexpr std::string_view kAsking[] = {
    "also",   "answer", "anyone", "apply",  "both",   "check",   "could",     "each",   "explain", "figure",
    "get",    "help",   "her",    "him",    "his",    "how",     "it",        "its",    "just",    "kindly",
    "know",   "many",   "plan",
    "let",    "like",   "me",     "much",   "need",   "now",     "our",       "out",    "perform", "please",
    "quick",  "resulting", "run", "say",    "show",   "solve",   "someone",   "start",  "starting", "state",
    "tell",   "them",   "then",   "there",  "they",   "this",    "those",     "us",     "use",     "want",
    "we",     "whats",  "work",   "would",  "you",    "your"};

constexpr std::string_view kNumberWords[] = {
    "zero",    "one",      "two",      "three",    "four",    "five",      "six",      "seven",
    "eight",   "nine",     "ten",      "eleven",   "twelve",  "thirteen",  "fourteen", "fifteen",
    "sixteen", "seventeen", "eighteen", "nineteen", "twenty", "thirty",    "forty",    "fifty",
    "hundred", "thousand", "dozen",    "both",     "single",  "double",    "half",     "quarter"};

// Notions outside the model, each as its normalised words (plurals
// dropped and hyphenated words split, as the question's words are).
constexpr std::string_view kOutside[] = {
    // money over time
    "present value", "net present value", "npv", "internal rate of return", "irr", "payback period",
    "pay for itself", "depreciation", "amortization", "mortgage",
    "compound interest", "simple interest", "annuity", "loan",
    // statistics and forecasting
    "histogram", "sturge", "regression", "least square", "trend line", "line of best fit",
    "exponential smoothing", "moving average", "correlation", "hypothesis", "significance level",
    "significant difference", "p value", "t test", "chi square", "confidence interval", "kruskal",
    "anova", "expected monetary value", "emv", "probability that exactly", "binomial", "little law",
    // algebra, calculus and physics
    "eigenvalue", "eigenvector", "determinant", "area under", "integral", "integrate", "derivative of",
    "antiderivative", "differentiate", "root of", "factorise", "factorize", "resistor", "resistance", "ohm", "voltage", "velocity",
    "acceleration", "projectile", "friction", "momentum", "elasticity",
    // graph properties no capability computes
    "euler", "eulerian", "planar", "isomorphic", "isomorphism", "degree sequence",
    // routes that cover every edge rather than visit every node
    "postman", "route inspection", "street at least once", "road at least once", "edge at least once",
    "arc at least once",
    // programming and systems
    "in python", "in java", "in javascript", "heapq", "time complexity", "big o", "cron", "protocol", "ethernet",
    "programming language", "language", "source code", "concurrent connection"};

constexpr std::string_view kStatistics[] = {"mean", "average", "median", "mode", "variance", "deviation"};

// Words of time and their units.
struct Named {
    std::string_view word;
    std::string_view unit;
};

constexpr std::array<Named, 16> kTimeWords = {{
    {"second", "second"}, {"seconds", "second"}, {"minute", "minute"}, {"minutes", "minute"},
    {"hour", "hour"},     {"hours", "hour"},     {"day", "day"},       {"days", "day"},
    {"week", "week"},     {"weeks", "week"},     {"month", "month"},   {"months", "month"},
    {"quarter", "quarter"}, {"quarters", "quarter"}, {"year", "year"}, {"years", "year"},
}};

constexpr std::array<Named, 11> kShortTimeWords = {{
    {"sec", "second"}, {"secs", "second"}, {"min", "minute"}, {"mins", "minute"}, {"hr", "hour"},
    {"hrs", "hour"},   {"h", "hour"},      {"wk", "week"},    {"wks", "week"},    {"yr", "year"},
    {"yrs", "year"},
}};

constexpr std::array<Named, 8> kTimeAdjectives = {{
    {"hourly", "hour"}, {"daily", "day"}, {"weekly", "week"}, {"monthly", "month"},
    {"quarterly", "quarter"}, {"yearly", "year"}, {"annual", "year"}, {"annually", "year"},
}};

template <size_t N>
std::optional<std::string_view> look_up(const std::array<Named, N>& list, std::string_view w) {
    for (const auto& n : list)
        if (n.word == w) return n.unit;
    return std::nullopt;
}


}  // namespace

namespace {

// Whether a lower-case word, or its singular without a final "s", is one
// of `list`.
template <size_t N>
bool listed_word(const std::string_view (&list)[N], std::string_view lower) {
    std::string_view singular = lower;
    if (singular.size() > 2 && singular.back() == 's') singular.remove_suffix(1);
    for (std::string_view m : list)
        if (m == lower || m == singular) return true;
    return false;
}

}  // namespace

bool is_measure_word(std::string_view lower) {
    static constexpr std::string_view kMeasures[] = {
        "foot", "feet", "inch", "inche", "metre", "meter", "centimetre", "centimeter", "millimetre", "millimeter",
        "kilometre", "kilometer", "mile", "yard", "acre", "hectare", "square", "cubic", "gallon", "litre", "liter",
        "millilitre", "milliliter", "ounce", "pound", "lb", "ton", "tonne", "gram", "kilogram", "kilo", "byte",
        "kilobyte", "megabyte", "gigabyte", "terabyte", "kb", "mb", "gb", "tb", "watt", "kilowatt", "volt", "amp",
        "degree", "mph", "knot", "dollar", "euro", "cent", "penny", "yen", "rupee", "franc", "buck"};
    return listed_word(kMeasures, lower);
}

bool is_calendar_word(std::string_view lower) {
    static constexpr std::string_view kCalendar[] = {
        "january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
        "november", "december", "jan", "feb", "mar", "apr", "jun", "jul", "aug", "sep", "sept", "oct", "nov",
        "dec", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "mon", "tue",
        "tues", "wed", "thu", "thur", "thurs", "fri", "sat", "sun"};
    return std::find(std::begin(kCalendar), std::end(kCalendar), lower) != std::end(kCalendar);
}

bool is_item_noun(std::string_view lower) {
    static constexpr std::string_view kItems[] = {
        "route", "part", "product", "item", "option", "plant", "site", "project", "class", "type", "model",
        "alternative", "strategy", "candidate", "activity", "task", "factory", "store", "warehouse", "depot",
        "supplier", "recipe", "crate", "station", "region", "variant", "version", "category", "scenario", "fund",
        "asset", "stock", "policy", "program", "programme", "plan", "design", "machine", "job", "line", "shop",
        "centre", "center", "quarry", "mine", "farm", "city", "town", "node", "zone", "product", "brand"};
    return listed_word(kItems, lower);
}

bool is_money_word(std::string_view lower) {
    static constexpr std::string_view kMoney[] = {"dollar", "euro", "cent", "penny", "pence", "yen", "rupee",
                                                  "franc", "buck", "pound", "usd", "eur", "gbp"};
    return listed_word(kMoney, lower);
}

std::optional<std::string_view> time_unit_word(std::string_view lower, bool short_forms) {
    if (auto u = look_up(kTimeWords, lower)) return u;
    if (short_forms) return look_up(kShortTimeWords, lower);
    return std::nullopt;
}

std::optional<std::string_view> time_adjective(std::string_view lower) { return look_up(kTimeAdjectives, lower); }

std::string word_stem(std::string_view word) {
    std::string w(word);
    auto cut = [&w](std::string_view tail) {
        if (w.size() < tail.size() + 4 || w.compare(w.size() - tail.size(), tail.size(), tail) != 0) return false;
        w.resize(w.size() - tail.size());
        return true;
    };
    for (std::string_view tail : {"ing", "ed", "es", "e"})
        if (cut(tail)) break;
    if (!cut("enc")) cut("anc");
    return w;
}

std::string_view outside_notion(std::span<const std::string> words) {
    // The stems of each notion's words, split at spaces, made once.
    static const std::vector<std::vector<std::string>> kOutsideStems = [] {
        std::vector<std::vector<std::string>> all;
        for (std::string_view notion : kOutside) {
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t j = 0; j <= notion.size(); ++j)
                if (j == notion.size() || notion[j] == ' ') {
                    parts.push_back(word_stem(notion.substr(start, j - start)));
                    start = j + 1;
                }
            all.push_back(std::move(parts));
        }
        return all;
    }();
    std::vector<std::string> stems;
    for (const auto& w : words) stems.push_back(word_stem(w));
    for (size_t n = 0; n < kOutsideStems.size(); ++n) {
        const auto& parts = kOutsideStems[n];
        for (size_t i = 0; i + parts.size() <= stems.size(); ++i)
            if (std::equal(parts.begin(), parts.end(), stems.begin() + static_cast<std::ptrdiff_t>(i))) return kOutside[n];
    }
    return {};
}

bool is_statistic_word(std::string_view w) {
    return std::find(std::begin(kStatistics), std::end(kStatistics), w) != std::end(kStatistics);
}

std::span<const std::string_view> model_words_for(std::string_view w) {
    const auto* end = std::end(kSynonyms);
    const auto* it = std::find_if(std::begin(kSynonyms), end, [&](const Synonym& s) { return s.word == w; });
    if (it == end) return {};
    size_t n = 0;
    while (n < it->model.size() && !it->model[n].empty()) ++n;
    return std::span<const std::string_view>(it->model.data(), n);
}

std::span<const std::string_view> context_words_for(std::string_view w) {
    static constexpr std::string_view kAskedOnly[] = {"long", "large", "big", "many", "much", "often", "finish", "likely", "odd"};
    if (std::find(std::begin(kAskedOnly), std::end(kAskedOnly), w) != std::end(kAskedOnly)) return {};
    return model_words_for(w);
}

bool is_asking_word(std::string_view w) {
    return std::find(std::begin(kAsking), std::end(kAsking), w) != std::end(kAsking);
}

bool is_number_word(std::string_view w) {
    return std::find(std::begin(kNumberWords), std::end(kNumberWords), w) != std::end(kNumberWords);
}

}  // namespace qz::ask
