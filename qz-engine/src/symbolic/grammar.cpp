// Recursive-descent parser of the expression language and the size of its
// syntax trees. The levels, lowest precedence first: input (items separated
// by ","), star item, expression (lambda, conditional), or, and, not,
// comparison, |, &, shifts, sum, term, factor (unary signs), power, primary
// (calls, attributes), atom; generator comprehensions hang off calls and
// parentheses.
#include "symbolic/grammar.h"

#include <algorithm>
#include <array>
#include <limits>

namespace qz::sym {

namespace {

constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",   "True",    "and",      "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",      "elif", "else",   "except", "finally",  "for",
    "from",  "global", "if",      "import",   "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",   "raise",   "return",   "try",  "while",  "with",   "yield"};

bool is_keyword(std::string_view s) { return std::find(kKeywords.begin(), kKeywords.end(), s) != kKeywords.end(); }

// Deeper nesting than this cannot come from a text the reader accepts (one
// nesting level costs at least one character of its 300); the bound keeps
// the recursion finite for any token list.
constexpr int kMaxDepth = 500;

uint64_t sat_add(uint64_t a, uint64_t b) {
    uint64_t s = a + b;
    return s < a ? std::numeric_limits<uint64_t>::max() : s;
}

SyntaxNodePtr unsupported(uint64_t size) {
    auto n = std::make_unique<SyntaxNode>();
    n->kind = SyntaxKind::UnsupportedNode;
    n->size = size;
    return n;
}

SyntaxNodePtr leaf(SyntaxKind kind) {
    auto n = std::make_unique<SyntaxNode>();
    n->kind = kind;
    return n;
}

SyntaxNodePtr binop(SyntaxNodePtr left, SyntaxNodePtr right, char op) {
    auto n = leaf(SyntaxKind::BinOp);
    n->op = op;
    n->kids.push_back(std::move(left));
    n->kids.push_back(std::move(right));
    return n;
}

class Parser {
public:
    explicit Parser(const std::vector<ExprToken>& tokens) : t_(tokens) {}

    // Level 1: the whole input.
    SyntaxNodePtr input() {
        if (at_end()) return nullptr;
        SyntaxNodePtr first = star_item();
        if (!first) return nullptr;
        if (!is_op(",")) return at_end() ? std::move(first) : nullptr;
        uint64_t sum = syntax_tree_size(*first);
        while (is_op(",")) {
            ++pos_;
            if (at_end()) break;
            SyntaxNodePtr item = star_item();
            if (!item) return nullptr;
            sum = sat_add(sum, syntax_tree_size(*item));
        }
        if (!at_end()) return nullptr;
        return unsupported(sat_add(2, sum));
    }

private:
    const std::vector<ExprToken>& t_;
    size_t pos_ = 0;
    int depth_ = 0;

    // Counts one level of nesting for as long as it lives.
    struct Nest {
        explicit Nest(int& d) : d_(d) { ++d_; }
        ~Nest() { --d_; }
        bool too_deep() const { return d_ > kMaxDepth; }
        int& d_;
    };

    const ExprToken& peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool at_end() const { return peek().kind == TokKind::EndTok; }
    bool is_op(std::string_view s, size_t ahead = 0) const {
        const ExprToken& k = peek(ahead);
        return k.kind == TokKind::OpTok && k.text == s;
    }
    bool is_name(std::string_view s) const { return peek().kind == TokKind::NameTok && peek().text == s; }
    bool is_plain_name(size_t ahead = 0) const {
        return peek(ahead).kind == TokKind::NameTok && !is_keyword(peek(ahead).text);
    }

    static uint64_t size(const SyntaxNodePtr& n) { return syntax_tree_size(*n); }

    // Level 2.
    SyntaxNodePtr star_item() {
        if (is_op("*")) {
            ++pos_;
            SyntaxNodePtr e = bit_or();
            if (!e) return nullptr;
            return unsupported(sat_add(size(e), 2));
        }
        SyntaxNodePtr e = expression();
        if (!e) return nullptr;
        if (is_op(":=")) {
            ++pos_;
            SyntaxNodePtr second = expression();
            if (!second) return nullptr;
            return unsupported(sat_add(sat_add(size(e), size(second)), 1));
        }
        return e;
    }

