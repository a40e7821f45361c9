// The dojo.
#pragma once

// dojo_screen.cpp
void RunDojo();
