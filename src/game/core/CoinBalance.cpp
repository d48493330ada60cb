/*
 * Adds to the stored balance in 64 bits and clamps before storing.
 */
#include "game/core/CoinBalance.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

int CoinBalance::Add(Prefs& prefs, int amount) {
  // Widened before adding: 2147483600 + 100 would overflow an int, but here it is stored as
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(prefs.GetInt(GameConstants::TotalCoins, 0)) + amount;
  const int balance = static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  prefs.SetInt(GameConstants::TotalCoins, balance);
  return balance;
}

}  // namespace kb::game
