// The reader of written expressions: bound, normalise, rewrite, read, bound
// the size, convert, refuse undefined results.
#include "symbolic/reader.h"

#include <array>

#include "runtime/num.h"
#include "runtime/re.h"
#include "symbolic/grammar.h"
#include "symbolic/tokens.h"
#include "symbolic/tree.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace qz::sym {

namespace {

// Reads a written expression in stages, each working on the result of the one before. The text is
// trimmed and its length bounded, then rewritten into plain operator syntax with explicit
// products, then tokenized and parsed into a tree, whose size is bounded before it is converted.
// The rewrites depend on their order: signs and brackets are unified first, then powers written on
// function names are moved, and only then are implied products filled in. Bad input comes back as
// an error, while a built-in pattern that does not compile throws a Defect.
constexpr size_t kLongestInput = 300;       // characters, counted before trimming
constexpr uint64_t kLargestTree = 160;      // trees of this size or more are refused
constexpr int kFunctionPowerRewrites = 4;  // per text

// Longest first; names of equal length keep this order.
constexpr std::array<std::string_view, 19> kFunctionNames = {
    "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "sqrt",
    "sin",    "cos",    "tan",    "sec",  "csc",  "cot",  "exp",  "log",  "ln"};

// Decodes the character at s[i]; invalid bytes count as one character each.
uint32_t char_at(std::string_view s, size_t i, size_t& len) {
    return utf8::decode_at(s, i, len);
}

size_t count_chars(std::string_view s) {
    size_t n = 0;
    // char_at sets len, which the loop header then adds to i.
    for (size_t i = 0, len = 0; i < s.size(); i += len) {
        char_at(s, i, len);
        ++n;
    }
    return n;
}

// Builds a new string from left to right, so inserted text is not searched again. The search text
// must not be empty, or the position would never advance.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

rt::Ref<rt::PatternObj> fixed_pattern(std::string_view pattern) {
    auto compiled = rt::re_compile_obj(pattern);
    if (!compiled) throw rt::Defect("a fixed pattern");
    return *compiled;
}

const std::string& function_power_pattern() {
    // Built once, on the first call, and then reused.
    static const std::string pattern = [] {
        std::string names;
        for (std::string_view n : kFunctionNames) {
            if (!names.empty()) names += '|';
            names += n;
        }
        // Group 1 is the function name and group 2 the exponent. Only plain digits match, so
        // sin**n(x) is left as written.
        return "\\b(" + names + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
    }();
    return pattern;
}

// sin**2(x) -> (sin(x))**2, at most four times; stops at the first text
// without a match or with an argument that is never closed.
void rewrite_function_powers(std::string& text) {
    rt::Ref<rt::PatternObj> pattern = fixed_pattern(function_power_pattern());
    // Each round searches the changed text from the start, so nested powers are reached too:
    // sin**2(cos**2(x)) becomes (sin(cos**2(x)))**2, and the next round rewrites the cosine. A
    // fifth power in one text stays unrewritten.
    for (int round = 0; round < kFunctionPowerRewrites; ++round) {
        auto found = rt::re_find_from(*pattern, text, 0);
        if (!found || !*found) return;
        const rt::CaptureSet& m = **found;
        const size_t open = static_cast<size_t>(m[0].end) - 1;  // the "(" of the argument
        size_t close = open;
        int64_t depth = 0;
        bool closed = false;
        // Counting starts on the opening parenthesis itself, so depth returns to 0 exactly at its
        // partner, past any nested pairs.
        for (; close < text.size(); ++close) {
            if (text[close] == '(') ++depth;
            if (text[close] == ')' && --depth == 0) {
                closed = true;
                break;
            }
        }
        if (!closed) return;
        const auto group = [&](int g) {
            return text.substr(static_cast<size_t>(m[g].start), static_cast<size_t>(m[g].end - m[g].start));
        };
        // For 2+sin**2(x)+1 the pieces are "2+", "(", "sin", "(x)", ")**", "2" and "+1", giving
        // 2+(sin(x))**2+1.
        std::string out = text.substr(0, static_cast<size_t>(m[0].start));
        out += '(';
        out += group(1);
        out.append(text, open, close - open + 1);
        out += ")**";
        out += group(2);
        out.append(text, close + 1, std::string::npos);
        text = std::move(out);
    }
}

// Compares the whole run, so sinx does not count as a function name.
bool is_function_name(std::string_view run) {
    for (std::string_view n : kFunctionNames)
        if (run == n) return true;
    return false;
}

// xy -> x*y, x( -> x*(, txe( -> t*x*e*(; function names and other runs stay.
void rewrite_run_together_names(std::string& text) {
    rt::Ref<rt::PatternObj> pattern = fixed_pattern("[A-Za-z_]+");
    auto runs = rt::find_all_matches(*pattern, text);
    if (!runs) return;
    std::string out;
    size_t last = 0;
    for (const rt::CaptureSet& m : *runs) {
        const size_t start = static_cast<size_t>(m[0].start);
        const size_t end = static_cast<size_t>(m[0].end);
        out.append(text, last, start - last);
        last = end;
        // A view into text, which must therefore stay unchanged until the loop is done; the result
        // is collected in out.
        const std::string_view run = std::string_view(text).substr(start, end - start);
        const bool before_paren = end < text.size() && text[end] == '(';
        // A function name keeps its "(" as a call, so no "*" may follow it.
        if (is_function_name(run)) {
            out += run;
            continue;
        }
        // A lone e is copied as it is, which leaves the exponent in 2e3 intact.
        if (run == "e" || run == "x" || run == "y" || run == "z" || run == "t" || run == "pi") {
            out += run;
            if (before_paren) out += '*';
            continue;
        }
        // Only a run made up entirely of these letters is split, so ex becomes e*x.
        if (run.find_first_not_of("xyzte") == std::string_view::npos) {
            for (size_t k = 0; k < run.size(); ++k) {
                if (k) out += '*';
                out += run[k];
            }
            if (before_paren) out += '*';
            continue;
        }
        // Runs such as theta or sinx contain other letters and stay whole.
        out += run;
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

bool node_contains_undefined(const SymExpr& e) {
    if (e.kind == SymKind::ComplexInfinity || e.kind == SymKind::NaN) return true;
    switch (e.kind) {
        case SymKind::Add:
        case SymKind::Mul:
        case SymKind::Pow:
        case SymKind::Func:
            // An undefined part can sit at any depth, so the operands are searched recursively.
            for (const SymExprPtr& item : e.items)
                if (node_contains_undefined(*item)) return true;
            return false;
        default: return false;
    }
}

}  // namespace

std::string substitute_fixed(std::string_view pattern, std::string_view replacement, std::string_view text) {
    PyResult compiled = rt::re_compile(pattern);
    if (!compiled.ok()) throw rt::Defect("a fixed pattern");
    PyResult r = rt::re_sub(compiled.value(), rt::new_str(replacement), rt::new_str(text), 0);
    // A substitution that fails at run time leaves the text as it was, unlike a pattern that does
    // not compile.
    if (!r.ok() || !r.value().is(rt::Kind::Str)) return std::string(text);
    return std::string(r.value().as_str());
}

bool contains_undefined(const SymExpr& e) { return node_contains_undefined(e); }

std::string rewrite_written_expression(std::string_view trimmed) {
    std::string text(trimmed);
    // Typographic characters, one replacement after the other.
    replace_all(text, "^", "**");
    replace_all(text, "\u2212", "-");
    replace_all(text, "\u00B7", "*");
    replace_all(text, "\u00D7", "*");
    replace_all(text, "\u03C0", "pi");
    // Superscripts become powers before the function rewrite, so sin²(x) turns into sin**2(x) and
    // is picked up there.
    replace_all(text, "\u00B2", "**2");
    replace_all(text, "\u00B3", "**3");
    replace_all(text, "\u03B8", "theta");
    // Brackets.
    for (char& c : text) {
        // Needed before the function rewrite, which matches and counts round parentheses only.
        if (c == '{' || c == '[') c = '(';
        if (c == '}' || c == ']') c = ')';
    }
    // Must run before the digit rule below, which would turn sin**2(x) into sin**2*(x) and hide
    // the argument from this rewrite.
    rewrite_function_powers(text);
    rewrite_run_together_names(text);
    // "*" after a digit (but not before an exponent) and after ")".
    text = substitute_fixed("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
    // With the steps before it, 2x(x+1)(x-1) becomes 2x*(x+1)(x-1), then 2*x*(x+1)(x-1), and here
    // 2*x*(x+1)*(x-1).
    text = substitute_fixed("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);
    return text;
}

rt::Result<SymExprPtr> parse_expression(std::string_view text) {
    const std::string_view trimmed = text::trim_white(text);
    if (trimmed.empty() || count_chars(text) > kLongestInput)
        return PyError::value("the expression is missing or too long");
    const std::string prepared = rewrite_written_expression(trimmed);
    auto tokens = tokenize_expression(prepared);
    std::optional<SyntaxNodePtr> tree;
    if (tokens) tree = parse_syntax_tree(*tokens);
    // The tree stays unset when either tokenizing or parsing fails, so both share this message,
    // which quotes the text as the caller gave it and not the rewritten form.
    if (!tree) return PyError::value("cannot read the expression " + rt::str_repr(text));
    // Checked before the conversion, so that an oversized tree never reaches it.
    if (syntax_tree_size(**tree) >= kLargestTree) return PyError::value("the expression is too complex");
    auto expr = ast_to_sym_expr(**tree, text);
    if (!expr) return std::move(expr).error();
    // Only the converted expression shows whether the result is undefined, so this check comes
    // last.
    if (contains_undefined(**expr)) return PyError::value("the expression is undefined");
    return std::move(*expr);
}

}  // namespace qz::sym
