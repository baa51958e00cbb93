
#include "topics/calculus_geometry.h"

#include <cmath>

#include "kit/kit.h"
#include "topics/calculus_common.h"

namespace qz::opt {

using calc::py_float;
using kit::Flt;
using kit::Num;
using rt::Value;

namespace {

constexpr double kPi = 3.141592653589793;

// x ** y for floats: the C power, as the runtime's float power; a finite
// base whose power overflows is an Overflow error.
Flt power(Flt x, double y) {
    const double r = std::pow(x.v, y);
    if (std::isinf(r) && std::isfinite(x.v)) kit::fail(rt::PyError::overflow());
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Closed can of least surface

rt::PyResult can_min_surface(std::span<const Value> args) {
    return kit::bind<1>("can_min_surface", args, [](const Value& V_) -> Value {
        require_finite_inputs({V_});
        const Flt V = Flt::of(V_);
        if (V <= Flt(0.0)) kit::fail_value("the volume must be > 0");
        const Flt pi = kPi;
        const Flt r0 = power(V / (Flt(2.0) * pi), 1.0 / 3.0);
        // One Newton step on the numerator of A'(r): 4 pi r^3 - 2V.
        const Flt r = r0 - ((Flt(4.0) * pi) * power(r0, 3.0) - Flt(2.0) * V) / ((Flt(12.0) * pi) * power(r0, 2.0));
        const Flt h = V / ((pi * r) * r);
        const Flt A = ((Flt(2.0) * pi) * r) * r + (Flt(2.0) * V) / r;
        kit::Outputs o;
        o.add("radius", r.v);
        o.add("height", h.v);
        o.add("min_area", A.v);
        return o.dict();
    });
}

rt::PyResult check_can_min_surface(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Flt V = Flt::of(in["V"]);
        const Flt r = Flt::of(res["radius"]), h = Flt::of(res["height"]), A = Flt::of(res["min_area"]);
        const Flt pi = kPi;
        const Flt fourpi_r = (Flt(4.0) * pi) * r;
        const Flt t1 = kit::fabs(fourpi_r - (Flt(2.0) * V) / power(r, 2.0)) / kit::fmax2(Flt(1.0), fourpi_r);
        const Flt t2 = kit::rel_gap((h * pi) * power(r, 2.0), V);
        const Flt t3 = kit::rel_gap(A, (Flt(2.0) * pi) * power(r, 2.0) + ((Flt(2.0) * pi) * r) * h);
        return kit::max_of(std::vector<Flt>{t1, t2, t3});
    });
}

// ---------------------------------------------------------------------------
// Largest fenced rectangle

rt::PyResult fence_max_area(std::span<const Value> args) {
    return kit::bind<2>("fence_max_area", args, [](const Value& L_, const Value& wall) -> Value {
        require_finite_inputs({L_});
        if (Num::of(L_) <= Num::integer(0)) kit::fail_value("the fence length must be > 0");
        const Num L = Num::exact(kit::exact_of(L_));
        const Num two = Num::integer(2), four = Num::integer(4);
        double width, length, area;
        if (rt::is_truthy(wall)) {
            const Num w = L / four;
            width = py_float(w);
            length = py_float(L - two * w);
            area = py_float(w * (L - two * w));
        } else {
            width = py_float(L / four);
            length = py_float(L / four);
            area = py_float((L * L) / Num::integer(16));
        }
        // A fence so short that a side or the area falls below the normal
        // range of a double would be shown as 0 or with few digits left.
        if (area < DBL_MIN || width < DBL_MIN || length < DBL_MIN)
            kit::fail_value("with this fence length the largest area is smaller than the smallest number this "
                            "program can represent (about 1e-308): it is effectively zero");
        kit::Outputs o;
        o.add("width", width);
        o.add("length", length);
        o.add("max_area", area);
        return o.dict();
    });
}

rt::PyResult check_fence_max_area(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Flt L = Flt::of(in["L"]);
        const bool wall = rt::is_truthy(in.get("wall"));
        const Flt width = Flt::of(res["width"]), length = Flt::of(res["length"]);
        const Flt t1 = kit::rel_gap(Flt::of(res["max_area"]), width * length);
        const Flt used = wall ? Flt(2.0) * width + length : Flt(2.0) * (width + length);
        const Flt t2 = kit::rel_gap(used, L);
        const Flt d = wall ? L - Flt(4.0) * width : width - length;
        const Flt t3 = kit::fabs(d) / kit::fmax2(Flt(1.0), L);
        return kit::max_of(std::vector<Flt>{t1, t2, t3});
    });
}

