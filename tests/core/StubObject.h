// A game object for tests: records what happens to it in a shared log and runs optional
// handlers.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ObjektManager.h"

struct StubObject : TPreObjekt {
  using Log = std::vector<std::string>;

  StubObject(TManager* m, std::string name, float x = 0, float y = 0, Log* log = nullptr)
      : TPreObjekt(m, {x, y}), name(std::move(name)), log(log) {}
  ~StubObject() override {
    if (log) log->push_back("delete " + name);
    if (destroyed) ++*destroyed;
  }

  // A hit rectangle of the given size at the object's corner.
  StubObject& Box(int w, int h) {
    AddHitRect({0, 0, w, h});
    return *this;
  }

  void Note(const std::string& s) {
    if (log) log->push_back(s);
  }
  static const std::string& NameOf(TPreObjekt* o) {
    static const std::string none = "?";
    auto* s = dynamic_cast<StubObject*>(o);
    return s ? s->name : none;
  }

  void Move() override {
    TPreObjekt::Move();
    Note("move " + name);
    if (onMove) onMove(*this);
  }
  void Draw() override {
    Note("draw " + name);
    if (onDraw) onDraw(*this);
  }
  void DrawHitRects() override { Note("rects " + name); }
  void CanCollide(TPreObjekt* other, int32_t distance, bool& allow) override {
    Note("can " + name + ">" + NameOf(other) + " " + std::to_string(distance));
    if (veto) allow = false;
    if (onCanCollide) onCanCollide(*this, other);
  }
  void OnCollide(TPreObjekt* other) override {
    Note(name + ">" + NameOf(other));
    if (flyOn) Collided = false;
    if (onCollide) onCollide(*this, other);
  }

  std::string name;
  Log* log;
  int* destroyed = nullptr;
  bool veto = false;
  bool flyOn = false;  // clears its own Collided in OnCollide
  std::function<void(StubObject&)> onMove, onDraw;
  std::function<void(StubObject&, TPreObjekt*)> onCanCollide, onCollide;
};

// Only the entries of a log that start with the prefix.
inline std::vector<std::string> Only(const StubObject::Log& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}

// The collision handler calls of a log ("a>b": a's OnCollide met b).
inline std::vector<std::string> Meetings(const StubObject::Log& log) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.find('>') != std::string::npos && s.rfind("can ", 0) != 0) out.push_back(s);
  return out;
}

#include "Images.h"
#include "platform/Headless.h"

// Blank images of given sizes (visible size = pattern size = picture size).
class TestImages {
 public:
  plat::Image* Make(int w, int h) {
    plat::Picture pic = testutil::Solid(w, h, 0, false);
    std::string name = "img" + std::to_string(list_.Count());
    list_.AddFromPicture(std::move(pic), name, w, h);
    return list_.Find(name);
  }

 private:
  plat::ImageList list_;
};