    // Level 3.
    SyntaxNodePtr expression() {
        Nest nest(depth_);
        if (nest.too_deep()) return nullptr;
        if (is_name("lambda")) {
            ++pos_;
            uint64_t params = 0;
            while (!is_op(":")) {
                if (is_plain_name()) {
                    ++params;
                } else if (!(is_op(",") || is_op("*") || is_op("**") || is_op("/") || is_op("="))) {
                    return nullptr;
                }
                ++pos_;
            }
            ++pos_;
            SyntaxNodePtr body = expression();
            if (!body) return nullptr;
            return unsupported(sat_add(sat_add(size(body), 2 * params), 2));
        }
        SyntaxNodePtr value = disjunction();
        if (!value) return nullptr;
        if (!is_name("if")) return value;
        ++pos_;
        SyntaxNodePtr cond = disjunction();
        if (!cond || !is_name("else")) return nullptr;
        ++pos_;
        SyntaxNodePtr alt = expression();
        if (!alt) return nullptr;
        return unsupported(sat_add(sat_add(sat_add(size(value), size(cond)), size(alt)), 1));
    }

    // Levels 4 and 5: operands joined by "or" / "and".
    SyntaxNodePtr disjunction() { return bool_chain("or", &Parser::conjunction); }
    SyntaxNodePtr conjunction() { return bool_chain("and", &Parser::inversion); }
    SyntaxNodePtr bool_chain(std::string_view word, SyntaxNodePtr (Parser::*operand)()) {
        SyntaxNodePtr first = (this->*operand)();
        if (!first || !is_name(word)) return first;
        uint64_t sum = size(first);
        while (is_name(word)) {
            ++pos_;
            SyntaxNodePtr next = (this->*operand)();
            if (!next) return nullptr;
            sum = sat_add(sum, size(next));
        }
        return unsupported(sat_add(sum, 2));
    }

    // Level 6.
    SyntaxNodePtr inversion() {
        if (is_name("not")) {
            Nest nest(depth_);
            if (nest.too_deep()) return nullptr;
            ++pos_;
            SyntaxNodePtr e = inversion();
            if (!e) return nullptr;
            return unsupported(sat_add(size(e), 2));
        }
        return comparison();
    }

    // Level 7.
    SyntaxNodePtr comparison() {
        SyntaxNodePtr first = bit_or();
        if (!first) return nullptr;
        uint64_t operators = 0;
        uint64_t sum = size(first);
        for (;;) {
            if (is_op("==") || is_op("!=") || is_op("<") || is_op(">") || is_op("<=") || is_op(">=") ||
                is_name("in")) {
                ++pos_;
            } else if (is_name("not")) {
                ++pos_;
                if (!is_name("in")) return nullptr;
                ++pos_;
            } else if (is_name("is")) {
                ++pos_;
                if (is_name("not")) ++pos_;
            } else {
                break;
            }
            ++operators;
            SyntaxNodePtr next = bit_or();
            if (!next) return nullptr;
            sum = sat_add(sum, size(next));
        }
        if (operators == 0) return first;
        return unsupported(sat_add(sat_add(operators, sum), 1));
    }

    // Levels 8 to 10: operators the symbolic layer does not use.
    SyntaxNodePtr bit_or() { return unsupported_chain({"|"}, &Parser::bit_and); }
    SyntaxNodePtr bit_and() { return unsupported_chain({"&"}, &Parser::shift); }
    SyntaxNodePtr shift() { return unsupported_chain({"<<", ">>"}, &Parser::sum); }
    SyntaxNodePtr unsupported_chain(std::initializer_list<std::string_view> ops, SyntaxNodePtr (Parser::*operand)()) {
        SyntaxNodePtr node = (this->*operand)();
        if (!node) return nullptr;
        for (;;) {
            bool found = false;
            for (std::string_view o : ops) found = found || is_op(o);
            if (!found) return node;
            ++pos_;
            SyntaxNodePtr right = (this->*operand)();
            if (!right) return nullptr;
            node = unsupported(sat_add(sat_add(size(node), size(right)), 2));
        }
    }

    // Level 11.
    SyntaxNodePtr sum() {
        SyntaxNodePtr node = term();
        if (!node) return nullptr;
        while (is_op("+") || is_op("-")) {
            char op = peek().text[0];
            ++pos_;
            SyntaxNodePtr right = term();
            if (!right) return nullptr;
            node = binop(std::move(node), std::move(right), op);
        }
        return node;
    }

