// A small distribution document for the reader's binding and asking tests,
// with a native hook that answers every capability with its inputs' count.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ask/index.h"
#include "ask/tokens.h"
#include "core/pack.h"
#include "json/json.h"

namespace {

// Capabilities: eoq (D, S, H; outputs Q primary, TC), sales (demand, price),
// growth (rate, pct in percent), servers (n integer, x pure number), series
// (values vector), pairs (w optional vector, m required matrix), two
// look-alikes with one input each (economic order / production quantity), a
// square root of a number, two vector inputs told apart by their words, a costing method with a choice and an optional
// input, a project with optional precedences. Forms: a keyed eoq form with
// checks and a keyless form of one of its questions, and pairs of keyed forms
// of one question for two capabilities and for one capability with other
// values.
inline const char* kFixtureDocument = R"doc({
 "model": "ask-fixture", "version": "1",
 "kinds": {"number": {"dim": ["0"], "unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"}},
 "relations": [],
 "procedures": [
  {"key": "eoq", "name": "Economic order quantity", "topic": "inventory", "native": true, "primary": "Q",
   "keywords": ["inventory", "lot size", "EOQ"], "method": "Q = sqrt(2 D S / H)",
   "inputs": [{"symbol": "D", "kind": "number", "meaning": "annual demand"},
              {"symbol": "S", "kind": "number", "meaning": "ordering cost per order"},
              {"symbol": "H", "kind": "number", "meaning": "holding cost per unit per year"}],
   "outputs": [{"symbol": "Q", "kind": "number", "meaning": "quantity to order (EOQ)"},
               {"symbol": "TC", "kind": "number", "meaning": "overall annual cost"}]},
  {"key": "sales", "name": "Sales revenue", "topic": "pricing", "native": true, "primary": "revenue",
   "keywords": ["revenue"], "method": "R = p d",
   "inputs": [{"symbol": "demand", "kind": "number", "meaning": "units sold"},
              {"symbol": "price", "kind": "number", "meaning": "unit price"}],
   "outputs": [{"symbol": "revenue", "kind": "number", "meaning": "sales revenue"}]},
  {"key": "growth", "name": "Growth factor", "topic": "finance", "native": true, "primary": "factor",
   "keywords": ["growth"], "method": "f = (1 + r) (1 - d)",
   "inputs": [{"symbol": "rate", "kind": "number", "meaning": "growth rate"},
              {"symbol": "pct", "kind": "number", "meaning": "discount in percent", "required": false}],
   "outputs": [{"symbol": "factor", "kind": "number", "meaning": "growth factor"}]},
  {"key": "servers", "name": "Server pool", "topic": "queueing", "native": true, "primary": "load",
   "keywords": ["servers"], "method": "load = x / n",
   "inputs": [{"symbol": "n", "kind": "number", "type": "integer", "meaning": "number of servers"},
              {"symbol": "x", "kind": "number", "meaning": "offered traffic", "required": false}],
   "outputs": [{"symbol": "load", "kind": "number", "meaning": "server load"}]},
  {"key": "series", "name": "Series total", "topic": "statistics", "native": true, "primary": "total",
   "keywords": ["series"], "method": "sum",
   "inputs": [{"symbol": "values", "kind": "number", "type": "vector", "meaning": "the values"}],
   "outputs": [{"symbol": "total", "kind": "number", "meaning": "sum of the values"}]},
  {"key": "pairs", "name": "Weighted matrix", "topic": "statistics", "native": true, "primary": "norm",
   "keywords": ["matrix"], "method": "norm",
   "inputs": [{"symbol": "w", "kind": "number", "type": "vector", "meaning": "weights", "required": false},
              {"symbol": "m", "kind": "number", "type": "matrix", "meaning": "matrix entries"}],
   "outputs": [{"symbol": "norm", "kind": "number", "meaning": "weighted norm"}]},
  {"key": "lot_order", "name": "Economic order lot", "topic": "lots", "native": true, "primary": "L",
   "keywords": ["lot"], "method": "L",
   "inputs": [{"symbol": "k", "kind": "number", "meaning": "lot factor"}],
   "outputs": [{"symbol": "L", "kind": "number", "meaning": "lot quantity"}]},
  {"key": "lot_production", "name": "Economic production lot", "topic": "lots", "native": true, "primary": "L",
   "keywords": ["lot"], "method": "L",
   "inputs": [{"symbol": "k", "kind": "number", "meaning": "lot factor"}],
   "outputs": [{"symbol": "L", "kind": "number", "meaning": "lot quantity"}]},
  {"key": "square", "name": "Square root", "topic": "arithmetic", "native": true, "primary": "root",
   "keywords": ["root"], "method": "sqrt",
   "inputs": [{"symbol": "v", "kind": "number", "meaning": "the number"}],
   "outputs": [{"symbol": "root", "kind": "number", "meaning": "square root"}]},
  {"key": "two_lists", "name": "Waiting simulation", "topic": "simulation", "native": true, "primary": "wait",
   "keywords": ["simulation"], "method": "replay",
   "inputs": [{"symbol": "a", "kind": "number", "type": "vector", "meaning": "arrival times"},
              {"symbol": "b", "kind": "number", "type": "vector", "meaning": "service times"}],
   "outputs": [{"symbol": "wait", "kind": "number", "meaning": "mean wait"}]},
  {"key": "costing", "name": "Stock costing", "topic": "accounting", "native": true, "primary": "cogs",
   "keywords": ["costing"], "method": "layers",
   "inputs": [{"symbol": "method", "kind": "number", "type": "choice", "choices": ["fifo", "lifo", "moving average"],
               "meaning": "costing method"},
              {"symbol": "shrinkage", "kind": "number", "meaning": "shrinkage allowance", "required": false}],
   "outputs": [{"symbol": "cogs", "kind": "number", "meaning": "cost of goods sold"}]},
  {"key": "project", "name": "Project span", "topic": "planning", "native": true, "primary": "span",
   "keywords": ["project"], "method": "forward pass",
   "inputs": [{"symbol": "durations", "kind": "number", "type": "vector", "meaning": "duration of each activity"},
              {"symbol": "precedences", "kind": "number", "type": "edges", "required": false,
               "meaning": "precedence pairs 'A-B' meaning A must finish before B starts"}],
   "outputs": [{"symbol": "span", "kind": "number", "meaning": "minimum project duration"}]}
 ],
 "forms": [
  {"q": "Find the EOQ for annual demand 1200, ordering cost 50 and holding cost 3.", "outcome": "SOLVED",
   "key": "eoq", "inputs": {"D": 1200, "S": 50, "H": 3},
   "checks": [{"q": "Find the EOQ for annual demand 1300, ordering cost 50 and holding cost 3.", "inputs": {"D": 1300, "S": 50, "H": 3}},
              {"q": "Find the EOQ for annual demand 1200, ordering cost 60 and holding cost 3.", "inputs": {"D": 1200, "S": 60, "H": 3}},
              {"q": "Find the EOQ for annual demand 1200, ordering cost 50 and holding cost 4.", "inputs": {"D": 1200, "S": 50, "H": 4}}]},
  {"q": "Sell the moon for 3 dollars.", "outcome": "OUT_OF_SCOPE"},
  {"q": "Price of widget number 7.", "outcome": "SOLVED", "key": "sales", "inputs": {"demand": 7, "price": 1},
   "checks": [{"q": "Price of widget number 8.", "inputs": {"demand": 8, "price": 1}}]},
  {"q": "Price of widget number 7.", "outcome": "SOLVED", "key": "growth", "inputs": {"rate": 7},
   "checks": [{"q": "Price of widget number 8.", "inputs": {"rate": 8}}]},
  {"q": "Find the EOQ for annual demand 1200, ordering cost 50 and holding cost 0.", "outcome": "INVALID_INPUT"},
  {"q": "Widget sales of 7.", "outcome": "SOLVED", "key": "sales", "inputs": {"demand": 7, "price": 1}},
  {"q": "Widget sales of 7.", "outcome": "SOLVED", "key": "sales", "inputs": {"demand": 1, "price": 7}}
 ]
})doc";

// The fixture Pack with a hook that answers {"Q": number of inputs} with the
// residual 0 (so every complete reading is "SOLVED").
inline const qz::core::Pack& fixture_pack() {
    static const qz::core::Pack pack = [] {
        auto loaded = qz::core::load_distribution_text(kFixtureDocument);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        qz::core::Pack p = std::move(*loaded);
        p.native_hook = [](std::string_view, const qz::core::InputMap& inputs) {
            return qz::core::NativeOutcome::answered(
                {{"Q", qz::json::Value::number(static_cast<int64_t>(inputs.size()))}}, 0.0);
        };
        return p;
    }();
    return pack;
}

inline const qz::core::Procedure& fixture_procedure(const std::string& key) {
    const qz::core::Procedure* p = qz::core::find_procedure(fixture_pack().procedures, key);
    EXPECT_NE(p, nullptr) << key;
    return *p;
}

}  // namespace
