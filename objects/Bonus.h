// Bonus pickups dropped by destroyed hostile units.
#pragma once
#include <cstdint>

#include "Sprite.h"

class TBonus : public TObjekt {
 public:
  TBonus(TManager* manager, const plat::Point2& position, int32_t kind);

  int32_t PickupKind = 0;  // 1, 2 credits; 3 liqueur unit's health; 4 special energy

  void CanCollide(TPreObjekt* Other, int32_t Distance, bool& Allow) override;
  void OnCollide(TPreObjekt* Other) override;
  void Hit(double Damage) override;
  void Draw() override;

  // Pays the reward; runs once per bonus.
  void Collect();
};

// Clears LiqueurUnit when it names this object (called when a game object goes away).
void ForgetLiqueurUnit(const TPreObjekt* obj);
// The liqueur unit when it is still a live member of a list, else nullptr.
TPreObjekt* LiveLiqueurUnit();
