// The game's own mouse cursor: position from relative motion, button edges, and its sprite.
#pragma once

class TMys {
 public:
  TMys();

  double Sensitivity = 1.5;
  double X = 300;  // 0 to 1024
  double Y = 300;  // 0 to 768
  bool Hover = false;
  bool LeftPressed = false;
  bool RightPressed = false;
  bool LeftHeld = false;
  int Mode = 1;  // 3 crosshair (mission), otherwise arrow

  // One mouse reading: presses and releases since the last one and the motion.
  void Update(bool LeftDown, bool RightDown, double DX, double DY, bool LeftUp, bool RightUp);
  void Draw();
};