// ---------------------------------------------------------------------------
// Open box of largest volume

rt::PyResult open_box_max_volume(std::span<const Value> args) {
    return kit::bind<2>("open_box_max_volume", args, [](const Value& L_, const Value& W_) -> Value {
        require_finite_inputs({L_, W_});
        const Flt L = Flt::of(L_), W = Flt::of(W_);
        if (L <= Flt(0.0) || W <= Flt(0.0)) kit::fail_value("the sheet dimensions must be > 0");
        // The smaller root of 12x^2 - 4(L+W)x + LW = 0, written without the
        // difference (L+W) - sqrt(L^2 - LW + W^2) that cancels for thin
        // sheets: x = LW / (2((L+W) + sqrt(...))), with the sides measured in
        // the longer one (t = short / long in (0, 1]) so that nothing
        // overflows or underflows: x = short / (2((1+t) + sqrt((1-t) + t^2))).
        const Flt longer = kit::fmax2(L, W), shorter = kit::fmin2(L, W);
        const Flt t = shorter / longer;
        const Flt cut = shorter / (Flt(2.0) * ((Flt(1.0) + t) + kit::sqrt((Flt(1.0) - t) + t * t)));
        if (cut.v < DBL_MIN)
            kit::fail_value("the sheet is too narrow: the best cut is below the smallest number this program can "
                            "represent");
        // The same bits for an L by W and a W by L sheet.
        const Flt volume = cut * ((L - Flt(2.0) * cut) * (W - Flt(2.0) * cut));
        if (volume.v < DBL_MIN)
            kit::fail_value("with this sheet the largest volume is smaller than the smallest number this program "
                            "can represent (about 1e-308): it is effectively zero");
        kit::Outputs o;
        o.add("cut", cut.v);
        o.add("max_volume", volume.v);
        return o.dict();
    });
}

rt::PyResult check_open_box_max_volume(const Value& inputs, const Value& result) {
    return calc::certified(result, [&]() -> Flt {
        const kit::DictView in(inputs), res(result);
        const Flt cut = Flt::of(res["cut"]), L = Flt::of(in["L"]), W = Flt::of(in["W"]);
        // V'(cut) / (L W) = 12 a b - 4 a - 4 b + 1 with a = cut / W and
        // b = cut / L: every term is of order 1 whatever the sheet's size, so
        // the residual is relative to the terms' sum and nothing overflows.
        const Flt a = cut / W, b = cut / L;
        const Flt ab12 = Flt(12.0) * (a * b);
        const Flt d = ((ab12 - Flt(4.0) * a) - Flt(4.0) * b) + Flt(1.0);
        const Flt t1 = kit::fabs(d) / (((ab12 + Flt(4.0) * a) + Flt(4.0) * b) + Flt(1.0));
        const Flt v = (cut * (L - Flt(2.0) * cut)) * (W - Flt(2.0) * cut);
        const Flt mv = Flt::of(res["max_volume"]);
        // Relative to the volume itself, however small.
        const Flt gap = kit::fabs(mv - v);
        const Flt t2 = gap == Flt(0.0) ? Flt(0.0) : gap / kit::fmax2(kit::fabs(mv), kit::fabs(v));
        const bool inside = Flt(0.0) < cut && cut < kit::fmin2(L, W) / Flt(2.0);
        const Flt t3 = inside ? 0.0 : 1.0;
        return kit::max_of(std::vector<Flt>{t1, t2, t3});
    });
}

}  // namespace qz::opt
