// The coin balance: rewards add up and stop at the ends of the int range.
#include <gtest/gtest.h>

#include <limits>

#include "game/core/CoinBalance.h"
#include "platform/prefs/prefs.h"

namespace kb::game {
namespace {

TEST(CoinBalance, AddsAndHoldsAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Zero is no floor: 100 with -250 gives -150. Only the int limits hold, so kMax - 1 plus 2000
  // stays at kMax instead of overflowing.
  struct Case {
    const char* what;
    int before, amount, after;
  } cases[] = {
      {"a pickup", 100, 2, 102},
      {"a purchase", 100, -250, -150},
      {"a reward that reaches the top exactly", kMax - 2000, 2000, kMax},
      {"a reward past the top", kMax - 1, 2000, kMax},
      {"a reward at the top", kMax, 30000, kMax},
      {"a cost past the bottom", kMin + 5, -500, kMin},
  };
  for (const Case& c : cases) {
    // A new store for each row, so no balance carries over from the row before.
    auto prefs = Prefs::InMemory();
    prefs->SetInt("TotalCoins", c.before);
    EXPECT_EQ(CoinBalance::Add(*prefs, c.amount), c.after) << c.what;
    // The held value must also be written back, not just returned.
    EXPECT_EQ(prefs->GetInt("TotalCoins"), c.after) << c.what;
  }
  // TotalCoins is left unset here, unlike in the rows above.
  auto fresh = Prefs::InMemory();
  EXPECT_EQ(CoinBalance::Add(*fresh, 2), 2) << "no balance yet counts as 0";
}

}  // namespace
}  // namespace kb::game
