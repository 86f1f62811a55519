/*
 * Turns the unit types of a mission into a table indexed by buy key, and holds two small helpers.
 */
#include "BuySlots.h"

#include <string>

#include "Enemy.h"
#include "LogManager.h"

void BuildBuySlots(int32_t Mission) {
  BuySlots.Fill(RBuySlot{});
  const int32_t count = ShipTypesCount < MaxPrototypes ? ShipTypesCount : MaxPrototypes;
  for (int32_t i = 1; i <= count; ++i) {
    const TShootingEnemy* type = ShipTypes[i];
    if (!type) {
      WriteLog("BuySlots: typ lodi " + std::to_string(i) +
               " chyb\xED, p\xF8"
               "esko\xE8"
               "en");
      continue;
    }
    if (type->Level != Mission) continue;
    if (!Table1<RBuySlot, MaxBuySlots>::InRange(type->BuyKey)) {
      WriteLog("BuySlots: typ lodi " + std::to_string(i) + " m\xE1 kl\xE1vesu " +
               std::to_string(type->BuyKey) +
               " mimo 1..9, p\xF8"
               "esko\xE8"
               "en");
      continue;
    }
    // When two types of the mission share a BuyKey, the later index overwrites the earlier one.
    BuySlots[type->BuyKey] = RBuySlot{type->Price, i};
  }
}

int32_t BoolToInt(bool Value) {
  return Value ? 1 : 0;
}

bool NearlyEqual(double A, double B) {
  // Both comparisons are strict: 5 and 5.9 match, 5 and 6 do not.
  return A - 1 < B && B < A + 1;
}