    // Level 12.
    SyntaxNodePtr term() {
        SyntaxNodePtr node = factor();
        if (!node) return nullptr;
        for (;;) {
            if (is_op("*") || is_op("/")) {
                char op = peek().text[0];
                ++pos_;
                SyntaxNodePtr right = factor();
                if (!right) return nullptr;
                node = binop(std::move(node), std::move(right), op);
            } else if (is_op("//") || is_op("%") || is_op("@")) {
                ++pos_;
                SyntaxNodePtr right = factor();
                if (!right) return nullptr;
                node = unsupported(sat_add(sat_add(size(node), size(right)), 2));
            } else {
                return node;
            }
        }
    }

    // Level 13.
    SyntaxNodePtr factor() {
        Nest nest(depth_);
        if (nest.too_deep()) return nullptr;
        if (is_op("+") || is_op("-")) {
            char op = peek().text[0];
            ++pos_;
            SyntaxNodePtr operand = factor();
            if (!operand) return nullptr;
            auto n = leaf(SyntaxKind::UnaryOp);
            n->op = op;
            n->kids.push_back(std::move(operand));
            return n;
        }
        if (is_op("~")) {
            ++pos_;
            SyntaxNodePtr operand = factor();
            if (!operand) return nullptr;
            return unsupported(sat_add(size(operand), 2));
        }
        if (is_name("await")) return nullptr;
        return power();
    }

    // Level 14: "**" binds to the right and takes a signed factor.
    SyntaxNodePtr power() {
        SyntaxNodePtr base = primary();
        if (!base || !is_op("**")) return base;
        ++pos_;
        SyntaxNodePtr exponent = factor();
        if (!exponent) return nullptr;
        return binop(std::move(base), std::move(exponent), '^');
    }

    // Level 15.
    SyntaxNodePtr primary() {
        SyntaxNodePtr node = atom();
        if (!node) return nullptr;
        for (;;) {
            if (is_op("(")) {
                node = call(std::move(node));
                if (!node) return nullptr;
            } else if (is_op(".")) {
                ++pos_;
                if (!is_plain_name()) return nullptr;
                ++pos_;
                node = unsupported(sat_add(size(node), 2));
            } else {
                return node;
            }
        }
    }

    SyntaxNodePtr call(SyntaxNodePtr callee) {
        ++pos_;  // "("
        std::vector<SyntaxNodePtr> positional;
        uint64_t keyword_size = 0;
        uint64_t star_size = 0;
        bool after_keyword = false;
        bool after_double_star = false;
        if (is_op(")")) {
            ++pos_;
        } else {
            for (;;) {
                if (is_plain_name() && is_op("=", 1)) {
                    pos_ += 2;
                    SyntaxNodePtr value = expression();
                    if (!value) return nullptr;
                    keyword_size = sat_add(keyword_size, sat_add(size(value), 1));
                    after_keyword = true;
                } else if (is_op("*")) {
                    ++pos_;
                    SyntaxNodePtr value = expression();
                    if (!value) return nullptr;
                    star_size = sat_add(star_size, sat_add(size(value), 2));
                } else if (is_op("**")) {
                    ++pos_;
                    SyntaxNodePtr value = expression();
                    if (!value) return nullptr;
                    star_size = sat_add(star_size, sat_add(size(value), 1));
                    after_double_star = true;
                } else {
                    SyntaxNodePtr value = expression();
                    if (!value) return nullptr;
                    if (is_name("for")) {
                        SyntaxNodePtr gen = comprehension(std::move(value));
                        if (!gen) return nullptr;
                        star_size = sat_add(star_size, size(gen));
                    } else {
                        if (after_keyword || after_double_star) return nullptr;
                        positional.push_back(std::move(value));
                    }
                }
                if (is_op(",")) {
                    ++pos_;
                    if (is_op(")")) {
                        ++pos_;
                        break;
                    }
                    continue;
                }
                if (!is_op(")")) return nullptr;
                ++pos_;
                break;
            }
        }
        if (callee->kind == SyntaxKind::NameRef && star_size == 0) {
            auto n = leaf(SyntaxKind::CallExpr);
            n->name = std::move(callee->name);
            n->kids = std::move(positional);
            n->size = keyword_size;
            return n;
        }
        uint64_t total = size(callee);
        for (const auto& p : positional) total = sat_add(total, size(p));
        return unsupported(sat_add(sat_add(sat_add(total, keyword_size), star_size), 1));
    }

