// The figure rasteriser: attribute sanitising, path clipping, dark-theme
// recolouring, and rendering with librsvg over a private font setup.
#include "raster/figure_raster.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include "embedded.h"
#include "figures/palette.h"

namespace qz::raster {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_name_char(char c) { return is_digit(c) || is_letter(c) || c == '-' || c == '_'; }

// Reads a whole token as a 64-bit float the way a plain decimal reader does:
// optional sign, digits with an optional point, optional exponent. A value
// too large for a double reads as an infinity, a value too small as zero.
std::optional<double> parse_f64(std::string_view t) {
    bool negative = false;
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ptr != body.data() + body.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal magnitude: position of the first significant digit plus
        // the exponent decides between overflow and underflow.
        size_t epos = body.find_first_of("eE");
        std::string_view mant = body.substr(0, epos);
        long long exp = 0;
        if (epos != std::string_view::npos) {
            std::string_view e = body.substr(epos + 1);
            bool eneg = !e.empty() && e[0] == '-';
            if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
            for (char c : e) exp = std::min<long long>(exp * 10 + (c - '0'), 1LL << 40);
            if (eneg) exp = -exp;
        }
        size_t point = mant.find('.');
        std::string_view ip = mant.substr(0, point);
        size_t first = ip.find_first_not_of('0');
        long long mag;
        if (first != std::string_view::npos) {
            mag = static_cast<long long>(ip.size() - first);
        } else {
            std::string_view fp = point == std::string_view::npos ? std::string_view() : mant.substr(point + 1);
            size_t nz = fp.find_first_not_of('0');
            mag = nz == std::string_view::npos ? -(1LL << 41) : -static_cast<long long>(nz);
        }
        v = mag + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

const std::array<std::string_view, 15> kNumericAttributes = {
    "d", "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx", "ry", "width", "height", "points"};

bool is_numeric_attribute(std::string_view name) {
    return std::find(kNumericAttributes.begin(), kNumericAttributes.end(), name) != kNumericAttributes.end();
}

struct Segment {
    char command;
    std::vector<double> numbers;
};

// Liang and Barsky: the visible part [t0, t1] of P + t (Q - P), or none.
std::optional<std::pair<double, double>> clip_line(double px, double py, double qx, double qy) {
    const double dx = qx - px, dy = qy - py;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - kClipLeft, kClipRight - px, py - kClipTop, kClipBottom - py};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    return std::make_pair(t0, t1);
}

bool inside_box(double x, double y) {
    return x >= kClipLeft && x <= kClipRight && y >= kClipTop && y <= kClipBottom;
}

std::string clip_path(const std::vector<Segment>& segments) {
    std::string out;
    std::optional<std::pair<double, double>> previous;
    bool pen_down = false;
    std::pair<double, double> last{0, 0};
    auto point_text = [&](char cmd, double x, double y) {
        out += cmd;
        out += trim_number(x);
        out += ',';
        out += trim_number(y);
        out += ' ';
    };
    for (const Segment& s : segments) {
        for (size_t i = 0; i + 1 < s.numbers.size(); i += 2) {
            const double x = s.numbers[i], y = s.numbers[i + 1];
            const bool line_end = previous && (s.command == 'L' || i > 0);
            if (!line_end) {
                pen_down = false;
                if (inside_box(x, y)) {
                    point_text('M', x, y);
                    pen_down = true;
                    last = {x, y};
                }
            } else {
                const auto [px, py] = *previous;
                if (auto t = clip_line(px, py, x, y)) {
                    const double ex = px + t->first * (x - px), ey = py + t->first * (y - py);
                    const double xx = px + t->second * (x - px), xy = py + t->second * (y - py);
                    if (!(pen_down && last.first == ex && last.second == ey)) point_text('M', ex, ey);
                    point_text('L', xx, xy);
                    pen_down = true;
                    last = {xx, xy};
                }
            }
            previous = std::make_pair(x, y);
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty()) out = "M0,0";
    return out;
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// The value of attribute `name` inside the element text `element`, or none.
std::optional<std::string_view> attribute(std::string_view element, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = element.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t start = at + key.size();
    const size_t end = element.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return element.substr(start, end - start);
}

// ---- Text over coloured marks -------------------------------------------

struct Colour {
    double r, g, b;  // 0..255
};

// The page's card colour (behind every figure) and its text colour, by theme.
constexpr Colour kCardLight{0xff, 0xff, 0xff}, kTextLight{0x1d, 0x1b, 0x26};
constexpr Colour kCardDark{0x1d, 0x1c, 0x25}, kTextDark{0xe8, 0xe6, 0xef};

// A colour written "#rrggbb" (lower-case hex digits).
constexpr Colour hex_colour(std::string_view hex) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    const auto byte = [&](size_t at) { return static_cast<double>(digit(hex[at]) * 16 + digit(hex[at + 1])); };
    return Colour{byte(1), byte(3), byte(5)};
}

// The fill of a disc or heat-map class as the theme draws it (the grey disc
// takes the dark palette's grey in the dark theme).
std::optional<Colour> class_fill(std::string_view cls, bool dark) {
    if (cls == "qzp-d" || cls == "qzp-hp") return hex_colour("#e0306f");
    if (cls == "qzp-d2") return hex_colour("#18a874");
    if (cls == "qzp-d3" || cls == "qzp-hn") return hex_colour("#7a5cf0");
    if (cls == "qzp-d4") return hex_colour(figures::themed_colour("#8a8794", dark));
    return std::nullopt;
}

double luminance(Colour c) {
    const auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Of the theme's two ink colours, card and text, the one that stands out
// more from a mark of colour `under`, written as an inline style.
std::string ink_style(Colour under, bool dark) {
    const Colour card = dark ? kCardDark : kCardLight;
    const Colour text = dark ? kTextDark : kTextLight;
    Colour ink = contrast(card, under) >= contrast(text, under) ? card : text;
    // Where neither reaches 4.5 : 1 (a mid-bright mark), black or white
    // does: every colour stands out from one of them by more than that.
    if (contrast(ink, under) < 4.5) {
        constexpr Colour kBlack{0, 0, 0}, kWhite{0xff, 0xff, 0xff};
        ink = contrast(kBlack, under) >= contrast(kWhite, under) ? kBlack : kWhite;
    }
    // The letter sits on its mark: no halo in the card's colour around it.
    char buf[48];
    std::snprintf(buf, sizeof buf, " style=\"fill:#%02x%02x%02x;stroke:none\"", static_cast<unsigned>(ink.r),
                  static_cast<unsigned>(ink.g), static_cast<unsigned>(ink.b));
    return buf;
}

// Texts written on a mark take an ink that stands out from it, in both
// themes: a network node's letter (a "qzp-bt" text right after its
// "qzp-d".."qzp-d4" disc, at the disc's cx) and a heat-map cell's number (a
// "qzp-ht" text right after its "qzp-hp" or "qzp-hn" cell, whose colour is
// the class colour at the cell's fill-opacity over the card). A label beside
// a point (another x than the disc's centre) keeps the theme's grey.
void ink_texts_on_marks(std::string& s, bool dark) {
    static constexpr std::string_view kDisc = "<circle class=\"qzp-d";
    static constexpr std::string_view kCell = "<rect class=\"qzp-h";
    size_t pos = 0;
    while ((pos = s.find('<', pos)) != std::string::npos) {
        const std::string_view here = std::string_view(s).substr(pos);
        const bool disc = here.starts_with(kDisc);
        const bool cell = here.starts_with(kCell);
        if (!disc && !cell) {
            ++pos;
            continue;
        }
        const size_t end = s.find("/>", pos);
        if (end == std::string::npos) return;
        const std::string_view mark = std::string_view(s).substr(pos, end - pos);
        const size_t next = end + 2;
        pos = next;
        const std::optional<std::string_view> cls = attribute(mark, "class");
        std::optional<Colour> fill = cls ? class_fill(*cls, dark) : std::nullopt;
        if (!fill) continue;
        const std::string_view letter_tag = disc ? "<text class=\"qzp-bt\"" : "<text class=\"qzp-ht\"";
        if (std::string_view(s).substr(next, letter_tag.size()) != letter_tag) continue;
        const size_t letter_end = s.find('>', next);
        if (letter_end == std::string::npos) continue;
        if (disc) {
            const std::optional<std::string_view> cx = attribute(mark, "cx");
            const std::optional<std::string_view> x =
                attribute(std::string_view(s).substr(next, letter_end - next), "x");
            if (!cx || !x || *cx != *x) continue;
        } else {
            double alpha = 1.0;
            if (const std::optional<std::string_view> o = attribute(mark, "fill-opacity")) {
                const std::optional<double> a = parse_f64(*o);
                if (!a || !std::isfinite(*a)) continue;
                alpha = std::clamp(*a, 0.0, 1.0);
            }
            const Colour card = dark ? kCardDark : kCardLight;
            fill = Colour{alpha * fill->r + (1 - alpha) * card.r, alpha * fill->g + (1 - alpha) * card.g,
                          alpha * fill->b + (1 - alpha) * card.b};
        }
        s.insert(next + letter_tag.size(), ink_style(*fill, dark));
    }
}

// ---- Private font setup -------------------------------------------------

// The fonts live in anonymous memory files, reachable by path only from this
// process, so nothing is written to disk and no system font is ever seen.
bool add_memory_font(FcConfig* config, std::string_view data, const char* name) {
    int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The descriptor stays open for the whole run: the renderer reopens the
    // file by path whenever a thread first draws text.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

constexpr const char* kFontRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last" binding="same"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

}  // namespace

FcConfig* figure_render_options() {
    static FcConfig* config = [] {
        FcConfig* c = FcConfigCreate();
        if (!c) return c;
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kFontRules), FcFalse);
        add_memory_font(c, assets::font_sans(), "DejaVuSans.ttf");
        add_memory_font(c, assets::font_sans_bold(), "DejaVuSans-Bold.ttf");
        add_memory_font(c, assets::font_mono(), "DejaVuSansMono.ttf");
        // The process-wide configuration becomes this one too, so that the
        // text library's own start-up never loads the system's fonts.
        FcConfigReference(c);
        FcConfigSetCurrent(c);
        return c;
    }();
    return config;
}

namespace {

// Each thread draws text through its own font map, bound to the private
// configuration before its first use.
void use_private_fonts() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    FcConfig* config = figure_render_options();
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) return;
    if (config && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    g_object_unref(map);
}

uint32_t image_side(double user_units, float scale) {
    float v = std::ceil(static_cast<float>(user_units) * scale);
    uint32_t side;
    if (!(v > 0)) side = 0;  // negative or not a number
    else if (v >= 4294967295.0f) side = UINT32_MAX;
    else side = static_cast<uint32_t>(v);
    return std::clamp<uint32_t>(side, 1, kMaxImageSide);
}

}  // namespace

