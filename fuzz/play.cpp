// Fuzz target: a unit type, a projectile type and a map loaded over the generated game folder and
// played headless.
#include "PlayTarget.h"

namespace {
fuzz::PlayGround* ground = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchFolder(argc, argv);
  ground = new fuzz::PlayGround(std::filesystem::path(KORVATAN_BINARY_DIR) / "game");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ground->Play(data, size);
}
