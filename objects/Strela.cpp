#include "Strela.h"

TStrela::TStrela(TManager* manager, const plat::Point2& position) : TObjekt(manager, position) {}

void TStrela::CanCollide(TPreObjekt*, int32_t, bool&) {}
void TStrela::OnCollide(TPreObjekt*) {}
void TStrela::Move() {
  TObjekt::Move();
}
void TStrela::Draw() {}
void TStrela::Hit(double) {}
void TStrela::EmitTrail(RTrailEmitter&) {}
void TStrela::ThrowBurst(const RBurstEmitter&) {}
