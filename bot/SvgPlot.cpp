/*
 * Draws line series into one SVG text. AddSeries stores the data, and Render first finds the x
 * range common to the stored series, then writes background, title, frame, grid and x labels, and
 * last the series with their axis labels and names. Later elements cover earlier ones in SVG, so
 * the lines lie on top of the grid. Each series is scaled to its own top, so heights compare
 * within a series, not between two.
 */
#include "bot/SvgPlot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace df {

namespace {

constexpr double kWidth = 1000, kHeight = 420, kLeft = 70, kRight = 70, kTop = 50, kBottom = 60;

// Goes character by character over the input, so the & of an entity it has just written is not
// escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// For pixel positions: one decimal is fine enough and keeps the text short.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// For axis labels: %g drops trailing zeros, so 0.25 stays "0.25" and 7 is "7", not "7.0".
std::string Label(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

void SvgPlot::AddSeries(std::string name, std::string colour, std::vector<double> x, std::vector<double> y, double top) {
    // Render divides by `top`, so zero or less becomes 1.
    series_.push_back({std::move(name), std::move(colour), std::move(x), std::move(y), top > 0 ? top : 1});
}

std::string SvgPlot::Render() const {
    // The limits start the wrong way round, so the first x replaces both; if they are still
    // crossed afterwards, there were no points.
    double xMin = 1e300, xMax = -1e300;
    for (const Series& s : series_)
        for (double x : s.x) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
        }
    if (xMin > xMax) xMin = 0, xMax = 1;
    // A single x value would make the range zero and px divide by it.
    if (xMax == xMin) xMax = xMin + 1;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // The plot is 860 wide and 310 high. With x from 1 to 11, x = 6 lands at 70 + 430 = 500.
    auto px = [&](double x) { return kLeft + (x - xMin) / (xMax - xMin) * plotW; };
    // SVG counts y downwards, hence the subtraction: half of `top` lands at 50 + 310 - 155 = 205.
    // Values beyond the range are held at the frame's edge.
    auto py = [&](double y, double top) { return kTop + plotH - std::clamp(y / top, 0.0, 1.0) * plotH; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << kWidth / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">" << Escape(title_) << "</text>\n";
    // Frame, grid and the x axis.
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#444\"/>\n";
    for (int i = 1; i < 4; ++i) {
        // Quarters of the height. The axis labels below stand at quarters of each `top`, so the
        // same lines serve every series.
        double y = kTop + plotH * i / 4;
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << Number(y) << "\" x2=\"" << kLeft + plotW << "\" y2=\"" << Number(y)
            << "\" stroke=\"#ddd\"/>\n";
    }
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        double x = xMin + (xMax - xMin) * i / ticks;
        svg << "<text x=\"" << Number(px(x)) << "\" y=\"" << kTop + plotH + 18 << "\" text-anchor=\"middle\">"
            << Label(static_cast<double>(static_cast<long>(x + 0.5))) << "</text>\n";
    }
    svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 15 << "\" text-anchor=\"middle\">" << Escape(xLabel_)
        << "</text>\n";
    // Each series with its axis: the first on the left, the second on the right.
    for (size_t k = 0; k < series_.size(); ++k) {
        const Series& s = series_[k];
        // Series take the left and right side in turn; a third one would write its labels over the
        // first one's.
        const bool left = k % 2 == 0;
        const double axisX = left ? kLeft - 8 : kLeft + plotW + 8;
        for (int i = 0; i <= 4; ++i) {
            double v = s.top * i / 4;
            svg << "<text x=\"" << Number(axisX) << "\" y=\"" << Number(py(v, s.top) + 4) << "\" text-anchor=\""
                << (left ? "end" : "start") << "\" fill=\"" << s.colour << "\">" << Label(v) << "</text>\n";
        }
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.5\" points=\"";
        // Stops at the shorter of the two lists, so a value without a partner is not drawn.
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) svg << Number(px(s.x[i])) << ',' << Number(py(s.y[i], s.top)) << ' ';
        svg << "\"/>\n";
        // The names stand above the frame in their line's colour, 220 apart: at 80, then 300.
        svg << "<text x=\"" << kLeft + 10 + 220 * k << "\" y=\"" << kTop - 8 << "\" fill=\"" << s.colour << "\">" << Escape(s.name)
            << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace df
