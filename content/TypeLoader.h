// Unit and projectile types: one numbered folder each under "./data/ships/" and
// "./data/projectiles/", with an "info.ini" and TGA pictures, turned into prototypes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {
class ImageList;
}

// Smallest power of two not below the pattern size; 2 for a size of 1 or less.
int32_t TextureSize(int32_t patternSize);

// The type number a directory entry names: the whole name as an integer (decimal, or hex
// after "$", "x" or "0x"); none for ".", "..", names with other characters or trailing blanks.
std::optional<int32_t> TypeFolderNumber(const std::string& name);

// Loads one unit type: a TShootingEnemy prototype (and its turret prototypes) in Prototypes,
// stored in ShipTypes[typeNumber]; its pictures go into images. folderPath ends with "/".
void LoadShipType(plat::ImageList& images, const std::string& folderPath, int32_t typeNumber);
// Loads one projectile type: a TStrela prototype in ProjectileTypes[typeNumber].
// A bad colour value throws plat::ConvertError naming the file and the key.
void LoadProjectileType(plat::ImageList& images, const std::string& folderPath, int32_t typeNumber);

// Every entry of "./data/ships/" whose name is a type number 1..200; sets ShipTypesCount and
// logs it. Numbers outside 1..200 are skipped with a log line and not counted.
void LoadShipTypeFolders(plat::ImageList& images);
// The same for "./data/projectiles/"; nothing is counted.
void LoadProjectileTypeFolders(plat::ImageList& images);
