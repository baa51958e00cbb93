// The reader's word classes.
#include "ask/lexicon.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qz::ask {

namespace {

// A word of questions and the model words it stands for.
struct Synonym {
    std::string_view word;
    std::array<std::string_view, 3> model;
};

constexpr Synonym kSynonyms[] = {
    {"avg", {"mean", "average", ""}},
    {"average", {"mean", "expected", ""}},
    {"big", {"quantity", "size", ""}},
    {"blocked", {"blocking", "lost", ""}},
    {"busy", {"utilization", "", ""}},
    {"c_max", {"makespan", "", ""}},
    {"chance", {"probability", "", ""}},
    {"cheapest", {"minimum", "cost", ""}},
    {"cmax", {"makespan", "", ""}},
    {"expected", {"mean", "average", ""}},
    {"finish", {"completion", "makespan", ""}},
    {"flow", {"completion", "", ""}},
    {"fraction", {"probability", "share", ""}},
    {"idle", {"empty", "probability", ""}},
    {"large", {"quantity", "size", "value"}},
    {"late", {"tardy", "lateness", ""}},
    {"likelihood", {"probability", "", ""}},
    {"long", {"time", "length", "duration"}},
    {"loss", {"blocking", "lost", ""}},
    {"lost", {"blocking", "lost", ""}},
    {"many", {"number", "", ""}},
    {"mean", {"average", "expected", ""}},
    {"much", {"quantity", "amount", ""}},
    {"occupancy", {"utilization", "", ""}},
    {"often", {"frequency", "number", ""}},
    {"percentage", {"probability", "fraction", "share"}},
    {"proportion", {"probability", "fraction", "share"}},
    {"rejected", {"blocking", "lost", ""}},
    {"share", {"probability", "fraction", ""}},
    {"size", {"length", "quantity", "lot"}},
    {"turned", {"blocking", "lost", ""}},
};

constexpr std::string_view kAsking[] = {
    "also",   "answer", "anyone", "apply",  "both",   "check",   "could",     "each",   "explain", "figure",
    "get",    "help",   "her",    "him",    "his",    "it",      "its",       "just",   "kindly",  "know",
    "let",    "like",   "me",     "much",   "need",   "now",     "our",       "out",    "perform", "please",
    "quick",  "resulting", "run", "say",    "show",   "solve",   "someone",   "start",  "starting", "state",
    "tell",   "them",   "then",   "there",  "they",   "this",    "those",     "us",     "use",     "want",
    "we",     "whats",  "work",   "would",  "you",    "your"};

constexpr std::string_view kNumberWords[] = {
    "zero",    "one",      "two",      "three",    "four",    "five",      "six",      "seven",
    "eight",   "nine",     "ten",      "eleven",   "twelve",  "thirteen",  "fourteen", "fifteen",
    "sixteen", "seventeen", "eighteen", "nineteen", "twenty", "thirty",    "forty",    "fifty",
    "hundred", "thousand", "dozen",    "both",     "single",  "double",    "half",     "quarter"};

}  // namespace

std::span<const std::string_view> model_words_for(std::string_view w) {
    const auto* end = std::end(kSynonyms);
    const auto* it = std::find_if(std::begin(kSynonyms), end, [&](const Synonym& s) { return s.word == w; });
    if (it == end) return {};
    size_t n = 0;
    while (n < it->model.size() && !it->model[n].empty()) ++n;
    return std::span<const std::string_view>(it->model.data(), n);
}

bool is_asking_word(std::string_view w) {
    return std::find(std::begin(kAsking), std::end(kAsking), w) != std::end(kAsking);
}

bool is_number_word(std::string_view w) {
    return std::find(std::begin(kNumberWords), std::end(kNumberWords), w) != std::end(kNumberWords);
}

}  // namespace qz::ask