std::string trim_number(double v) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s.empty() || s == "-") return "0";
    return s;
}

void clamp_svg_number(std::string_view token, std::string& out) {
    std::optional<double> v = parse_f64(token);
    if (!v || std::fabs(*v) <= kNumberBound) {
        out += token;
        return;
    }
    if (!std::isfinite(*v)) {
        out += '0';
        return;
    }
    out += trim_number(std::clamp(*v, -kNumberBound, kNumberBound));
}

std::string sanitise_svg_numbers(std::string_view value) {
    std::string out, token;
    out.reserve(value.size());
    auto flush = [&] {
        if (!token.empty()) clamp_svg_number(token, out);
        token.clear();
    };
    for (char c : value) {
        if (is_digit(c) || c == '.') {
            token += c;
        } else if (c == '+' || c == '-') {
            if (token.empty() || token.back() == 'e' || token.back() == 'E') {
                token += c;
            } else {
                flush();
                out += c;
            }
        } else if (c == 'e' || c == 'E') {
            if (!token.empty()) token += c;
            else out += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

std::string rewrite_path(std::string_view d) {
    std::vector<Segment> segments;
    bool clippable = true;
    bool any_number = false;
    bool within = true;
    std::string number;
    auto end_number = [&] {
        if (number.empty()) return;
        any_number = true;
        std::optional<double> v = parse_f64(number);
        if (!v || segments.empty()) {
            clippable = false;
        } else {
            segments.back().numbers.push_back(*v);
            if (!(*v >= -kClipThreshold && *v <= kClipThreshold)) within = false;
        }
        number.clear();
    };
    for (char c : d) {
        if (is_letter(c) && c != 'e' && c != 'E') {
            end_number();
            segments.push_back(Segment{c, {}});
        } else if (c == 'e' || c == 'E') {
            number += c;
        } else if (c == ' ' || c == ',') {
            end_number();
        } else if (c == '-') {
            if (!number.empty() && (number.back() == 'e' || number.back() == 'E')) {
                number += c;
            } else {
                end_number();
                number += c;
            }
        } else {
            number += c;
        }
    }
    end_number();
    for (const Segment& s : segments)
        if ((s.command != 'M' && s.command != 'L') || s.numbers.size() % 2 != 0) clippable = false;
    if (!clippable) return sanitise_svg_numbers(d);
    if (!any_number || within) return std::string(d);
    return clip_path(segments);
}

std::string prepare_svg(std::string_view svg, bool dark) {
    std::string out;
    out.reserve(svg.size() + 64);
    size_t pos = 0;
    while (true) {
        size_t eq = svg.find("=\"", pos);
        if (eq == std::string_view::npos) break;
        size_t name_start = eq;
        while (name_start > 0 && is_name_char(svg[name_start - 1])) --name_start;
        size_t value_start = eq + 2;
        size_t close = svg.find('"', value_start);
        if (close == std::string_view::npos) break;
        out.append(svg.substr(pos, value_start - pos));
        std::string_view name = svg.substr(name_start, eq - name_start);
        std::string_view value = svg.substr(value_start, close - value_start);
        if (is_numeric_attribute(name) && name_start > 0 && svg[name_start - 1] == ' ') {
            out += name == "d" ? rewrite_path(value) : sanitise_svg_numbers(value);
        } else {
            out.append(value);
        }
        out += '"';
        pos = close + 1;
    }
    out.append(svg.substr(pos));
    if (dark)
        for (const figures::ColourSwap& swap : figures::kDarkPalette) replace_all(out, swap.light, swap.dark);
    ink_texts_on_marks(out, dark);
    return out;
}

std::optional<RasterImage> render_figure(std::string_view svg, bool dark, float scale) {
    if (svg.empty()) return std::nullopt;
    const std::string text = prepare_svg(svg, dark);
    use_private_fonts();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (error) g_error_free(error);
    if (!handle) return std::nullopt;
    // Size in user units: the document's width and height, else its view
    // box, else 100 x 100.
    double uw = 0, uh = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &uw, &uh)) {
        gboolean has_w, has_h, has_vb;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(handle, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
        if (has_vb) {
            uw = vb.width;
            uh = vb.height;
        } else {
            uw = uh = 100;
        }
    }
    const uint32_t w = image_side(uw, scale), h = image_side(uh, scale);
    // Cairo draws straight into the image's own (cleared) pixels, which are
    // then turned from premultiplied native-endian ARGB words into straight
    // RGBA bytes in place: one buffer, touched once, instead of a surface
    // and a copy.
    RasterImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    const int stride = static_cast<int>(w) * 4;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(w)) != stride) {
        g_object_unref(handle);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                   static_cast<int>(w), static_cast<int>(h), stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    RsvgRectangle viewport{0, 0, uw, uh};
    error = nullptr;
    rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    uint8_t* px = image.pixels.data();
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i, px += 4) {
        uint32_t p;
        std::memcpy(&p, px, 4);
        if (p == 0) continue;  // transparent: already 0, 0, 0, 0
        const uint8_t a = p >> 24;
        uint8_t c[3] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
        if (a == 0) {
            c[0] = c[1] = c[2] = 0;
        } else if (a != 255) {
            const double f = a / 255.0;
            for (uint8_t& v : c) v = static_cast<uint8_t>(std::clamp(std::floor(v / f + 0.5), 0.0, 255.0));
        }
        px[0] = c[0];
        px[1] = c[1];
        px[2] = c[2];
        px[3] = a;
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

}  // namespace qz::raster
