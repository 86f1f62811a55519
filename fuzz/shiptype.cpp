// Fuzz target: the unit type loader, fuzzing info.ini beside fixed pictures.
#include "ContentTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ShipType(data, size);
}
