// Genotypes written as letter pairs, one pair per gene ("AaBb"), and the
// helpers of the genotype figures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records.h"
#include "figures/context.h"

namespace qz::figures {

struct GenotypeInput {
    std::string name;
    std::string text;                              // trimmed
    std::vector<std::pair<char, char>> genes;      // as written
};

// The text, trimmed of white space, read as a genotype: 2 to 16 ASCII
// letters, an even number, each pair the same letter in either case.
std::optional<GenotypeInput> read_genotype(std::string_view name, std::string_view text);

// The first letter of every gene in lower case ("AaBb" gives "ab").
std::string gene_letters(const GenotypeInput& input);

// The three genotypes of a gene: "AA", the pair as written when mixed (else
// "Aa"), "aa".
std::vector<std::string> genotypes_of_gene(char first, char second);

// Every gene's pair in order, gene i replaced by the given text.
std::string genotype_with_gene(const std::vector<std::pair<char, char>>& genes, size_t i, std::string_view replacement);

// The text inputs of the request that are genotypes, in request order.
std::vector<GenotypeInput> genotype_inputs(const core::NamedInputs& request, const std::vector<FigureInput>& inputs);

}  // namespace qz::figures
