#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void FillPersons(const Paths&, int) {}

}  // namespace builder
