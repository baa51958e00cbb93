// Figure documents; see svg.h.
#include "figures/svg.h"

#include <algorithm>

#include "json/json.h"
#include "text/notation.h"
#include "text/replace.h"
#include "text/utf8.h"

namespace qz::figures {

// Wraps the markup drawn for a figure into a complete SVG document and lists the results as JSON.
// svg_document drops content that cannot be shown, numbers the figure by its place in the caller's
// list, escapes title and caption, and appends the record that figures_json writes out. The body
// goes in as markup without escaping, so texts inside it must have been escaped where they were
// written. The style sheet below is likewise copied unescaped and so may hold no '<' or '&'.
const std::string_view kStyleSheet =
    ".qzp-g{stroke:#8a879455;stroke-width:1}"
    ".qzp-f{fill:none;stroke:#8a8794}"
    ".qzp-t{fill:#6b6877;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".qzp-l{fill:#66636f;font-size:15px;font-weight:600}"
    ".qzp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".qzp-c2,.qzp-c3,.qzp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".qzp-c2{stroke:#18a874}"
    ".qzp-c3{stroke:#7a5cf0}"
    ".qzp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".qzp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".qzp-mt{fill:#0f7a54;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".qzp-d{fill:#e0306f}"
    ".qzp-d2{fill:#18a874}"
    ".qzp-d3{fill:#7a5cf0}"
    ".qzp-d4{fill:#8a8794}"
    ".qzp-b{fill:#e0306f99}"
    ".qzp-b2{fill:#18a87499}"
    ".qzp-b3{fill:#7a5cf099}"
    ".qzp-b4{fill:#8a879473}"
    ".qzp-s{fill:#e0306f40}"
    ".qzp-s2{fill:#18a87440}"
    ".qzp-s3{fill:#7a5cf040}"
    ".qzp-s4{fill:#8a879440}"
    ".qzp-bt{fill:#66636f;font-size:13px;font-weight:600}"
    ".qzp-lt{fill:#66636f;font-size:13px}"
    ".qzp-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".qzp-vt{fill:#0f7a54;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".qzp-hp{fill:#e0306f}"
    ".qzp-hn{fill:#7a5cf0}"
    ".qzp-ht{fill:#66636f;font-family:ui-monospace,Menlo,Consolas,monospace}"
    // Labels that may lie over lines, curves and bands keep a halo in the
    // card's colour around their glyphs, so that what passes under them
    // never touches a letter.
    ".qzp-mt,.qzp-bt,.qzp-lt,.qzp-vt{stroke:#fffffe;stroke-width:3.5;stroke-linejoin:round;paint-order:stroke}";

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A length of 0 marks a byte that starts no well-formed sequence. It costs one replacement
        // character and the scan resumes at the very next byte, so a valid character after it
        // survives.
        const size_t len = utf8::sequence_length(text, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (len > 1) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        const char c = text[i++];
        // The apostrophe is left as it is, so an escaped text used as an attribute value belongs
        // between double quotes.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': case '\n': case '\r': out.push_back(c); break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
                break;
        }
    }
    return out;
}

std::string slug_base(std::string_view key) {
    std::string out(key);
    for (char& c : out)
        if (c == '_') c = '-';
    return out;
}

using text::replace_all;

// Looks for =" and steps back over name characters to find the attribute, then reads on to the
// closing quote. r="nan" is caught, while class="info" is not, because class is not in the list of
// numeric names.
bool writes_non_finite(std::string_view body) {
    static constexpr std::string_view kNumeric[] = {
        "x",      "y", "x1",     "y1",        "x2",        "y2",           "cx",           "cy",      "r",      "rx",
        "ry",     "width", "height", "d", "points", "transform", "font-size", "fill-opacity", "stroke-width", "opacity"};
    const auto is_name = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    };
    size_t at = 0;
    while ((at = body.find("=\"", at)) != std::string_view::npos) {
        size_t start = at;
        while (start > 0 && is_name(body[start - 1])) --start;
        const std::string_view name = body.substr(start, at - start);
        const size_t open = at + 2;
        const size_t close = body.find('"', open);
        if (close == std::string_view::npos) break;
        // Moves past the value before the name is tested, so that skipping an attribute still
        // advances and text inside the quotes is not searched for attributes.
        at = close + 1;
        if (std::find(std::begin(kNumeric), std::end(kNumeric), name) == std::end(kNumeric)) continue;
        // Numbers, path letters and transform words never spell these.
        const std::string_view value = body.substr(open, close - open);
        if (value.find("nan") != std::string_view::npos || value.find("inf") != std::string_view::npos) return true;
    }
    return false;
}

void svg_document(std::string_view caption_suffix, std::string_view base, std::vector<Figure>& figures,
                  const std::optional<FigureContent>& content) {
    if (!content) return;
    // A coordinate that is not a finite number would put the element
    // nowhere (or the renderer off its stride): the figure is not drawn.
    if (writes_non_finite(content->body)) return;
    // The caption's own words in the same notation; the inputs as the user
    // wrote them follow unchanged.
    std::string caption = text::shown_notation(content->caption);
    caption += caption_suffix;
    if (figures.size() >= kMaxFigures) return;
    // Counts only figures that were added, so refused content leaves no gap in the numbers. With
    // the base "quad-roots" and two figures present, the id is qzr-quad-roots-3 and the slug
    // quad-roots-live-3.
    const std::string n = std::to_string(figures.size() + 1);
    const std::string id = "qzr-" + std::string(base) + "-" + n;
    std::string slug = std::string(base) + "-live-" + n;
    // The title in the notation the page shows its labels in (x², gᵀ g).
    std::string title = text::shown_notation(content->title);

    std::string doc;
    doc.reserve(kStyleSheet.size() + content->body.size() + 512);
    // The -t and -d ids named here must match those on the title and desc elements below, or
    // assistive software finds no name or description for the image.
    doc += "<svg class=\"qzp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"";
    doc += id;
    doc += "-t\" aria-describedby=\"";
    doc += id;
    doc += "-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\""
           " width=\"520\" height=\"340\"><style>";
    doc += kStyleSheet;
    doc += "</style><title id=\"";
    doc += id;
    doc += "-t\">";
    doc += xml_escape(title);
    doc += "</title><desc id=\"";
    doc += id;
    doc += "-d\">";
    doc += xml_escape(caption);
    doc += "</desc>";
    // Clip path ids have to differ between figures placed in one page, or a url(#...) could pick
    // up another figure's rectangle. Building them from the figure's id ensures that within the
    // list.
    doc += replace_all(content->body, "CLIPID", id + "-k");
    doc += "</svg>";
    // The moves have to come last, because the document was built from title and caption.
    figures.push_back(Figure{std::move(slug), std::move(title), std::move(doc), std::move(caption)});
}

// Title and caption go out as plain text while the svg string holds escaped copies, so a page that
// inserts the first two into markup has to escape them itself.
std::string figures_json(const std::vector<Figure>& figures) {
    json::Value list = json::Value::array();
    for (const Figure& f : figures) {
        json::Value o = json::Value::object();
        o.add("slug", json::Value::string(f.slug));
        o.add("title", json::Value::string(f.title));
        o.add("svg", json::Value::string(f.svg));
        o.add("caption", json::Value::string(f.caption));
        list.push_back(std::move(o));
    }
    return json::write_json(list);
}

}  // namespace qz::figures
