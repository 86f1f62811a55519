// Every object of a mission.
#pragma once
#if __has_include("Sprite.h")
#include "Sprite.h"
#endif
#if __has_include("Strela.h")
#include "Strela.h"
#endif
#if __has_include("Effects.h")
#include "Effects.h"
#endif
#if __has_include("Bonus.h")
#include "Bonus.h"
#endif
#if __has_include("Mys.h")
#include "Mys.h"
#endif
#if __has_include("Enemy.h")
#include "Enemy.h"
#endif
#if __has_include("Turret.h")
#include "Turret.h"
#endif
#if __has_include("PlayerShip.h")
#include "PlayerShip.h"
#endif
#if __has_include("BuySlots.h")
#include "BuySlots.h"
#endif
