// The three mission maps.
#include "Gen.h"
namespace gen {
void WriteMaps(Output&) {}
}  // namespace gen
