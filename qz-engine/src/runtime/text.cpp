/*
 * Turns values into text in two forms: the repr form built by append_display, and the plain form
 * of to_str, which differs for a top-level Str or Fraction. One output string is passed down and
 * appended to as containers recurse through append_items and append_display. A per-thread stack of
 * the containers being written lets Lists, Dicts and Sets detect that they contain themselves, and
 * it also limits the nesting depth. Each container marks itself on that stack before its contents
 * are written, and the mark is removed on leaving its scope.
 */
#include "runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/mpf.h"
#include "runtime/num.h"
#include "runtime/re.h"
#include "runtime/slots.h"

namespace qz::rt {

namespace {

// Bounds the recursion of append_display: a container that would be entry 5001 on the stack throws
// a Defect before it is pushed.
constexpr size_t kMaxNesting = 5000;
// Containers whose repr is being written on this thread, outermost first.
thread_local std::vector<const Object*> tl_in_progress;

// Marks a container as being written; `again` is true when it already was
// (a container that holds itself), which the caller writes as "...".
class InProgress {
public:
    explicit InProgress(const Object* o) {
        // Searches just the containers currently open, so a list that appears twice side by side
        // is written out in full both times.
        again = std::find(tl_in_progress.begin(), tl_in_progress.end(), o) != tl_in_progress.end();
        if (again) return;
        if (tl_in_progress.size() >= kMaxNesting) throw Defect("a value is nested too deeply to display");
        tl_in_progress.push_back(o);
    }
    ~InProgress() {
        // An object that was already marked pushed nothing, so popping here would remove the mark
        // of an outer container. Scopes nest, which makes the last entry the one this object
        // pushed.
        if (!again) tl_in_progress.pop_back();
    }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
    bool again = false;
};

void append_items(std::string& out, const std::vector<Value>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        append_display(out, items[i]);
    }
}

void append_complex(std::string& out, double re, double im) {
    std::string t = complex_part_text(im);
    // -0.0 == 0.0 holds, so signbit is needed to tell them apart. A real part of positive zero is
    // left out, as in 2j, while negative zero keeps the bracketed two-part form.
    const bool positive_zero_re = re == 0.0 && !std::signbit(re);
    if (positive_zero_re) {
        out += t;
        out += 'j';
        return;
    }
    out += '(';
    out += complex_part_text(re);
    // A negative imaginary part brings its own minus sign, so a plus is added only when the text
    // does not start with one.
    if (t.empty() || t[0] != '-') out += '+';
    out += t;
    out += "j)";
}

}  // namespace

void append_display(std::string& out, const Value& v) {
    switch (v.kind()) {
        case Kind::None: out += "None"; return;
        case Kind::Bool: out += v.as_bool() ? "True" : "False"; return;
        case Kind::Int: out += std::to_string(v.as_int()); return;
        case Kind::BigInt: out += bigint_text(v.as_bigint()); return;
        case Kind::Float: out += float_repr(v.as_float()); return;
        case Kind::Complex: append_complex(out, v.re(), v.im()); return;
        case Kind::Fraction:
            out += "Fraction(";
            out += v.as_fraction().get_num().get_str(10);
            out += ", ";
            out += v.as_fraction().get_den().get_str(10);
            out += ')';
            return;
        case Kind::Str: out += str_repr(v.as_str()); return;
        case Kind::List: {
            ListObj& l = v.as_list();
            InProgress mark(&l);
            // Tested before the borrow is taken and before recursing; a list holding itself is
            // written as [[...]].
            if (mark.again) {
                out += "[...]";
                return;
            }
            ReadBorrow b(l.borrow);
            out += '[';
            append_items(out, l.items);
            out += ']';
            return;
        }
        case Kind::Tuple: {
            const auto& items = v.as_tuple().items;
            InProgress mark(v.object());
            out += '(';
            append_items(out, items);
            // A one-item tuple needs the trailing comma, (5,), to differ from a bracketed value.
            if (items.size() == 1) out += ',';
            out += ')';
            return;
        }
        case Kind::Dict: {
            DictObj& d = v.as_dict();
            InProgress mark(&d);
            if (mark.again) {
                out += "{...}";
                return;
            }
            ReadBorrow b(d.borrow);
            out += '{';
            for (size_t i = 0; i < d.items.size(); ++i) {
                if (i) out += ", ";
                append_display(out, d.items[i].first);
                out += ": ";
                append_display(out, d.items[i].second);
            }
            out += '}';
            return;
        }
        case Kind::Set: {
            SetObj& s = v.as_set();
            InProgress mark(&s);
            if (mark.again) {
                out += "{...}";
                return;
            }
            ReadBorrow b(s.borrow);
            // An empty set is written as set() because {} is the text of an empty Dict.
            if (s.items.empty()) {
                out += "set()";
                return;
            }
            out += '{';
            append_items(out, s.items);
            out += '}';
            return;
        }
        case Kind::Function: out += "<function>"; return;
        case Kind::Pattern:
            out += "re.compile(";
            out += str_repr(v.obj_as<PatternObj>().source);
            out += ')';
            return;
        case Kind::Match: {
            const MatchObj& m = v.obj_as<MatchObj>();
            out += "<re.Match object; span=(";
            // Entry 0 is the whole match; char_index converts its bounds so that the span counts
            // characters.
            out += std::to_string(m.char_index(m.spans[0].start));
            out += ", ";
            out += std::to_string(m.char_index(m.spans[0].end));
            out += "), match=";
            out += str_repr(m.group_text(0));
            out += '>';
            return;
        }
        case Kind::Expr:
        case Kind::Poly: slots_of(v.kind()).text(v, out); return;
        case Kind::Mpf:
            out += "mpf('";
            // Written by way of a float, so the text shows no more digits than float_repr gives.
            out += float_repr(mpf_to_float(v));
            out += "')";
            return;
    }
}

std::string display_value(const Value& v) {
    std::string out;
    append_display(out, v);
    return out;
}

// Applies to the outermost value only: a Str inside a List still gets its quotes. The Fraction 3/4
// gives "3/4" here but Fraction(3, 4) in display_value, and a denominator of 1 is dropped, so 3/1
// gives "3".
std::string to_str(const Value& v) {
    if (v.is(Kind::Str)) return std::string(v.as_str());
    if (v.is(Kind::Fraction)) {
        const Rational& q = v.as_fraction();
        if (q.get_den() == 1) return q.get_num().get_str(10);
        return q.get_num().get_str(10) + "/" + q.get_den().get_str(10);
    }
    return display_value(v);
}

}  // namespace qz::rt
