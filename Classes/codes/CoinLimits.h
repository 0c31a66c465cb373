#pragma once
// The most coins a balance can hold, shared by the wallet and the game server's wire format, which
// refuses a reply whose balance does not fit.
#include <cstdint>
#include <limits>

constexpr int kMaxCoinBalance = std::numeric_limits<int32_t>::max();

// Whether a balance told by the game server fits: not negative and not beyond kMaxCoinBalance.
constexpr bool CoinBalanceFits(double balance) { return balance >= 0 && balance <= kMaxCoinBalance; }
