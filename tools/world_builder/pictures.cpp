#include "tools/world_builder/builder.h"

namespace builder {

// Being written.
void BuildPictures(const Paths&) {}

}  // namespace builder
