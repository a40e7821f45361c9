// The engine under every animated fight: the layers of scene objects that
// the engagement, personal combat and the battle-map animations run each
// frame. The pool and its painter's order are world routines.
#pragma once

#include "world/scene_object.h"
