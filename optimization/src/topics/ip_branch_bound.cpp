// Integer linear programs by LP-based branch and bound over the exact
// simplex, and the check that compares the answer with a run in the reversed
// branching order (memoised per thread).
#include "topics/ip_branch_bound.h"

#include <optional>

#include "kit/messages.h"
#include "runtime/text.h"
#include "topics/ip_exact.h"
#include "topics/lp.h"
#include "topics/lp_core.h"

namespace qz::opt {

using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::Value;

namespace {

using namespace ip;

constexpr int64_t kMaxNodes = 4000;
constexpr size_t kMemoEntries = 256;

const char* const kInfeasible = "the constraints are infeasible: no point satisfies all of them";

// One branching bound: x_var <= value (upper) or x_var >= value.
struct Bound {
    size_t var;
    bool upper;
    Rational value;
};

// A node: the branching bounds of its path, in path order, keeping only the
// latest bound per variable and direction (it is always the tightest).
using Node = std::vector<Bound>;

Node child_of(const Node& parent, Bound bound) {
    Node child;
    child.reserve(parent.size() + 1);
    for (const Bound& b : parent)
        if (b.var != bound.var || b.upper != bound.upper) child.push_back(b);
    child.push_back(std::move(bound));
    return child;
}

class BranchAndBound {
public:
    BranchAndBound(lp::LpProblem base, bool reverse) : base_(std::move(base)), reverse_(reverse) {}

    // Explores the tree depth first from the root; the incumbent holds the
    // best integer point found.
    void run() {
        std::vector<Node> stack{Node{}};
        while (!stack.empty()) {
            Node node = std::move(stack.back());
            stack.pop_back();
            std::vector<Node> children = explore_node(node);
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(std::move(*it));
        }
    }

