// qz-probe sym OP ARGS...: the symbolic layer from the outside, for
// reviewers. Every OP starts from the reader of written expressions:
//   read TEXT                    the expression read from TEXT
//   diff TEXT [VAR [COUNT]]...   its derivative, by x when no variable is
//                                given; COUNT up to 18446744073709551615
//   integrate TEXT SPEC...       SPEC is VAR or VAR,LOWER,UPPER
//   expand TEXT
//   subs TEXT VAR=VALUE...       all at once
//   evalf TEXT                   its numeric value (the namespace's N)
//   poly TEXT [GEN]              the polynomial in GEN (x when not given)
// A VALUE, LOWER or UPPER that is an integer is an Int, one with a decimal
// point or an exponent a Float, anything else a written expression.
// Prints the result (expressions in the expression language, other values
// by their repr) or the error as "ValueError: message", "TypeError:
// message", "Unsupported: message" and so on.
//
// Without arguments, one JSON array of strings per input line, such as
// ["diff", "x^3", "x"], one result line each; empty lines and lines starting
// with "#" are skipped.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "json/json.h"
#include "probe.h"
#include "runtime/floatparse.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "symbolic/diff.h"
#include "symbolic/expand.h"
#include "symbolic/integrate.h"
#include "symbolic/print.h"
#include "symbolic/reader.h"
#include "symbolic/subs.h"
#include "symbolic/sym.h"

namespace {

using namespace qz;
using rt::PyError;
using rt::PyResult;
using rt::Value;

std::string error_text(const PyError& e) {
    switch (e.kind) {
        case rt::ErrKind::Value: return "ValueError: " + e.message;
        case rt::ErrKind::Type: return "TypeError: " + e.message;
        case rt::ErrKind::Key: return "KeyError: " + e.message;
        case rt::ErrKind::Unsupported: return "Unsupported: " + e.message;
        case rt::ErrKind::Other: return "Error: " + e.message;
        case rt::ErrKind::ZeroDivision: return "ZeroDivisionError";
        case rt::ErrKind::Overflow: return "OverflowError";
        case rt::ErrKind::Index: return "IndexError";
    }
    return "Error";
}

std::string value_text(const Value& v) {
    if (v.is(rt::Kind::Expr)) return sym::print_expression(sym::expr_ptr(v));
    return rt::display_value(v);
}

bool is_integer_text(std::string_view s) {
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number or expression argument as a runtime value.
rt::Result<Value> read_value(const std::string& text) {
    if (is_integer_text(text)) return Value::integer(std::stoll(text));
    if (text.find_first_of(".eE") != std::string::npos && text.find_first_not_of("0123456789.eE+-") == std::string::npos) {
        if (auto f = rt::parse_float_text(text)) return Value::flt(*f);
    }
    auto e = sym::parse_expression(text);
    if (!e) return std::move(e).error();
    return sym::expr_to_value(std::move(*e));
}

// A count: digits, saturating at the largest 64-bit count.
std::optional<uint64_t> read_count(std::string_view s) {
    if (s.empty()) return std::nullopt;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        n = n > (UINT64_MAX - d) / 10 ? UINT64_MAX : n * 10 + d;
    }
    return n;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

rt::Result<std::string> run(const std::vector<std::string>& args) {
    if (args.size() < 2) return PyError::value("usage: sym OP TEXT [ARGS...]");
    const std::string& op = args[0];
    QZ_TRY(sym::SymExprPtr e, sym::parse_expression(args[1]));
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    if (op == "read") return sym::print_expression(e);
    if (op == "expand") {
        QZ_TRY(sym::SymExprPtr x, sym::expand_bounded(e));
        return sym::print_expression(x);
    }
    if (op == "diff") {
        if (rest.empty()) {
            QZ_TRY(sym::SymExprPtr d, sym::diff_expr_times(e, "x", 1));
            return sym::print_expression(d);
        }
        size_t i = 0;
        while (i < rest.size()) {
            const std::string& var = rest[i++];
            uint64_t count = 1;
            if (i < rest.size()) {
                if (auto c = read_count(rest[i])) {
                    count = *c;
                    ++i;
                }
            }
            QZ_TRY(e, sym::diff_expr_times(e, var, count));
        }
        return sym::print_expression(e);
    }
    if (op == "integrate") {
        std::vector<Value> limits;
        for (const std::string& limit : rest) {
            std::vector<std::string> parts = split(limit, ',');
            if (parts.size() != 3) {
                limits.push_back(rt::new_str(limit));
                continue;
            }
            QZ_TRY(Value lower, read_value(parts[1]));
            QZ_TRY(Value upper, read_value(parts[2]));
            limits.push_back(rt::new_tuple({rt::new_str(parts[0]), std::move(lower), std::move(upper)}));
        }
        QZ_TRY(Value r, sym::integrate_expr(e, limits));
        return value_text(r);
    }
    if (op == "subs") {
        sym::SubsPairs pairs;
        for (const std::string& item : rest) {
            size_t eq = item.find('=');
            if (eq == std::string::npos) return PyError::value("subs takes VAR=VALUE");
            QZ_TRY(Value v, read_value(item.substr(eq + 1)));
            QZ_TRY(sym::SymExprPtr x, sym::value_to_expr(v));
            pairs.emplace_back(item.substr(0, eq), std::move(x));
        }
        return sym::guard_work([&]() -> rt::Result<std::string> { return sym::print_expression(sym::subs_expr(e, pairs)); });
    }
    if (op == "evalf") {
        Value ev = sym::expr_to_value(e);
        QZ_TRY(Value r, sym::call_sym_function("N", std::span<const Value>(&ev, 1)));
        return value_text(r);
    }
    if (op == "poly") {
        std::vector<Value> call_args{sym::expr_to_value(e), rt::new_str(rest.empty() ? "x" : rest[0])};
        QZ_TRY(Value r, sym::call_sym_function("Poly", call_args));
        return value_text(r);
    }
    return PyError::value("unknown operation '" + op + "' (read, diff, integrate, expand, subs, evalf, poly)");
}

std::string answer(const std::vector<std::string>& args) {
    auto r = run(args);
    return r ? *r : error_text(r.error());
}

int cmd_sym(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::printf("%s\n", answer(args).c_str());
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line.starts_with("#")) continue;
        auto request = json::parse_json_text(line);
        std::vector<std::string> items;
        bool ok = request && request->is_array();
        if (ok) {
            for (const json::Value& item : request->items()) {
                if (!item.is_string()) ok = false;
                else items.push_back(item.str());
            }
        }
        if (!ok) {
            std::cout << "error: a line holds [\"OP\", \"TEXT\", ...]\n";
            continue;
        }
        std::cout << answer(items) << "\n";
    }
    return 0;
}

}  // namespace

QZ_PROBE_COMMAND("sym", "symbolic layer: read, diff, integrate, expand, subs, evalf, poly on a written expression", cmd_sym);
