#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
bool IsLand(int, int) { return true; }

}  // namespace builder
