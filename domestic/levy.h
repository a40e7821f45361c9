// Levies on a castle's people.
#pragma once

void RunLevyCommand();
