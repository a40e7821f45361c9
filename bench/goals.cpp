/*
 * Keeps one entry per figure name, in a function-local static vector that lives for the whole
 * process, and adds each recorded value to its entry. PrintGoalFigures reads the same vector
 * afterwards, so figures must be recorded before it is called. Each entry's median, range and
 * met/MISSED verdict are printed in the order the figures were first recorded.
 */
#include "bench/goals.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Figure {
    std::string name;
    double goal = 0;
    std::string unit;
    std::vector<double> values;
};

// In the order first recorded, which is the order the benchmarks ran.
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

// Takes the values by copy, so sorting leaves the stored order alone; {3, 1, 4, 2} sorts to {1, 2,
// 3, 4}, n is 4, and the median is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void RecordGoalFigure(const char* figure, double value, double goal, const char* unit) {
    std::vector<Figure>& figures = Figures();
    auto it = std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.name == figure; });
    // Found by linear name search; a later call with another goal or unit keeps the first ones.
    // Every new entry gets a value right after, so no entry's values are empty.
    if (it == figures.end()) {
        figures.push_back(Figure{figure, goal, unit, {}});
        it = figures.end() - 1;
    }
    it->values.push_back(value);
}

void PrintGoalFigures() {
    const std::vector<Figure>& figures = Figures();
    if (figures.empty()) return;
    std::printf("\nAgainst the goals (median of the values measured):\n");
    for (const Figure& f : figures) {
        const double median = Median(f.values);
        // A median equal to the goal counts as met.
        std::printf("  %-62s %8.1f %s  goal %6.1f %s  %-6s (median of %zu, from %.1f to %.1f)\n", f.name.c_str(),
                    median, f.unit.c_str(), f.goal, f.unit.c_str(), median <= f.goal ? "met" : "MISSED",
                    f.values.size(), *std::min_element(f.values.begin(), f.values.end()),
                    *std::max_element(f.values.begin(), f.values.end()));
    }
    std::fflush(stdout);
}