    // Level 16.
    SyntaxNodePtr atom() {
        const ExprToken& tok = peek();
        switch (tok.kind) {
            case TokKind::NameTok: {
                if (tok.text == "True" || tok.text == "False" || tok.text == "None") {
                    ++pos_;
                    return leaf(SyntaxKind::ConstLit);
                }
                if (is_keyword(tok.text)) return nullptr;
                auto n = leaf(SyntaxKind::NameRef);
                n->name = tok.text;
                ++pos_;
                return n;
            }
            case TokKind::NumberTok: {
                auto lit = read_number_literal(tok.text);
                if (!lit) return nullptr;
                ++pos_;
                switch (lit->kind) {
                    case NumberLiteral::Kind::Int: {
                        auto n = leaf(SyntaxKind::IntLit);
                        n->int_value = std::move(lit->int_value);
                        return n;
                    }
                    case NumberLiteral::Kind::Float: {
                        auto n = leaf(SyntaxKind::FloatLit);
                        n->float_value = lit->float_value;
                        return n;
                    }
                    case NumberLiteral::Kind::Const: return leaf(SyntaxKind::ConstLit);
                }
                return nullptr;
            }
            case TokKind::StringTok:
                while (peek().kind == TokKind::StringTok) ++pos_;
                return leaf(SyntaxKind::ConstLit);
            case TokKind::OpTok:
                if (tok.text == "...") {
                    ++pos_;
                    return leaf(SyntaxKind::ConstLit);
                }
                if (tok.text == "(") return parenthesised();
                return nullptr;
            case TokKind::EndTok: return nullptr;
        }
        return nullptr;
    }

    SyntaxNodePtr parenthesised() {
        ++pos_;  // "("
        if (is_op(")")) {
            ++pos_;
            return unsupported(2);
        }
        SyntaxNodePtr first = star_item();
        if (!first) return nullptr;
        if (is_name("for")) {
            SyntaxNodePtr gen = comprehension(std::move(first));
            if (!gen || !is_op(")")) return nullptr;
            ++pos_;
            return gen;
        }
        if (is_op(")")) {
            ++pos_;
            return first;
        }
        if (!is_op(",")) return nullptr;
        uint64_t sum = size(first);
        while (is_op(",")) {
            ++pos_;
            if (is_op(")")) break;
            SyntaxNodePtr item = star_item();
            if (!item) return nullptr;
            sum = sat_add(sum, size(item));
        }
        if (!is_op(")")) return nullptr;
        ++pos_;
        return unsupported(sat_add(2, sum));
    }

    // Level 17: "for" clauses after an element.
    SyntaxNodePtr comprehension(SyntaxNodePtr element) {
        uint64_t total = sat_add(size(element), 1);
        while (is_name("for")) {
            ++pos_;
            SyntaxNodePtr target = bit_or();
            if (!target || !is_name("in")) return nullptr;
            ++pos_;
            SyntaxNodePtr iterable = disjunction();
            if (!iterable) return nullptr;
            total = sat_add(total, sat_add(sat_add(size(target), size(iterable)), 1));
            while (is_name("if")) {
                ++pos_;
                SyntaxNodePtr cond = disjunction();
                if (!cond) return nullptr;
                total = sat_add(total, size(cond));
            }
        }
        return unsupported(total);
    }
};

}  // namespace

std::optional<SyntaxNodePtr> parse_syntax_tree(const std::vector<ExprToken>& tokens) {
    if (tokens.empty() || tokens.back().kind != TokKind::EndTok) return std::nullopt;
    Parser parser(tokens);
    SyntaxNodePtr root = parser.input();
    if (!root) return std::nullopt;
    return root;
}

uint64_t syntax_tree_size(const SyntaxNode& node) {
    switch (node.kind) {
        case SyntaxKind::IntLit:
        case SyntaxKind::FloatLit:
        case SyntaxKind::ConstLit: return 1;
        case SyntaxKind::NameRef: return 2;
        case SyntaxKind::BinOp:
            return sat_add(sat_add(syntax_tree_size(*node.kids[0]), syntax_tree_size(*node.kids[1])), 2);
        case SyntaxKind::UnaryOp: return sat_add(syntax_tree_size(*node.kids[0]), 2);
        case SyntaxKind::CallExpr: {
            uint64_t total = 3;
            for (const auto& k : node.kids) total = sat_add(total, syntax_tree_size(*k));
            return sat_add(total, node.size);
        }
        case SyntaxKind::UnsupportedNode: return node.size;
    }
    return 0;
}

}  // namespace qz::sym
