#pragma once
// A small line chart written as SVG: one x axis of whole numbers (levels), several series, each
// drawn against the y range of its axis (left or right) with the axis's label.
#include <string>
#include <vector>

namespace df {

struct PlotStyle {
    bool right = false;   // against the right axis (else the left)
    bool dashed = false;
};

class SvgPlot {
public:
    SvgPlot(std::string title, std::string xLabel) : title_(std::move(title)), xLabel_(std::move(xLabel)) {}
    // Values by x; the series is drawn from 0 to `top`; the first series on an axis gives it its range.
    void AddSeries(std::string name, std::string colour, std::vector<double> x, std::vector<double> y, double top,
                   PlotStyle style = {});
    std::string Render() const;

private:
    struct Series {
        std::string name, colour;
        std::vector<double> x, y;
        double top = 1;
        PlotStyle style;
    };
    std::string title_, xLabel_;
    std::vector<Series> series_;
};

}  // namespace df
