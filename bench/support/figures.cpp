/*
 * Runs the registered benchmarks through a reporter that prints each figure as it arrives and
 * keeps it by name. The ratios are then worked out from the kept figures, in the order listed, and
 * each quotient is stored too so that a later one can use it. A benchmark error or a ratio lacking
 * its parts goes to stderr and turns the exit status to 1, while the rest still run.
 */
#include "support/figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

struct Figure {
    double value = 0;
    std::string unit;
};

// Three significant digits, never in exponent form.
void print_figure(const std::string& name, const Figure& f) {
    // 0.0123 has magnitude -2 and gets 4 decimals; 1234 has magnitude 3 and gets none. Zero and
    // negative values, such as LUFS, get two.
    const double mag = f.value > 0 ? std::floor(std::log10(f.value)) : 0;
    const int decimals = int(std::clamp(2.0 - mag, 0.0, 6.0));
    std::printf("%s: %.*f %s\n", name.c_str(), decimals, f.value, f.unit.c_str());
    std::fflush(stdout);
}

class FigureReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Skips aggregate rows such as means, which repetitions add.
            if (r.run_type != Run::RT_Iteration) continue;
            // The name as registered, without the "/iterations:N" that options add.
            const std::string name = r.run_name.function_name;
            if (r.error_occurred) {
                std::fprintf(stderr, "%s: failed: %s\n", name.c_str(), r.error_message.c_str());
                failed = true;
                continue;
            }
            Figure f;
            // Counters are sorted by name and only the first is read, so a benchmark should set
            // just one.
            if (!r.counters.empty()) {
                f.value = r.counters.begin()->second.value;
                f.unit = r.counters.begin()->first;
            } else {
                f.value = r.GetAdjustedRealTime();
                f.unit = benchmark::GetTimeUnitString(r.time_unit);
            }
            figures[name] = f;
            print_figure(name, f);
        }
    }

    std::map<std::string, Figure> figures;
    bool failed = false;
};

}  // namespace

int run_figures(int argc, char** argv, const std::vector<RatioFigure>& ratios) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioFigure& r : ratios) {
        // Starts below zero so that a figure of 0 still counts as found.
        double over = -1;
        std::string rest;
        for (auto& [name, f] : reporter.figures)
            if (name.rfind(r.over, 0) == 0 && f.value > over)
                over = f.value, rest = name.substr(r.over.size());
        // Printed in its own unit but not stored, so later ratios cannot refer to it.
        if (r.base.empty() && over >= 0) {
            print_figure(r.name, reporter.figures[r.over + rest]);
            continue;
        }
        // With `over` as "scale ms 10000 pieces" the rest is empty, and the base is looked up by
        // its exact name.
        auto base = reporter.figures.find(r.base + rest);
        if (over < 0 || base == reporter.figures.end() || base->second.value <= 0) {
            std::fprintf(stderr, "%s: not measured (%s... or %s%s is missing)\n", r.name.c_str(),
                         r.over.c_str(), r.base.c_str(), rest.c_str());
            reporter.failed = true;
            continue;
        }
        const Figure ratio{over / base->second.value, "x"};
        reporter.figures[r.name] = ratio;  // for the ratios after it
        print_figure(r.name, ratio);
    }
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
