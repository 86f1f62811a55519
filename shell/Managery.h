// The eight object lists: their creation and linking at start-up, and the per-tick passes over
// them (scroll and move, collide, purge). The list pointers themselves and BottomZone live in
// ObjektManager.h so that the game objects and loaders can reach them.
#pragma once
#include "ObjektManager.h"

namespace plat {
class Canvas;
class ImageList;
class ParticleEngine;
}  // namespace plat

// Create and link the eight lists; each gets the canvas, image list and upper particle layer.
void CreateObjectLists(plat::Canvas* canvas, plat::ImageList* images,
                       plat::ParticleEngine* particles2);
// Delete the eight lists (their members must have been cleared first); for tests.
void DestroyObjectLists();

// Scroll and move pass.
void Managery_ProvedMove();
// Collision pass with the player's emplacement PlayerShip and BottomZone.
void Managery_ProvedKolize();
// The same eleven steps with the emplacement given as an object.
void Managery_Kolize(TPreObjekt* ship);
// Purge pass; then destroys every object freed during the tick.
void Managery_ProvedUpdate();
