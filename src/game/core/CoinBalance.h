#pragma once
// The player's coin balance in the stored settings. Every reward goes through Add, so that
// a balance near the top of the int range stops there instead of wrapping round to a debt.

namespace kb {
class Prefs;
}

namespace kb::game {

class CoinBalance {
 public:
  /// Adds `amount` (which may be negative) to "TotalCoins", held within the int range;
  /// returns the new balance.
  static int Add(Prefs& prefs, int amount);
};

}  // namespace kb::game
