#include "CatalogueRange.h"

#include <algorithm>
#include <cmath>

CatalogueRange::CatalogueRange(int first, int last) : m_first(first) {
    for (int level = first; level <= last; ++level) m_levels.push_back(LevelFacts::of(level));
}

const LevelFacts& CatalogueRange::at(int level) const { return m_levels.at(static_cast<size_t>(level - m_first)); }

std::map<int, int> CatalogueRange::histogram(const std::function<int(const LevelFacts&)>& value) const {
    std::map<int, int> out;
    for (const LevelFacts& f : m_levels) ++out[value(f)];
    return out;
}

std::vector<int> CatalogueRange::where(const std::function<bool(const LevelFacts&)>& test) const {
    std::vector<int> out;
    for (const LevelFacts& f : m_levels) {
        if (test(f)) out.push_back(f.level);
    }
    return out;
}

int CatalogueRange::sum(const std::function<int(const LevelFacts&)>& value) const {
    int total = 0;
    for (const LevelFacts& f : m_levels) total += value(f);
    return total;
}

int CatalogueRange::first(const std::function<bool(const LevelFacts&)>& test) const {
    for (const LevelFacts& f : m_levels) {
        if (test(f)) return f.level;
    }
    return 0;
}

bool thresholdsFromOneFigure(const LevelFacts& level) {
    // round(T) = star3 puts T in [star3 - 0.5, star3 + 0.5); round(0.7 T) = star2 in [(star2 - 0.5) / 0.7, ...).
    const double lo = std::max(level.star3 - 0.5, (level.star2 - 0.5) / 0.7);
    const double hi = std::min(level.star3 + 0.5, (level.star2 + 0.5) / 0.7);
    return lo < hi;
}

double secondThresholdOffset(const LevelFacts& level) { return std::fabs(level.star2 - 0.7 * level.star3); }
