// qz-probe-render FILE.svg --scale S [--dark] OUT.png, run by `qz-probe
// render`: rasterises one figure document exactly as the window does (number bounding, path clipping, the
// dark theme's colours, the built-in fonts) and writes the straight-alpha
// RGBA image as PNG. Prints "WIDTHxHEIGHT" on success; a document that cannot
// be drawn prints "no image" and exits with 1. It is a program of its own so
// that the rasteriser's libraries load only for this command, not at every
// start of qz-probe.
#include <stb/stb_image_write.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "raster/figure_raster.h"

namespace {

int usage() {
    std::cerr << "usage: qz-probe render FILE.svg --scale S [--dark] OUT.png\n";
    return 2;
}

int render(const std::vector<std::string>& args) {
    std::string in, out;
    float scale = 1.0f;
    bool dark = false, have_scale = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dark") {
            dark = true;
        } else if (a == "--scale") {
            if (i + 1 >= args.size()) return usage();
            const std::string& s = args[++i];
            auto r = std::from_chars(s.data(), s.data() + s.size(), scale);
            if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !(scale > 0) || scale > 64) {
                std::cerr << "render: the scale must be a number above 0 and at most 64\n";
                return 2;
            }
            have_scale = true;
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (in.empty() || out.empty() || !have_scale) return usage();
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::cerr << "render: cannot read " << in << "\n";
        return 2;
    }
    std::stringstream text;
    text << f.rdbuf();
    auto image = qz::raster::render_figure(text.str(), dark, scale);
    if (!image) {
        std::cout << "no image\n";
        return 1;
    }
    if (!stbi_write_png(out.c_str(), static_cast<int>(image->width), static_cast<int>(image->height), 4,
                        image->pixels.data(), static_cast<int>(image->width) * 4)) {
        std::cerr << "render: cannot write " << out << "\n";
        return 2;
    }
    std::cout << image->width << "x" << image->height << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return render(std::vector<std::string>(argv + 1, argv + argc)); }
