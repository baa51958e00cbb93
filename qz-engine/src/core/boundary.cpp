/*
 * Carries values across the edge of a native procedure: a validated input becomes a runtime value,
 * and a result becomes JSON. On the way in, input_to_value picks a branch by the input's
 * alternative and builds new containers. On the way out, value_to_json starts a JsonBuilder, whose
 * convert and container call each other down the nesting. The containers still open form a path
 * that stops cycles and bounds the depth. No error is reported on this way out: a value without a
 * JSON form becomes null.
 */
#include "core/boundary.h"

#include <cmath>
#include <vector>

#include "runtime/convert.h"
#include "runtime/num.h"
#include "runtime/rational.h"
#include "runtime/text.h"
#include "symbolic/sym.h"

namespace qz::core {

using namespace qz::rt;

namespace {

json::Value float_json(double d) {
    // JSON has no way to write infinity or NaN, so the floating kinds that convert sends through
    // here become null in that case.
    if (!std::isfinite(d)) return json::Value::null();
    return json::Value::number(d + 0.0);  // -0.0 is written as 0.0
}

// Nesting deeper than this is written as null rather than risking the
// stack; the procedures' results are a few levels deep.
constexpr size_t kMaxDepth = 10000;

class JsonBuilder {
public:
    json::Value convert(const Value& v) {
        switch (v.kind()) {
            case Kind::None:
            case Kind::Function:
            case Kind::Pattern:
            case Kind::Match: return json::Value::null();
            case Kind::Bool: return json::Value::boolean(v.as_bool());
            case Kind::Int: return json::Value::number(v.as_int());
            // The digits go in as text, since a double holds whole numbers exactly only up to
            // 2^53.
            case Kind::BigInt: return json::Value::number_text(bigint_text(v.as_bigint()));
            case Kind::Float: return float_json(v.as_float());
            case Kind::Complex: {
                json::Object members;
                members.emplace_back("re", float_json(v.re()));
                members.emplace_back("im", float_json(v.im()));
                return json::Value::object(std::move(members));
            }
            case Kind::Fraction: return float_json(rational_to_double(v.as_fraction()));
            case Kind::Str: return json::Value::string(std::string(v.as_str()));
            case Kind::Mpf: return float_json(mpf_nearest_double(v));
            case Kind::Expr: {
                const sym::SymExpr& e = sym::expr_of(v);
                std::vector<std::string> free;
                sym::collect_free_symbols(e, free);
                // With no free symbol the expression may be a plain number, which is written as
                // such when it can be evaluated. With one, as in 2*x, or when evaluation gives
                // nothing, the printed expression is the result. A double that is not finite gives
                // null here, not the text.
                if (free.empty()) {
                    if (std::optional<double> d = sym::expr_to_f64(e)) return float_json(*d);
                }
                return json::Value::string(sym::print_expression(e));
            }
            case Kind::Poly: return json::Value::string(sym::print_expression(*sym::poly_as_expr(sym::poly_of(v))));
            case Kind::List:
            case Kind::Set:
            case Kind::Tuple:
            case Kind::Dict: return container(v);
        }
        return json::Value::null();
    }

private:
    // A container met again inside itself has no JSON form: null.
    json::Value container(const Value& v) {
        Object* obj = v.object();
        // Compares identity, not content: two equal but separate lists, one inside the other, are
        // both written.
        for (Object* o : path_)
            if (o == obj) return json::Value::null();
        if (path_.size() >= kMaxDepth) return json::Value::null();
        path_.push_back(obj);
        json::Value out;
        switch (v.kind()) {
            case Kind::List: {
                // The borrow lasts until the case ends, so it covers the conversion of the
                // elements, while array is still iterating over this same vector.
                ReadBorrow r(v.as_list().borrow);
                out = array(v.as_list().items);
                break;
            }
            case Kind::Set: {
                ReadBorrow r(v.as_set().borrow);
                out = array(v.as_set().items);
                break;
            }
            case Kind::Tuple: out = array(v.as_tuple().items); break;
            default: {
                ReadBorrow r(v.as_dict().borrow);
                out = json::Value::object();
                for (const auto& kv : v.as_dict().items) out.set(to_str(kv.first), convert(kv.second));
                break;
            }
        }
        // Pairs with the push above. Without it, a list that appears twice side by side would be
        // taken for a cycle the second time and written as null.
        path_.pop_back();
        return out;
    }

    json::Value array(const std::vector<Value>& items) {
        json::Array out;
        out.reserve(items.size());
        for (const Value& x : items) out.push_back(convert(x));
        return json::Value::array(std::move(out));
    }

    // The containers being converted, outermost first. The pointers own nothing; the value passed
    // to convert keeps the objects alive.
    std::vector<Object*> path_;
};

}  // namespace

Value float_list(std::span<const double> values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (double d : values) items.push_back(Value::flt(d));
    return new_list(std::move(items));
}

Value input_to_value(const core::CoercedInput& input) {
    using CI = core::CoercedInput;
    return std::visit(
        [](const auto& in) -> Value {
            using T = std::decay_t<decltype(in)>;
            if constexpr (std::is_same_v<T, CI::Number>) {
                return Value::flt(in.v);
            } else if constexpr (std::is_same_v<T, CI::Integer>) {
                return Value::integer(in.v);
            } else if constexpr (std::is_same_v<T, CI::Text>) {
                return new_str(std::string_view(in.v));
            } else if constexpr (std::is_same_v<T, CI::Boolean>) {
                return Value::boolean(in.v);
            } else if constexpr (std::is_same_v<T, CI::Vector>) {
                return float_list(in.v);
            } else if constexpr (std::is_same_v<T, CI::Matrix>) {
                std::vector<Value> rows;
                rows.reserve(in.rows.size());
                for (const auto& row : in.rows) rows.push_back(float_list(row));
                return new_list(std::move(rows));
            } else {
                // The last branch takes the alternative not named above, the edges. A new
                // alternative in the variant would land here too.
                std::vector<Value> edges;
                edges.reserve(in.v.size());
                for (const core::Edge& e : in.v) {
                    std::vector<Value> t{new_str(std::string_view(e.from)), new_str(std::string_view(e.to))};
                    // An edge without a weight becomes a pair, one with a weight a triple, so the
                    // tuple's length tells the two apart.
                    if (e.weight) t.push_back(Value::flt(*e.weight));
                    edges.push_back(new_tuple(std::move(t)));
                }
                return new_list(std::move(edges));
            }
        },
        input.data);
}

json::Value value_to_json(const Value& v) {
    JsonBuilder b;
    return b.convert(v);
}

}  // namespace qz::core
