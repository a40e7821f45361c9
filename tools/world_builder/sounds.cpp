#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void BuildSounds(const Paths&) {}

}  // namespace builder
