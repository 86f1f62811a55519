#include "Sprite.h"

#include "Images.h"
#include "Numbers.h"

std::function<void(const std::string&)> SampleHook;

void PlayGameSample(const std::string& name) {
  if (SampleHook) SampleHook(name);
}

TObjekt::TObjekt(TManager* manager, const plat::Point2& position) : TPreObjekt(manager, position) {}

TObjekt::~TObjekt() = default;

void TObjekt::Move() {
  TPreObjekt::Move();
}

void TObjekt::Fire(int32_t, int32_t, double, int32_t, const TPoint&) {}
