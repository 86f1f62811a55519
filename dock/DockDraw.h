// Drawing helpers shared by the dock screens.
#pragma once
#include <string>

#include "Types.h"

namespace dockdraw {

inline constexpr plat::Color White = 0xFFFFFFFF;
inline constexpr plat::Color LightGrey = 0xFF999999;
inline constexpr plat::Color DarkGrey = 0xFF666666;  // what cannot be chosen
inline constexpr plat::Color Yellow = 0xFF00FFFF;

// Pattern of the named interface image, unscaled, top-left at (x, y), effect $210. A missing
// image, image list or canvas draws nothing.
void Image(const char* name, int pattern, int x, int y);

// The four-piece header strip and the two-piece button of the mission screens and the shop.
void HeaderStrip();
void MissionButton();

}  // namespace dockdraw
