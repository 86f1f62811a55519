// 2D particle engine: plain particles and image particles, drawn in Z order.
#pragma once
#include <memory>
#include <vector>

#include "Types.h"

namespace plat {

class Canvas;
class ImageList;
class ParticleEngine;

class Particle {
 public:
  virtual ~Particle() = default;
  // Per tick: velocity += accel, position += velocity, age += 1 (the engine calls this).
  virtual void Move();
  virtual void Render() {}

  Point2 pos, vel, accel;
  int life = 0, age = 0;
  int z = 0;
  ParticleEngine* engine = nullptr;
};

class ImageParticle : public Particle {
 public:
  ImageParticle();
  void Move() override;    // also grows the size and turns by the angular velocity
  void Render() override;  // pattern stretched to size, turned about the origin at pos

  // The first image set also sets the size to the image's visible size (needs engine).
  void SetImage(int index);

  int imageIndex = -1;
  int pattern = 0;  // -1: follows the age (age * count div life)
  Point2 size, growth;
  Point2 origin;  // kept at half the size
  float angle = 0, angularVel = 0;
  int effect = fxBlendMul;
  Color colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  bool fade = false;

 private:
  bool imageSet_ = false;
};

class ParticleEngine {
 public:
  ParticleEngine(Canvas* canvas, ImageList* images);
  ~ParticleEngine();
  // Takes ownership; returns the particle for further set-up.
  template <class P>
  P* Add(std::unique_ptr<P> p) {
    P* raw = p.get();
    AddParticle(std::unique_ptr<Particle>(std::move(p)));
    return raw;
  }
  void AddParticle(std::unique_ptr<Particle> p);
  void Update();  // moves every particle, frees those whose age reached life
  void Render();  // Z order, higher Z on top; equal Z in creation order
  void Clear();
  int Count() const { return int(particles_.size()); }
  // The particle at index i in the engine's order; nullptr out of range.
  Particle* At(int i) const {
    return i >= 0 && i < Count() ? particles_[size_t(i)].get() : nullptr;
  }

  Canvas* GetCanvas() const { return canvas_; }
  ImageList* GetImages() const { return images_; }

 private:
  Canvas* canvas_;
  ImageList* images_;
  std::vector<std::unique_ptr<Particle>> particles_;
};

}  // namespace plat
