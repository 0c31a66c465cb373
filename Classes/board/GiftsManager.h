#pragma once
// A weighted random table of gift names: a gift of weight w is drawn w + 1 times in the length of
// the draw list.
#include <string>
#include <utility>
#include <vector>

class GiftsManager {
public:
    GiftsManager() = default;
    virtual ~GiftsManager() = default;

    void AddGift(const int& weight, const std::string& name);
    // Empty (logged) on an empty table.
    std::string GetRandomGift() const;
    // About `chance` in 800; never for 0 or less, always from 800 up.
    bool IsRandomGift(const int& chance) const;

    const std::vector<int>& GetDrawList() const { return m_drawList; }

private:
    std::vector<int> m_drawList;
    std::vector<std::pair<std::string, int>> m_gifts;
};
