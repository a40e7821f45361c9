#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void BuildMasterData(const Paths&) {}

}  // namespace builder
