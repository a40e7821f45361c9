// The tavern, rumours and bodyguards.
#pragma once

void RunTavern();
