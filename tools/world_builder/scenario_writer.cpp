#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void BuildPersonsAndScenarios(const Paths&) {}

}  // namespace builder
