// Answering a capability that is a relation between quantities (v = d/t and
// the like) for whichever quantity is asked: binding the request's inputs to
// the relation's symbols in base units, choosing the quantity to compute,
// solving the relation's forms for it, and telling the ways a relation can
// fail for given inputs apart in plain words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/expr_eval.h"
#include "core/pack.h"
#include "core/records.h"

namespace qz::core {

// Binds the request to the relation and answers it. Input problems give
// "INVALID_INPUT": "'{}' is not an input of {}. It takes: {}.", the unit
// reading messages of the procedure path, "{} is a {}: its unit must be like
// {}, not '{}'.", "target '{}' is not a quantity of {}. It has: {}." and
// "{} is given as an input and asked for as the target.".
SolveResult bind_relation(const Pack& pack, const Relation& relation, std::string_view key,
                          const NamedInputs& inputs, const std::optional<std::string>& target);

// The symbol a request name means: its exact name; "kind/role"; the kind
// name (trimmed, lower-cased, spaces for "_"); a label of the pack; the
// description. Nothing when no single symbol is meant.
std::optional<std::string> resolve_symbol(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                          std::string_view name);

// Symbol name -> the value or default text it was given as.
using GivenTexts = std::unordered_map<std::string, std::string>;

// Chooses the quantity to compute (the target, the only unknown, or the
// relation's lhs), solves for it and writes the answer record.
SolveResult answer_relation(const Relation& relation, const Pack& pack, const Bindings& bindings,
                            const GivenTexts& given_texts, const std::vector<std::string>& bound_names,
                            const std::vector<std::string>& assumptions, const std::optional<std::string>& target);

// The ways solving for one quantity ends.
struct RelationOutcome {
    struct Solved { double x, u; };
    struct InputSign { double value; std::string symbol; };
    struct InputNotFinite { double value; std::string symbol; };  // infinite or NaN in its base unit
    struct SignRejected { std::string symbol; std::vector<double> values; };
    struct NoRealValue { std::string symbol; };
    struct Several { std::string symbol; std::vector<double> values; };
    struct BeyondRange { double m; std::string symbol; };
    struct Unreliable { std::string symbol; };
    struct ImpossibleSign { int s; double m; std::string symbol; };
    std::variant<Solved, InputSign, SignRejected, NoRealValue, Several, BeyondRange, Unreliable, ImpossibleSign,
                 InputNotFinite>
        v;
};

// Solves the relation for `asked` over the bindings, candidate by candidate
// over its forms, polishing and verifying each.
RelationOutcome solve_relation(const Relation& relation, std::string_view asked, const Bindings& bindings);

// How well the bindings (asked quantity included) satisfy the relation: the
// relative residual and its relative error bound; nothing when a term cannot
// be evaluated or is not finite.
struct RelationCheck {
    double residual = 0;
    double bound = 0;
};
std::optional<RelationCheck> relation_check(const Relation& relation, const Bindings& bindings);

// The plain-words sentence for an outcome other than Solved.
std::string relation_failure_text(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                  const RelationOutcome& outcome, const GivenTexts& given_texts);

}  // namespace qz::core
