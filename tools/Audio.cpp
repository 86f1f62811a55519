// Music and sound effects.
#include "Gen.h"
namespace gen {
void WriteMusic(Output&) {}
void WriteSounds(Output&) {}
}  // namespace gen
