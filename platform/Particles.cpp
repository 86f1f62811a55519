/*
 * Moves, ages and draws 2D particles. The engine owns them and gives each a back pointer, through
 * which image particles reach the canvas and the image list. An update moves the particles, then
 * frees those whose age has reached their life; a render first puts them in z order. An image
 * particle has to be added to an engine before SetImage can take its size from the image.
 */
#include "Particles.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Images.h"
#include "Numbers.h"

namespace plat {

namespace {
constexpr double kTwoPi = 6.28318530717958647692;
}

void Particle::Move() {
  vel.x += accel.x;
  vel.y += accel.y;
  pos.x += vel.x;
  pos.y += vel.y;
  age += 1;
}

ImageParticle::ImageParticle() {
  angle = float(RandomFloat() * kTwoPi);
}

void ImageParticle::SetImage(int index) {
  imageIndex = index;
  // Once a size has been taken, later calls change only the index, so a size that has grown since
  // is kept.
  if (imageSet_ || !engine || !engine->GetImages()) return;
  const Image* img = (*engine->GetImages())[index];
  if (!img) return;
  imageSet_ = true;
  size = {float(img->VisibleWidth()), float(img->VisibleHeight())};
  origin = {size.x / 2, size.y / 2};
}

void ImageParticle::Move() {
  Particle::Move();
  angle += angularVel;
  size.x += growth.x;
  size.y += growth.y;
  origin = {size.x / 2, size.y / 2};
  // With life 20 and age 5 the alpha becomes 15 * 255 / 20 = 191, written over the top byte of all
  // four corner colours.
  if (fade) {
    // Alpha of the remaining life; a particle without a life has none left.
    int alpha = life > 0 ? int((int64_t(life) - age) * 255 / life) : 0;
    alpha = std::clamp(alpha, 0, 255);
    for (Color& c : colors) c = (c & 0x00FFFFFFu) | (Color(alpha) << 24);
  }
}

void ImageParticle::Render() {
  if (!engine || !engine->GetCanvas() || !engine->GetImages()) return;
  const Image* img = (*engine->GetImages())[imageIndex];
  if (!img) return;
  int p = pattern;
  // With life 20, age 5 and 8 patterns this gives 5 * 8 / 20 = 2; the result stays below the count
  // while age is below life.
  if (p == -1) p = life > 0 ? int(int64_t(age) * img->PatternCount() / life) : 0;
  Point2 q[4];
  TurnedCorners(pos.x, pos.y, -origin.x, -origin.y, size.x - origin.x, size.y - origin.y, angle, q);
  engine->GetCanvas()->DrawQuad(img, p, q, colors, effect);
}

ParticleEngine::ParticleEngine(Canvas* canvas, ImageList* images)
    : canvas_(canvas), images_(images) {}

ParticleEngine::~ParticleEngine() {
  Clear();
}

void ParticleEngine::AddParticle(std::unique_ptr<Particle> p) {
  if (!p) return;
  p->engine = this;
  particles_.push_back(std::move(p));
}

void ParticleEngine::Update() {
  // Particles added while moving wait for the next update.
  size_t n = particles_.size();
  // Indexed rather than iterated, because a Move that adds a particle can reallocate the vector.
  for (size_t i = 0; i < n; ++i) particles_[i]->Move();
  auto expired = [](const std::unique_ptr<Particle>& p) { return p->age >= p->life; };
  particles_.erase(std::remove_if(particles_.begin(), particles_.begin() + ptrdiff_t(n), expired),
                   particles_.begin() + ptrdiff_t(n));
}

void ParticleEngine::Render() {
  auto byZ = [](const std::unique_ptr<Particle>& a, const std::unique_ptr<Particle>& b) {
    return a->z < b->z;
  };
  // The sort reorders the vector itself, so indices passed to At can change here; being stable, it
  // keeps equal z in the order of adding.
  if (!std::is_sorted(particles_.begin(), particles_.end(), byZ))
    std::stable_sort(particles_.begin(), particles_.end(), byZ);
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Render();
}

void ParticleEngine::Clear() {
  particles_.clear();
}

}  // namespace plat
