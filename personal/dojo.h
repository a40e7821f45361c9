// The dojo.
#pragma once

void RunDojo();
