#pragma once
// A small line chart written as SVG: one x axis of whole numbers (levels), several series, each
// drawn against its own y range with its own axis label.
#include <string>
#include <vector>

namespace df {

class SvgPlot {
public:
    SvgPlot(std::string title, std::string xLabel) : title_(std::move(title)), xLabel_(std::move(xLabel)) {}
    // Values by x; the series is drawn from 0 to `top` (the left axis for the first series, the
    // right one for the second).
    void AddSeries(std::string name, std::string colour, std::vector<double> x, std::vector<double> y, double top);
    std::string Render() const;

private:
    struct Series {
        std::string name, colour;
        std::vector<double> x, y;
        double top = 1;
    };
    std::string title_, xLabel_;
    std::vector<Series> series_;
};

}  // namespace df
