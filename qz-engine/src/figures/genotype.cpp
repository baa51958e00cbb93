// Genotype figures; see genotype.h.
#include "figures/genotype.h"

#include <unicode/uchar.h>

#include "figures/chars.h"

namespace qz::figures {

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trim_white(std::string_view s) {
    size_t len = 0;
    size_t start = 0;
    while (start < s.size() && u_isUWhiteSpace(static_cast<UChar32>(chars::decode(s, start, len)))) start += len;
    size_t end = start;
    for (size_t i = start; i < s.size(); i += len) {
        const bool white = u_isUWhiteSpace(static_cast<UChar32>(chars::decode(s, i, len)));
        if (!white) end = i + len;
    }
    return s.substr(start, end - start);
}

}  // namespace

std::optional<GenotypeInput> read_genotype(std::string_view name, std::string_view text) {
    const std::string_view t = trim_white(text);
    if (t.size() < 2 || t.size() > 16 || t.size() % 2 != 0) return std::nullopt;
    GenotypeInput g{std::string(name), std::string(t), {}};
    for (size_t i = 0; i < t.size(); i += 2) {
        if (!is_letter(t[i]) || !is_letter(t[i + 1]) || lower(t[i]) != lower(t[i + 1])) return std::nullopt;
        g.genes.emplace_back(t[i], t[i + 1]);
    }
    return g;
}

std::string gene_letters(const GenotypeInput& input) {
    std::string out;
    for (const auto& [a, b] : input.genes) out += lower(a);
    return out;
}

std::vector<std::string> genotypes_of_gene(char first, char second) {
    const char U = upper(first);
    const char L = lower(first);
    std::string mixed = first != second ? std::string{first, second} : std::string{U, L};
    return {std::string{U, U}, std::move(mixed), std::string{L, L}};
}

std::string genotype_with_gene(const std::vector<std::pair<char, char>>& genes, size_t i, std::string_view replacement) {
    std::string out;
    for (size_t k = 0; k < genes.size(); ++k) {
        if (k == i) {
            out += replacement;
        } else {
            out += genes[k].first;
            out += genes[k].second;
        }
    }
    return out;
}

}  // namespace qz::figures
