/*
 * Draws gift names at random by repeating each gift's index in a flat list according to its weight
 * and picking one slot evenly.
 */
#include "board/GiftsManager.h"

#include <cstdlib>

#include "engine/Log.h"

void GiftsManager::AddGift(const int& weight, const std::string& name) {
    m_gifts.emplace_back(name, weight);
    const int index = static_cast<int>(m_gifts.size()) - 1;
    // Weight 0 still gets one slot. Weights 0 and 2 give the list 0, 1, 1, 1, so the second gift
    // comes up three times in four.
    for (int i = 0; i <= weight; ++i) m_drawList.push_back(index);
}

std::string GiftsManager::GetRandomGift() const {
    if (m_drawList.empty()) {
        engine::log(engine::LogLevel::Warning, "GiftsManager", "no gift to draw");
        return std::string();
    }
    const size_t k = static_cast<unsigned long>(lrand48()) % m_drawList.size();
    return m_gifts[static_cast<size_t>(m_drawList[k])].first;
}

bool GiftsManager::IsRandomGift(const int& chance) const {
    if (chance <= 0) return false;
    // A chance of 100 gives a divisor of 8, so one draw in eight hits.
    const long divisor = 800 / chance;
    // Above 800 the divisor would be 0: such a chance is a certainty.
    if (divisor == 0) return true;
    return lrand48() % divisor == 0;
}
