// Every benchmark here reports one figure, printed as "name: value unit", so
// that the output of bench/run is this machine's figures and nothing else.
//
// A benchmark's name is its figure's name. A run that sets a counter reports
// that counter, with the counter's name as the unit ("MB"); otherwise it
// reports its time per iteration in the benchmark's time unit.
#pragma once

#include <string>
#include <vector>

// A figure made of two others: the largest figure whose name starts with
// `over`, divided by the figure named `base` followed by the same rest of the
// name ("level frame ms house 4" over "bare bullet frame ms house 4"). With
// no base, the largest figure itself, in its own unit (the worst level). A
// ratio may be made of the ratios listed before it.
struct RatioFigure {
    std::string name;
    std::string over;
    std::string base;
};

// Runs the registered benchmarks once and prints their figures, then the
// ratios. Returns non-zero when a benchmark failed.
int run_figures(int argc, char** argv, const std::vector<RatioFigure>& ratios = {});
