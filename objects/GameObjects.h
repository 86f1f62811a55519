// Every object of a mission.
#pragma once
#include "Bonus.h"
#include "BuySlots.h"
#include "Effects.h"
#include "Enemy.h"
#include "Mys.h"
#include "PlayerShip.h"
#include "Sprite.h"
#include "Strela.h"
#include "Turret.h"
