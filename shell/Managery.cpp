/*
 * Creates the object lists, links them and runs the three passes of a tick over them. The links
 * decide where a unit's shots go and which list a list targets. CreateObjectLists must run before
 * any pass, and a tick calls move, collision and update in that order. All passes share the global
 * list pointers and BottomZone.
 */
#include "Managery.h"

#include "GameObjects.h"

namespace {

// The list only stores the three pointers. Its links are left to the caller, because they may name
// lists that do not exist yet.
TManager* NewList(plat::Canvas* canvas, plat::ImageList* images, plat::ParticleEngine* particles2) {
  auto* list = new TManager();
  list->Particles2 = particles2;
  list->Canvas = canvas;
  list->Images = images;
  return list;
}

void DeleteList(TManager*& list) {
  delete list;
  list = nullptr;
}

}  // namespace

// Old pointers are overwritten, so existing lists must be destroyed before a second call.
void CreateObjectLists(plat::Canvas* canvas, plat::ImageList* images,
                       plat::ParticleEngine* particles2) {
  PlayerObjects = NewList(canvas, images, particles2);
  PlayerObjects->ShotManager = PlayerObjects;
  NeutralShots = NewList(canvas, images, particles2);
  NeutralShots->ShotManager = NeutralShots;
  EnemyShots = NewList(canvas, images, particles2);
  EnemyShots->ShotManager = EnemyShots;
  Enemies = NewList(canvas, images, particles2);
  // Copies the pointer's current value, so EnemyShots has to be created first.
  Enemies->ShotManager = EnemyShots;
  BackgroundUnits = NewList(canvas, images, particles2);
  BackgroundUnits->ShotManager = EnemyShots;
  FriendlyUnits = NewList(canvas, images, particles2);
  FriendlyUnits->ShotManager = PlayerObjects;
  NeutralUnits = NewList(canvas, images, particles2);
  NeutralUnits->ShotManager = NeutralShots;
  // Target links are set once both ends exist.
  PlayerObjects->TargetManager = Enemies;
  EnemyShots->TargetManager = FriendlyUnits;
  NeutralShots->TargetManager = Enemies;
  Prototypes = NewList(canvas, images, particles2);
  Prototypes->ShotManager = EnemyShots;
}

void DestroyObjectLists() {
  DeleteList(PlayerObjects);
  DeleteList(NeutralShots);
  DeleteList(EnemyShots);
  DeleteList(Enemies);
  DeleteList(BackgroundUnits);
  DeleteList(FriendlyUnits);
  DeleteList(NeutralUnits);
  DeleteList(Prototypes);
  BottomZone = nullptr;
}

// Only the four unit lists scroll with the map; shots and the player's objects just move.
void Managery_ProvedMove() {
  BackgroundUnits->ScrollAll();
  Enemies->ScrollAll();
  FriendlyUnits->ScrollAll();
  NeutralUnits->ScrollAll();

  BackgroundUnits->MoveAll();
  PlayerObjects->MoveAll();
  EnemyShots->MoveAll();
  NeutralShots->MoveAll();
  Enemies->MoveAll();
  FriendlyUnits->MoveAll();
  NeutralUnits->MoveAll();
}

// The steps run in a fixed order, and an early hit can free an object that a later step would
// meet. A null ship skips its two steps.
void Managery_Kolize(TPreObjekt* ship) {
  if (ship) EnemyShots->Collide(ship);
  PlayerObjects->CollideWith(Enemies);
  NeutralShots->CollideWith(Enemies);
  FriendlyUnits->CollideWith(Enemies);
  FriendlyUnits->CollideWith(EnemyShots);
  FriendlyUnits->CollideWith(NeutralUnits);
  NeutralUnits->CollideWith(Enemies);
  NeutralUnits->CollideWith(EnemyShots);
  NeutralUnits->CollideWith(PlayerObjects);
  if (ship) NeutralUnits->Collide(ship);
  // The bottom zone may have been freed by an earlier step; that clears the variable.
  if (BottomZone) NeutralUnits->Collide(BottomZone);
}

void Managery_ProvedKolize() {
  Managery_Kolize(PlayerShip);
}

void Managery_ProvedUpdate() {
  BackgroundUnits->Purge();
  PlayerObjects->Purge();
  NeutralShots->Purge();
  EnemyShots->Purge();
  Enemies->Purge();
  FriendlyUnits->Purge();
  NeutralUnits->Purge();
  // Objects are destroyed only after every list has been purged.
  FlushGraveyard();
}