    int64_t nodes() const { return nodes_; }
    const std::optional<lp::LpSolution>& incumbent() const { return incumbent_; }

private:
    // One node: counts it, solves its relaxation, prunes, records an integral
    // point or returns its two children in the order they are explored.
    std::vector<Node> explore_node(const Node& node) {
        if (++nodes_ > kMaxNodes)
            fail_value("branch and bound exceeded 4000 nodes; this problem is too large for this capability");
        std::optional<lp::LpSolution> res = solve_relaxation(node);
        if (!res) return {};
        if (incumbent_ && !improves(res->value, incumbent_->value)) return {};
        std::vector<size_t> frac;
        for (size_t j = 0; j < res->x.size(); ++j)
            if (res->x[j].get_den() != 1) frac.push_back(j);
        if (frac.empty()) {
            incumbent_ = std::move(res);
            return {};
        }
        const size_t j = reverse_ ? frac.back() : frac.front();
        const Rational& v = res->x[j];
        mpz_class fl;
        mpz_fdiv_q(fl.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
        Node down = child_of(node, {j, true, Rational(fl)});
        Node up = child_of(node, {j, false, Rational(fl + 1)});
        if (reverse_) return {std::move(up), std::move(down)};
        return {std::move(down), std::move(up)};
    }

    // The node's relaxation: the input rows, then one unit row per bound.
    // Nothing when it is infeasible; an unbounded root is refused.
    std::optional<lp::LpSolution> solve_relaxation(const Node& node) {
        lp::LpProblem p = base_;
        const size_t n = p.c.size();
        for (const Bound& b : node) {
            lp::Vec row(n);
            row[b.var] = 1;
            p.A.push_back(std::move(row));
            p.b.push_back(b.value);
            p.rel.push_back(b.upper ? lp::Rel::Le : lp::Rel::Ge);
        }
        try {
            return lp::solve_lp(p, false);
        } catch (rt::PyException& e) {
            if (e.error.kind != rt::ErrKind::Value) throw;
            const std::string& msg = e.error.message;
            if (node.empty() && msg.find("unbounded") != std::string::npos)
                fail_value("the LP relaxation is unbounded; this capability needs a bounded relaxation");
            if (msg == kInfeasible) return std::nullopt;
            throw;
        }
    }

    // a strictly better than b in the problem's sense.
    bool improves(const Rational& a, const Rational& b) const {
        charge();
        return base_.minimize ? a < b : b < a;
    }

    lp::LpProblem base_;
    bool reverse_;
    int64_t nodes_ = 0;
    std::optional<lp::LpSolution> incumbent_;
};

Value integer_program_body(const Value& sense, const Value& c, const Value& A, const Value& b,
                           const Value& relations, const Value& reverse_branching) {
    const Value rel = rt::unwrap(normalise_relations(relations, kit::len_of(A)));
    rt::unwrap(read_lp_data(sense, c, A, b, rel));
    lp::LpProblem problem;
    problem.minimize = sense.as_str() != "maximize";
    for (const Value& row : kit::items_of(A)) {
        lp::Vec r;
        for (const Value& e : kit::items_of(row)) r.push_back(kit::exact_of(e));
        problem.A.push_back(std::move(r));
    }
    for (const Value& e : kit::items_of(c)) problem.c.push_back(kit::exact_of(e));
    for (const Value& e : kit::items_of(b)) problem.b.push_back(kit::exact_of(e));
    for (const Value& r : kit::items_of(rel)) problem.rel.push_back(lp::rel_of(r));

    BranchAndBound search(std::move(problem), rt::is_truthy(reverse_branching));
    search.run();
    if (!search.incumbent()) fail_value("there is no integer point satisfying all the constraints");
    std::vector<double> x;
    for (const Rational& q : search.incumbent()->x) x.push_back(kit::float_of(q));
    kit::Outputs out;
    out.add("optimal_value", kit::float_of(search.incumbent()->value));
    out.add("x_one_optimal", float_list(x));
    out.add("nodes", Value::integer(search.nodes()));
    return out.dict();
}

thread_local ModuleSlot integer_program_memo_slot;

}  // namespace

PyResult integer_program(std::span<const Value> args) {
    return kit::bind<6>("integer_program", args, integer_program_body);
}

const Value& integer_program_memo() { return init_module_dict(integer_program_memo_slot); }

void store_reversed_optimum(const std::string& key, const Value& inputs, const Value& c, const Value& A,
                            const Value& b) {
    const kit::DictView in(inputs);
    const Value res =
        run_body(integer_program, {in["sense"], c, A, b, in.get("relations"), Value::boolean(true)});
    integer_program_memo().as_dict().set(rt::new_str(key), kit::DictView(res)["optimal_value"]);
}

PyResult check_integer_program(const Value& inputs, const Value& result) {
    const kit::DictView in(inputs), res(result);
    const Value c = in["c"], A = in["A"], b = in["b"];
    const std::vector<Value> rel = kit::items_of(rt::unwrap(normalise_relations(in.get("relations"), kit::len_of(A))));
    const Value x_v = res.get("x_one_optimal");
    if (x_v.is_none()) return Value::flt(1.0);
    const std::vector<Num> x = nums_of(x_v);
    if (x.empty()) fail_value(kit::msg::kEmptyMax);

    // Distance from the integers, then the largest negative coordinate.
    std::optional<Num> worst;
    for (const Value& v : kit::items_of(x_v)) {
        const Num d = abs(Num::of(v) - Num::of(rt::unwrap(rt::py_round(v))));
        worst = worst ? max2(*worst, d) : d;
    }
    Num lowest = x[0];
    for (size_t i = 1; i < x.size(); ++i) lowest = kit::min2(lowest, x[i]);
    Num w = max2(*worst, max2(Num::flt(0.0), -lowest));

    // Each row's violation over max(1, |b_i|, the part of its terms that
    // cancelled): terms that are large and of both signs may sum to near the
    // bound, and their rounding stays in the sum.
    const std::vector<Value> rows = kit::items_of(A);
    const std::vector<Num> bs = nums_of(b);
    for (size_t i = 0; i < rows.size() && i < bs.size() && i < rel.size(); ++i) {
        const std::vector<Num> row = nums_of(rows[i]);
        std::vector<Num> terms;
        for (size_t j = 0; j < row.size() && j < x.size(); ++j) terms.push_back(row[j] * x[j]);
        const Num lhs = sum_of(terms);
        const Num le = max2(Num::flt(0.0), lhs - bs[i]);
        const Num ge = max2(Num::flt(0.0), bs[i] - lhs);
        const Num eq = abs(lhs - bs[i]);
        const Num* viol = nullptr;
        if (rel[i].is(Kind::Str)) {
            const std::string_view r = rel[i].as_str();
            viol = r == "<=" ? &le : r == ">=" ? &ge : r == "=" ? &eq : nullptr;
        }
        if (!viol) kit::fail(PyError::key(rt::display_value(rel[i])));
        std::vector<Num> sizes;
        for (const Num& t : terms) sizes.push_back(abs(t));
        const Num cancelled = sum_of(sizes) - abs(lhs);
        w = max2(w, *viol / max2(max2(Num::flt(1.0), abs(bs[i])), cancelled));
    }

    // The objective at the reported point.
    const std::vector<Num> cs = nums_of(c);
    std::vector<Num> terms;
    for (size_t j = 0; j < cs.size() && j < x.size(); ++j) terms.push_back(cs[j] * x[j]);
    const Num reported = Num::of(res["optimal_value"]);
    w = max2(w, term_gap(sum_of(terms), reported, {largest_term(terms)}));

    // The optimum of the reversed run, once per input text and thread.
    const std::string key = rt::display_value(rt::new_tuple({in["sense"], c, A, b, in.get("relations")}));
    rt::DictObj& memo = integer_program_memo().as_dict();
    if (memo.find(rt::new_str(key)) < 0) {
        try {
            store_reversed_optimum(key, inputs, c, A, b);
        } catch (rt::PyException& e) {
            if (e.error.kind != rt::ErrKind::Value) throw;
            memo.set(rt::new_str(key), Value::none());
        }
        if (memo.items.size() > kMemoEntries) memo.erase_at(0);
    }
    const Value alt = memo.items[static_cast<size_t>(memo.find(rt::new_str(key)))].second;
    if (alt.is_none()) return Value::flt(1.0);
    return max2(w, rel_gap(Num::of(alt), reported)).to_value();
}

}  // namespace qz::opt
