// Plot axes, curves and legends inside the plot area of the figure canvas:
// x from 96 to 504 and y from 44 (top) to 278 (bottom).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz::figures {

inline constexpr double kPlotLeft = 96;
inline constexpr double kPlotRight = 504;
inline constexpr double kPlotTop = 44;
inline constexpr double kPlotBottom = 278;

struct AxisScale {
    double min = 0;
    double max = 1;
    double start = 0;  // pixel of min
    double end = 1;    // pixel of max
    bool logarithmic = false;

    // The pixel of v; values outside the range map outside the area.
    double map(double v) const;
};

struct PlotPoint {
    bool present = false;
    double x = 0;
    double y = 0;
};

struct PlotSeries {
    std::string label;
    std::vector<PlotPoint> points;
};

// The text answer at one sweep point.
struct BandEntry {
    double x = 0;
    std::optional<std::string> text;
};

// Classes of series i (curve, dot, legend swatch) and of band text k.
std::string_view curve_class(size_t i);
std::string_view dot_class(size_t i);
std::string_view swatch_class(size_t i);
std::string_view band_class(size_t k);

std::vector<double> axis_ticks(const AxisScale& scale);
std::string curve_path(const std::vector<PlotPoint>& points, const AxisScale& x, const AxisScale& y);
// The frame, the ticks of the axes that are given and the axis labels,
// written by text::shown_notation (x², gᵀ g, −Q⁻¹ c).
void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               std::string_view x_label, std::string_view y_label, std::string_view subtitle);
// Entries are (text, class); right-aligned at the top right, at most 4.
void draw_legend(std::string& body, const std::vector<std::pair<std::string, std::string>>& entries);

struct CurvePlot {
    std::vector<PlotSeries> series;
    std::vector<BandEntry> bands;
    std::string x_label;
    double x_min = 0;
    double x_max = 1;
    std::string y_label;
    PlotPoint marker;
    std::string marker_label;
    std::string subtitle;
    bool discrete = false;
    bool logarithmic = false;  // allows a logarithmic x axis
};

// The body of a complete curve plot.
std::string axes_and_ticks(const CurvePlot& plot);

}  // namespace qz::figures
