/*
 * Draws a playtest's results as one SVG text: a bar, a tick and a dot for each level over two
 * scales, seconds on the left and win rate on the right. PlaytestChart first finds the longest
 * time to fix the time scale, then adds the grid, the levels and last the line through the dots,
 * so later shapes lie on top. The JSON must hold every key read here, as looking up a missing one
 * in a const object is undefined.
 */
#include "app/playtest_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

// The margins hold the title and labels and leave a plot of 608 by 272.
constexpr double kWidth = 720, kHeight = 360, kLeft = 56, kRight = 56, kTop = 40, kBottom = 48;

std::string F(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Text(double x, double y, const std::string& text, const char* anchor, const char* color = "#333") {
    return "<text x=\"" + F(x) + "\" y=\"" + F(y) + "\" text-anchor=\"" + anchor + "\" fill=\"" + color + "\">" +
           text + "</text>\n";
}

// A round top for the time scale.
double NiceTop(double v) {
    // 47 seconds give 60; past 900 it goes up in steps of 600, so 1000 gives 1200.
    for (double step : {10.0, 20.0, 30.0, 60.0, 90.0, 120.0, 180.0, 300.0, 600.0, 900.0})
        if (v <= step) return step;
    return std::ceil(v / 600.0) * 600.0;
}

}  // namespace

std::string PlaytestChart(const nlohmann::ordered_json& playtest) {
    const auto& levels = playtest["levels"];
    double longest = 1;
    for (const auto& l : levels) longest = std::max(longest, l["summary"]["worstTime"].get<double>());
    const double top = NiceTop(longest);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Counts at least one level, so an empty list does not divide by zero. Four levels get 152
    // each.
    const double slot = plotW / static_cast<double>(std::max<std::size_t>(1, levels.size()));
    // SVG's y grows downwards, hence 1 minus the share: 0 seconds lands at 312, the top of the
    // scale at 40.
    auto yTime = [&](double t) { return kTop + plotH * (1 - t / top); };
    auto yRate = [&](double r) { return kTop + plotH * (1 - r); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + F(kWidth) + "\" height=\"" +
                      F(kHeight) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(kWidth / 2, 22, "Playtest: median time (bar, worst as a tick) and win rate (dot) by level", "middle");
    for (int i = 0; i <= 4; ++i) {
        // With a top of 60, the second line is at 108 and reads 45.0 s and 75%.
        const double y = kTop + plotH * i / 4;
        svg += "<line x1=\"" + F(kLeft) + "\" x2=\"" + F(kWidth - kRight) + "\" y1=\"" + F(y) + "\" y2=\"" + F(y) +
               "\" stroke=\"#ddd\"/>\n";
        svg += Text(kLeft - 6, y + 4, F(top * (4 - i) / 4) + " s", "end", "#2a6fdb");
        svg += Text(kWidth - kRight + 6, y + 4, std::to_string(100 * (4 - i) / 4) + "%", "start", "#1a9a4a");
    }
    std::string rateLine;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        const auto& s = l["summary"];
        const double x = kLeft + slot * (static_cast<double>(i) + 0.5);
        const double median = s["medianTime"].get<double>(), worst = s["worstTime"].get<double>();
        // A double, so 3 wins in 4 runs give 0.75 and not 0; at least 1, so a level without runs
        // rates 0.
        const double runs = std::max(1, s["runs"].get<int>());
        const double rate = s["won"].get<int>() / runs;
        const double barW = slot * 0.5;
        svg += "<rect x=\"" + F(x - barW / 2) + "\" y=\"" + F(yTime(median)) + "\" width=\"" + F(barW) +
               "\" height=\"" + F(kTop + plotH - yTime(median)) + "\" fill=\"#2a6fdb\" opacity=\"0.8\"/>\n";
        svg += "<line x1=\"" + F(x - barW / 2) + "\" x2=\"" + F(x + barW / 2) + "\" y1=\"" + F(yTime(worst)) +
               "\" y2=\"" + F(yTime(worst)) + "\" stroke=\"#123\" stroke-width=\"2\"/>\n";
        svg += "<circle cx=\"" + F(x) + "\" cy=\"" + F(yRate(rate)) + "\" r=\"5\" fill=\"#1a9a4a\"/>\n";
        rateLine += (rateLine.empty() ? "" : " ") + F(x) + "," + F(yRate(rate));
        svg += Text(x, kHeight - kBottom + 18, l["scene"].get<std::string>(), "middle");
        // Shows the counts as recorded, so no runs read 0/0.
        svg += Text(x, kHeight - kBottom + 34, s["won"].dump() + "/" + s["runs"].dump(), "middle", "#1a9a4a");
    }
    if (!rateLine.empty())
        svg += "<polyline points=\"" + rateLine + "\" fill=\"none\" stroke=\"#1a9a4a\" stroke-width=\"1.5\"/>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
