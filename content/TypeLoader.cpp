/*
 * Turns numbered folders of settings and pictures into the prototype objects that the ship and
 * projectile type tables point to. A folder scan parses each entry name to a number, checks it
 * against the table range and hands the path to the matching loader. That loader reads info.ini,
 * registers the new prototype in its table, adds the pictures to the shared image list and then
 * looks them up again by name to link them. Prototypes has to exist before a scan starts, or each
 * loader logs the folder and returns. Missing keys fall back to the defaults given in the read
 * calls.
 */
#include "TypeLoader.h"

#include <numbers>

#include "Data.h"
#include "Enemy.h"
#include "Files.h"
#include "Images.h"
#include "Ini.h"
#include "LogManager.h"
#include "Numbers.h"
#include "Picture.h"
#include "Strela.h"
#include "Strings.h"
#include "Turret.h"

namespace {

const char* const kShipsFolder = "./data/ships/";
const char* const kProjectilesFolder = "./data/projectiles/";

// 32-bit sums and differences of file values wrap instead of overflowing.
using plat::Add32;
using plat::Sub32;

// The ini files give turret angles in whole degrees, while the turret fields hold radians: 90
// becomes about 1.571.
double Radians(int32_t degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Adds a picture cut into patterns of w x h (visible size the same); false when nothing was
// added.
bool AddPicture(plat::ImageList& images, const std::string& path, const std::string& name, int w,
                int h, plat::ImageQuality quality = plat::ImageQuality::HighAlpha) {
  // The pattern size is passed twice, as pattern and as visible size, and the texture is rounded
  // up to powers of two: a 48 x 20 pattern gets a 64 x 32 texture.
  return images.AddFromFile(path, name, w, h, w, h, TextureSize(w), TextureSize(h), quality);
}

// What kept a picture from being added, for the log.
std::string PictureFault(const std::string& path, int32_t w, int32_t h) {
  // Called after an add has failed, so the tests run from the plainest cause to the rarest. The
  // picture is decoded once more just to tell a damaged file from a refusal by the image list.
  if (!plat::FileExists(path)) return "missing";
  if (w <= 0 || h <= 0)
    return "has a pattern size of " + std::to_string(w) + " x " + std::to_string(h) +
           ", which is not positive";
  plat::Picture pic;
  if (!plat::LoadPicture(path, pic)) return "unreadable";
  return "not added";
}

// Guards the one-based type tables. The scan tests the number before loading so that a rejected
// folder is not counted, and the loaders test it again because they can also be called directly.
bool InTypeRange(int32_t n, const std::string& folderPath) {
  if (n >= 1 && n <= MaxPrototypes) return true;
  WriteLog(folderPath + " skipped: type number " + std::to_string(n) + " is outside 1.." +
           std::to_string(MaxPrototypes));
  return false;
}

// The file gives position and size, but the hit rectangle takes its right and bottom edges: x=4
// with w=10 gives a right edge of 14. Sections may have gaps in their numbering, since a missing
// one is just skipped.
void AddCollideAreas(const plat::IniFile& ini, TPreObjekt& p) {
  for (int i = 1; i <= 5; ++i) {
    std::string s = "CollideArea" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    int32_t x = ini.ReadInteger(s, "x", 0);
    int32_t y = ini.ReadInteger(s, "y", 0);
    int32_t w = ini.ReadInteger(s, "w", 0);
    int32_t h = ini.ReadInteger(s, "h", 0);
    p.AddHitRect(plat::Rect{x, y, Add32(x, w), Add32(y, h)});
  }
}

// Goes from Color4 down to Color1, so if several values are bad the error names the one with the
// highest number.
void ReadColors(const plat::IniFile& ini, const std::string& s, Table1<plat::Color, 4>& colors) {
  for (int c = 4; c >= 1; --c) colors[c] = ini.ReadColor(s, "Color" + std::to_string(c));
}

// Shared by both type folders. A null count means that the caller wants no tally; otherwise it
// rises by one per folder handed to the loader, so it is a number of folders and not the highest
// type number.
template <class Load>
void ScanFolder(const char* folder, plat::ImageList& images, Load load, int32_t* count) {
  for (const plat::FolderEntry& e : plat::ListFolder(folder)) {
    auto n = TypeFolderNumber(e.name);
    if (!n) continue;
    // The path keeps the entry name as written, not the parsed number: folder "$A" loads type 10
    // from a path ending in "$A/".
    std::string path = folder + e.name + "/";
    if (!InTypeRange(*n, path)) continue;
    load(images, path, *n);
    if (count) *count += 1;
  }
}

}  // namespace

// Doubles from 2 until the pattern fits, so 48 runs through 2, 4, 8, 16, 32 and stops at 64. The
// 64-bit counter lets the doubling pass the 32-bit range without overflow; a size above 2^30
// reaches 2^31 and is returned as INT32_MAX.
int32_t TextureSize(int32_t patternSize) {
  int64_t t = 2;
  while (t < patternSize) t *= 2;
  return t > INT32_MAX ? INT32_MAX : int32_t(t);
}

std::optional<int32_t> TypeFolderNumber(const std::string& name) {
  // Must come before the next test, because back() on an empty string is undefined.
  if (name.empty()) return std::nullopt;
  if (plat::IsBlank(name.back())) return std::nullopt;
  return plat::ParseInt(name);
}

// Works in a fixed order: pictures are added under names built from the type's Name, and the
// sprite, layers and icons are linked afterwards. The number of turret pictures found decides how
// many turret prototypes are made, so that loop has to stay behind the picture loop.
void LoadShipType(plat::ImageList& images, const std::string& folderPath, int32_t typeNumber) {
  if (!InTypeRange(typeNumber, folderPath)) return;
  if (!Prototypes) {
    WriteLog(folderPath + " skipped: no prototype list");
    return;
  }
  plat::IniFile ini(folderPath + "info.ini");
  const int32_t w = ini.ReadInteger("Ship", "x", 16);
  const int32_t h = ini.ReadInteger("Ship", "y", 16);
  const std::string name = ini.ReadString("Ship", "Name", "NoName");

  auto* p = new TShootingEnemy(Prototypes, plat::Point2{0, 0});
  // The table entry is set before any picture is tried, so a type whose main sprite is missing
  // still has a prototype with all its values.
  ShipTypes[typeNumber] = p;
  p->Name = name;

  // Stays true only if both tilt pictures, "hor" and "dol", exist; one missing file turns the flag
  // off for the pair.
  p->HasTiltImages = true;
  const bool mainAdded = AddPicture(images, folderPath + "rov.tga", name, w, h);
  for (const char* tilt : {"hor", "dol"}) {
    std::string file = folderPath + tilt + ".tga";
    if (plat::FileExists(file))
      AddPicture(images, file, name + "_" + tilt, w, h);
    else
      p->HasTiltImages = false;
  }

  // LayerCount ends as the highest number that has a picture, not as the number of pictures: with
  // anim1.tga and anim3.tga it is 3.
  p->LayerCount = 0;
  for (int i = 1; i <= MaxSpriteLayers; ++i) {
    std::string s = "Anim" + std::to_string(i);
    int32_t lw = ini.ReadInteger(s, "x", 16);
    int32_t lh = ini.ReadInteger(s, "y", 16);
    std::string file = folderPath + "anim" + std::to_string(i) + ".tga";
    WriteLog(file);
    if (plat::FileExists(file)) {
      AddPicture(images, file, name + "_anim" + std::to_string(i), lw, lh);
      p->LayerCount = i;
    }
  }

  // Counted like the layers, by the highest picture number found. The turret loop further down
  // relies on it to create that many turrets.
  p->TurretCount = 0;
  for (int i = 1; i <= MaxTurretMounts; ++i) {
    std::string s = "Turret" + std::to_string(i);
    int32_t tw = ini.ReadInteger(s, "x", 64);
    int32_t th = ini.ReadInteger(s, "y", 64);
    std::string file = folderPath + "turret" + std::to_string(i) + ".tga";
    if (plat::FileExists(file)) {
      std::string imageName = name + "_turret" + std::to_string(i);
      AddPicture(images, file, imageName, tw, th);
      WriteLog(imageName);
      p->TurretCount = i;
    }
  }

  p->Image = images.Find(name);
  // Two separate faults are logged: no sprite at all, or a sprite that was added but is smaller
  // than one pattern and so yields no frames. mainAdded is tested in the second case because the
  // lookup goes by name and does not prove that this call added the picture.
  if (!p->Image) {
    p->FrameCount = 0;
    WriteLog(folderPath + "rov.tga" +
             (mainAdded ? "" : " " + PictureFault(folderPath + "rov.tga", w, h)) +
             ": the type has no main sprite");
  } else if (mainAdded && p->Image->PatternCount() == 0) {
    WriteLog(folderPath + "rov.tga: the pattern size " + std::to_string(w) + " x " +
             std::to_string(h) + " is larger than the picture (" +
             std::to_string(p->Image->Width()) + " x " + std::to_string(p->Image->Height()) +
             "): the type has no whole pattern");
  }

  p->MaxHP = ini.ReadInteger("Ship", "Life", 20);
  p->HP = p->MaxHP;
  p->MaxVX = float(ini.ReadFloat("Ship", "Speedx", 3.0));
  p->MaxVY = float(ini.ReadFloat("Ship", "Speedy", 2.0));
  // Acceleration is derived from top speed, so changing a speed in the file changes both. The
  // defaults 3.0 and 2.0 give 0.15 across and about 0.029 down.
  p->AccelX = p->MaxVX / 20;
  p->AccelY = p->MaxVY / 70;
  p->Score = ini.ReadInteger("Ship", "Score", 100);
  p->DestroySound = ini.ReadString("Ship", "DestroySound", "exploze2.wav");
  p->ExplodeKind = ini.ReadInteger("Explode", "Kind", 1);
  p->ExplodeCount = ini.ReadInteger("Explode", "Count", 1);
  p->Randomize = ini.ReadBool("Explode", "randomize", true);
  p->Trash = ini.ReadBool("Explode", "trash", true);
  p->Ground = ini.ReadInteger("Ship", "Ground", 0);
  p->Asteroid = ini.ReadBool("Ship", "Asteroid", false);
  p->Neutral = ini.ReadBool("Ship", "Neutral", false);
  p->ShowHitpoints = ini.ReadBool("Ship", "ShowHitpoints", false);
  p->DefeatDeath = ini.ReadBool("Ship", "DefeatDeath", false);
  p->Friendly = ini.ReadBool("Ship", "Friendly", false);
  p->Behind = ini.ReadBool("Ship", "Behind", false);
  p->Price = ini.ReadInteger("Buy", "Price", 0);
  p->BuyKey = ini.ReadInteger("Buy", "Key", 1);
  p->Level = ini.ReadInteger("Buy", "Level", 0);

  p->BuyIcon = nullptr;
  p->NoBuyIcon = nullptr;
  // Without a Buy section both icons stay null, even if the icon files are there. The price, key
  // and level above are read in either case and then hold their defaults.
  if (ini.SectionExists("Buy")) {
    auto icon = [&](const char* file, const char* suffix) -> plat::Image* {
      std::string path = folderPath + file;
      if (!plat::FileExists(path)) return nullptr;
      if (!images.AddFromFile(path, name + suffix, 48, 48, 48, 48, 64, 64,
                              plat::ImageQuality::HighNoAlpha))
        return nullptr;
      // Takes the last image in the list, which is this icon as long as nothing else is added
      // between the successful add and this line.
      return images[images.Count() - 1];
    };
    p->BuyIcon = icon("buy.tga", "_buy");
    p->NoBuyIcon = icon("nobuy.tga", "_nobuy");
  }

  AddCollideAreas(ini, *p);

  p->WeaponCount = 0;
  for (int i = 1; i <= MaxWeapons; ++i) {
    std::string s = "Weapon" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    p->WeaponCount += 1;
    RWeapon& wp = p->Weapons[i];
    wp.X = ini.ReadInteger(s, "x", 0);
    wp.Y = ini.ReadInteger(s, "y", 0);
    wp.Kind = ini.ReadInteger(s, "kind", 1);
    wp.RowReloadTime = ini.ReadInteger(s, "rowreloadtime", 50);
    // Both timers start at half their period, rounded down: the defaults 50 and 10 start at 25 and
    // 5.
    wp.PauseTimer = wp.RowReloadTime / 2;
    wp.ShotsInRow = ini.ReadInteger(s, "shotsinrow", 2);
    wp.ReloadTime = ini.ReadInteger(s, "reloadtime", 10);
    wp.ReloadTimer = wp.ReloadTime / 2;
    wp.Angle = ini.ReadFloat(s, "Angle", 180.0);
    wp.AngleRand = ini.ReadInteger(s, "AngleRand", 0);
    wp.Direction = ini.ReadInteger(s, "Direction", 1);
  }

  p->FrameTime = ini.ReadInteger("Ship", "PatternDelay", 10);
  p->PatternRepeat = ini.ReadBool("Ship", "PatternRepeat", false);
  p->CollideDeath = ini.ReadInteger("Ship", "CollideDeath", 0);

  // Second pass over the layers, this time led by the ini sections and not by the files. A section
  // without a picture gets a null image and zero frames and is logged; a picture without a section
  // keeps the layer's initial values.
  for (int i = 1; i <= MaxSpriteLayers; ++i) {
    std::string s = "Anim" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    RSpriteLayer& l = p->Layers[i];
    l.PosX = ini.ReadInteger(s, "posx", 20);
    l.PosY = ini.ReadInteger(s, "posy", 20);
    l.FrameTime = ini.ReadInteger(s, "frametime", 3);
    l.FrameBack = ini.ReadBool(s, "frameback", false);
    l.FrameRepeat = ini.ReadBool(s, "framerepeat", false);
    l.DrawFx = ini.ReadBool(s, "Effect", false) ? 0x511 : 0x211;
    l.Image = images.Find(name + "_anim" + std::to_string(i));
    l.FrameCount = l.Image ? l.Image->PatternCount() : 0;
    if (!l.Image) WriteLog(folderPath + "anim" + std::to_string(i) + ".tga: layer without picture");
    l.Frame = 0;
    l.FrameTimer = 0;
  }

  for (int i = 1; i <= p->TurretCount; ++i) {
    auto* t = new TTurret(Prototypes, plat::Point2{0, 0});
    // Attached before the section test, so each mount from 1 to TurretCount has a turret object.
    // One without a section keeps the values it was constructed with.
    p->Turrets.Attach(i, t);
    std::string s = "Turret" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    RTurretMount& m = p->Turrets[i];
    m.PosX = ini.ReadInteger(s, "posx", 0);
    m.PosY = ini.ReadInteger(s, "posy", 0);
    m.Behind = ini.ReadBool(s, "Behind", false);
    RWeapon& wp = t->Weapons[1];
    wp.X = ini.ReadInteger(s, "wx", 0);
    wp.Y = ini.ReadInteger(s, "wy", 0);
    wp.Kind = ini.ReadInteger(s, "kind", 1);
    wp.RowReloadTime = ini.ReadInteger(s, "rowreloadtime", 50);
    wp.ShotsInRow = ini.ReadInteger(s, "shotsinrow", 2);
    wp.ReloadTime = ini.ReadInteger(s, "reloadtime", 10);
    wp.AngleRand = ini.ReadInteger(s, "AngleRand", 0);
    // Unlike the ship's own weapons, which start halfway through their waits, turret weapons start
    // with both timers at zero.
    wp.PauseTimer = 0;
    wp.ReloadTimer = 0;
    const int32_t minDeg = ini.ReadInteger(s, "MinAngle", 90);
    const int32_t maxDeg = ini.ReadInteger(s, "MaxAngle", 180);
    t->MinAngle = Radians(minDeg);
    t->MaxAngle = Radians(maxDeg);
    // The mirrored range defaults to the normal one reflected about 180 degrees. Minimum and
    // maximum swap roles so that the lower angle stays first: 90..180 becomes 180..270, and
    // 100..150 becomes 210..260. The subtraction is done in degrees, before the conversion.
    t->MirrorMinAngle = Radians(ini.ReadInteger(s, "MirrorMinAngle", Sub32(360, maxDeg)));
    t->MirrorMaxAngle = Radians(ini.ReadInteger(s, "MirrorMaxAngle", Sub32(360, minDeg)));
    t->AngularVelocity = ini.ReadFloat(s, "AngleVel", 0.04);
    // Depends on the keys being present, not on their values. With neither key the default angles
    // are still stored, but the turret is not marked as limited; one key is enough to mark it.
    t->AngleLimited = ini.ValueExists(s, "MinAngle") || ini.ValueExists(s, "MaxAngle");
  }
}

// Follows the same path as a ship type: register the prototype, add pictures, link them by name,
// then read the values. A colour error leaves the function after the prototype is already in the
// table, and since the scan does not catch it, the remaining folders are not loaded.
void LoadProjectileType(plat::ImageList& images, const std::string& folderPath,
                        int32_t typeNumber) {
  if (!InTypeRange(typeNumber, folderPath)) return;
  if (!Prototypes) {
    WriteLog(folderPath + " skipped: no prototype list");
    return;
  }
  plat::IniFile ini(folderPath + "info.ini");
  const char* P = "Projectile";
  const int32_t w = ini.ReadInteger(P, "x", 16);
  const int32_t h = ini.ReadInteger(P, "y", 16);

  auto* p = new TStrela(Prototypes, plat::Point2{0, 0});
  ProjectileTypes[typeNumber] = p;

  // Projectiles take their image name from the folder path and not from an ini key, so two types
  // in different folders cannot share a name.
  const std::string imageName = "projectile_" + folderPath;
  AddPicture(images, folderPath + "shot.tga", imageName, w, h);

  const int32_t dw = ini.ReadInteger(P, "Deathx", 16);
  const int32_t dh = ini.ReadInteger(P, "Deathy", 16);
  p->HasDeathAnim = true;
  if (plat::FileExists(folderPath + "death.tga"))
    AddPicture(images, folderPath + "death.tga", imageName + "_death", dw, dh);
  else
    p->HasDeathAnim = false;

  p->Image = images.Find(imageName);
  // A missing shot picture is not logged as it is for ships; the projectile is marked as having no
  // image and keeps the rest of its settings.
  if (!p->Image) p->NoImage = true;

  p->Damage = ini.ReadInteger(P, "Damage", 20);
  p->FrameTime = ini.ReadInteger(P, "FrameTime", 5);
  p->DeathImage = images.Find(imageName + "_death");
  p->CreateSound = ini.ReadString(P, "CreateSound", "");
  p->DestroySound = ini.ReadString(P, "DestroySound", "");
  p->Beam = ini.ReadBool(P, "Beam", false);
  p->Immortal = ini.ReadBool(P, "Immortal", false);
  p->Gravity = ini.ReadFloat(P, "Gravity", 0.0);
  // Tells an explicit "Gravity=0" from a missing key: both store 0.0, but only the first sets this
  // flag.
  p->HasGravity = ini.ValueExists(P, "Gravity");
  p->Piercing = ini.ReadBool(P, "Piercing", false);
  p->Bounce = ini.ReadInteger(P, "Bounce", 0);
  p->EMP = ini.ReadBool(P, "EMP", false);
  p->Freeze = ini.ReadInteger(P, "Freeze", 0);
  p->Homing = ini.ReadInteger(P, "Homing", 0);
  p->Vampire = ini.ReadInteger(P, "Vampire", 0);
  p->HomingTarget = ini.ReadInteger(P, "HomingTarget", 0);
  p->HomingAngleVel = ini.ReadFloat(P, "HomingAngleVel", 2.0);
  p->Grow = ini.ReadFloat(P, "Grow", 9999.0);
  p->Scale = ini.ReadFloat(P, "Size", 1.0);
  p->FadeIn = ini.ReadInteger(P, "FadeIn", 0);
  p->FadeOut = ini.ReadInteger(P, "FadeOut", 0);
  p->FadeInStart = ini.ReadInteger(P, "FadeInStart", 0);
  p->FadeOutStart = ini.ReadInteger(P, "FadeOutStart", 0);
  p->Speed = ini.ReadFloat(P, "Speed", 6.0);
  // Speed has to be read first, because it is the default here: a file with Speed=8 and no
  // MaxSpeed gets a maximum of 8.
  p->MaxSpeed = ini.ReadFloat(P, "MaxSpeed", p->Speed);
  p->SpeedIncrease = ini.ReadFloat(P, "SpeedIncrease", 0.0);
  p->Inertia = ini.ReadBool(P, "Inertia", false);
  p->AngleAdd = ini.ReadFloat(P, "AngleVelS", 0.0);
  p->AngleAdds = ini.ReadInteger(P, "AngleAdds", -1);

  p->ExplodeKind = ini.ReadInteger("Explode", "Kind", 0);
  p->ExplodeCount = ini.ReadInteger("Explode", "Count", 0);
  p->ExplodeTimeout = ini.ReadInteger("Explode", "Timeout", 0);
  p->EnemyNear = ini.ReadInteger("Explode", "EnemyNear", 0);
  p->ExplodeAngleRand = ini.ReadInteger("Explode", "AngleRand", 180);
  p->ExplodeAngle = ini.ReadInteger("Explode", "Angle", 0);

  AddCollideAreas(ini, *p);

  // Emitters are packed: the slot comes from the count and not from the section number. Emitor1
  // and Emitor3 fill slots 1 and 2, so slots 1 to EmitterCount are all in use.
  p->EmitterCount = 0;
  for (int i = 1; i <= MaxEmitters; ++i) {
    std::string s = "Emitor" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    p->EmitterCount += 1;
    RTrailEmitter& e = p->Emitters[p->EmitterCount];
    e.Particle = ini.ReadInteger(s, "particle", 0);
    // A period below 1 would divide by zero when the trail is emitted.
    int32_t period = ini.ReadInteger(s, "period", 3);
    e.Period = period < 1 ? 1 : period;
    e.Range = ini.ReadInteger(s, "range", 16);
    e.RandomRange = ini.ReadInteger(s, "randomrange", 0);
    ReadColors(ini, s, e.Colors);
    e.MainSpeed = ini.ReadFloat(s, "mainspeed", 3.0);
    e.Inertia = ini.ReadBool(s, "Inertia", true);
    e.MainAccel = ini.ReadFloat(s, "mainaccel", 0.0);
    e.X = ini.ReadInteger(s, "x", 4);
    e.Y = ini.ReadInteger(s, "y", 4);
    e.EmitX = 0;
    e.EmitY = 0;
    e.Size = ini.ReadInteger(s, "size", 16);
    e.SizeIncrease = ini.ReadInteger(s, "sizeincrease", 0);
  }

  // Explosion emitters are packed in the same way, with their own count and table.
  p->ExplosionEmitterCount = 0;
  for (int i = 1; i <= MaxEmitters; ++i) {
    std::string s = "ExplosionEmitor" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    p->ExplosionEmitterCount += 1;
    RBurstEmitter& e = p->ExplosionEmitters[p->ExplosionEmitterCount];
    e.Particle = ini.ReadInteger(s, "particle", 0);
    e.BurstCount = ini.ReadInteger(s, "count", 0);
    e.Range = ini.ReadInteger(s, "range", 16);
    e.RandomRange = ini.ReadInteger(s, "randomrange", 0);
    ReadColors(ini, s, e.Colors);
    e.Speed = ini.ReadFloat(s, "speed", 3.0);
    e.Accel = ini.ReadFloat(s, "accel", 0.0);
    e.Gravity = ini.ReadFloat(s, "gravity", 0.0);
    e.MinAngle = ini.ReadInteger(s, "minangle", 0);
    e.MaxAngle = ini.ReadInteger(s, "maxangle", 360);
    e.Size = ini.ReadInteger(s, "size", 16);
    e.SizeIncrease = ini.ReadInteger(s, "sizeincrease", 0);
  }

  // Just the value 1 selects the other draw mode; 2 or -1 behaves like 0.
  p->DrawFx = ini.ReadInteger(P, "Effect", 0) == 1 ? 0x511 : 0x210;
}

void LoadShipTypeFolders(plat::ImageList& images) {
  ShipTypesCount = 0;
  ScanFolder(kShipsFolder, images, LoadShipType, &ShipTypesCount);
  // Expects the folders to be numbered from 1 without gaps. With folders 1, 2 and 5 the count is
  // 3, and slot 3 is logged if it is still null.
  for (int n = 1; n <= ShipTypesCount && n <= MaxPrototypes; ++n)
    if (!ShipTypes[n]) WriteLog("ShipTypes[" + std::to_string(n) + "] missing");
  WriteLog(std::to_string(ShipTypesCount) + " ShipTypesCount");
}

void LoadProjectileTypeFolders(plat::ImageList& images) {
  ScanFolder(kProjectilesFolder, images, LoadProjectileType, nullptr);
}
