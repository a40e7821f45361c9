#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void BuildBattleMaps(const Paths&) {}

}  // namespace builder
