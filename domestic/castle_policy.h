// The delegation policy of castles.
#pragma once

void RunCastlePolicyScreen();
