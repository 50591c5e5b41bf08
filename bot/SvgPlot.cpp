/*
 * Stores named series and turns them into one SVG text of fixed size. AddSeries only collects;
 * Render works everything out from the stored series and changes none of them. It finds the x
 * range first, then lays out the key, whose rows decide how much height is left for the frame, and
 * only then maps data to pixels. The first series added on each side sets that side's range, so
 * the order of adding matters.
 */
#include "bot/SvgPlot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace df {

namespace {

constexpr double kWidth = 1000, kHeight = 420, kLeft = 70, kRight = 70, kTop = 50, kBottom = 60;

// Works character by character, so the & of an entity just written is not escaped again.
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

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

std::string Label(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

void SvgPlot::AddSeries(std::string name, std::string colour, std::vector<double> x, std::vector<double> y, double top,
                        PlotStyle style) {
    // Render divides by the first top of each axis, so a zero or negative one becomes 1.
    series_.push_back({std::move(name), std::move(colour), std::move(x), std::move(y), top > 0 ? top : 1, style});
}

std::string SvgPlot::Render() const {
    double xMin = 1e300, xMax = -1e300;
    for (const Series& s : series_)
        for (double x : s.x) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
        }
    // Without any x value the bounds are still crossed; 0 to 1 stands in.
    if (xMin > xMax) xMin = 0, xMax = 1;
    // A single x would make px divide by zero.
    if (xMax == xMin) xMax = xMin + 1;
    const double plotW = kWidth - kLeft - kRight;
    // The key above the frame, a sample of each line and its name, in as many rows as it takes.
    struct KeyEntry {
        double x;
        int row;
    };
    std::vector<KeyEntry> key;
    double keyX = kLeft;
    int row = 0;
    for (const Series& s : series_) {
        // A 24 wide sample and a gap, about 6.5 per byte of the name, then space before the next
        // entry: a 10-byte name takes 113, so seven fit in the 860 of a row.
        const double width = 30 + 6.5 * static_cast<double>(s.name.size()) + 18;
        // The second test keeps an entry wider than the plot from leaving an empty row before it.
        if (keyX + width > kLeft + plotW && keyX > kLeft) keyX = kLeft, ++row;
        key.push_back({keyX, row});
        keyX += width;
    }
    constexpr double kKeyRow = 16;
    // Extra key rows push the frame's top down while its bottom stays at 360: one row gives a
    // height of 310, two give 294.
    const double top = kTop + row * kKeyRow, plotH = kHeight - top - kBottom;
    // Each axis takes its range from its first series.
    double axisTop[2] = {0, 0};
    int onAxis[2] = {0, 0};
    for (const Series& s : series_) {
        const int side = s.style.right ? 1 : 0;
        if (onAxis[side]++ == 0) axisTop[side] = s.top;
    }
    auto px = [&](double x) { return kLeft + (x - xMin) / (xMax - xMin) * plotW; };
    // SVG's y grows downwards, hence the subtraction. Values outside 0 to range are drawn on the
    // frame's edge.
    auto py = [&](double y, double range) { return top + plotH - std::clamp(y / range, 0.0, 1.0) * plotH; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << kWidth / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">" << Escape(title_) << "</text>\n";
    // Frame, grid and the x axis.
    svg << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#444\"/>\n";
    for (int i = 1; i < 4; ++i) {
        double y = top + plotH * i / 4;
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << Number(y) << "\" x2=\"" << kLeft + plotW << "\" y2=\"" << Number(y)
            << "\" stroke=\"#ddd\"/>\n";
    }
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        double x = xMin + (xMax - xMin) * i / ticks;
        svg << "<text x=\"" << Number(px(x)) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">"
            << Label(static_cast<double>(static_cast<long>(x + 0.5))) << "</text>\n";
    }
    svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 15 << "\" text-anchor=\"middle\">" << Escape(xLabel_)
        << "</text>\n";
    // The axes' numbers, in the colour of their series when it is alone there.
    for (int side = 0; side < 2; ++side) {
        if (onAxis[side] == 0) continue;
        // The count above is not zero, so the search finds a series and can be dereferenced.
        const Series& first =
            *std::find_if(series_.begin(), series_.end(), [&](const Series& s) { return (s.style.right ? 1 : 0) == side; });
        const double axisX = side ? kLeft + plotW + 8 : kLeft - 8;
        for (int i = 0; i <= 4; ++i) {
            // Quarters of the range fall on the grid lines: a top of 10 gives 0, 2.5, 5, 7.5 and
            // 10.
            double v = axisTop[side] * i / 4;
            svg << "<text x=\"" << Number(axisX) << "\" y=\"" << Number(py(v, axisTop[side]) + 4) << "\" text-anchor=\""
                << (side ? "start" : "end") << "\" fill=\"" << (onAxis[side] == 1 ? first.colour : "#444") << "\">" << Label(v)
                << "</text>\n";
        }
    }
    for (size_t k = 0; k < series_.size(); ++k) {
        const Series& s = series_[k];
        const double range = axisTop[s.style.right ? 1 : 0];
        // Closes the quote of stroke-width and leaves its own open for the text that follows to
        // close.
        const std::string dash = s.style.dashed ? "\" stroke-dasharray=\"6 3" : "";
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.5" << dash << "\" points=\"";
        // Stops at the shorter of the two lists.
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) svg << Number(px(s.x[i])) << ',' << Number(py(s.y[i], range)) << ' ';
        svg << "\"/>\n";
        const double y = kTop - 8 + key[k].row * kKeyRow;
        svg << "<line x1=\"" << Number(key[k].x) << "\" y1=\"" << Number(y - 4) << "\" x2=\"" << Number(key[k].x + 24) << "\" y2=\""
            << Number(y - 4) << "\" stroke=\"" << s.colour << "\" stroke-width=\"2" << dash << "\"/>\n";
        svg << "<text x=\"" << Number(key[k].x + 30) << "\" y=\"" << Number(y) << "\" fill=\"" << s.colour << "\">" << Escape(s.name)
            << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace df
