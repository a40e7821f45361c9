// Magistrates of a castle's development fields.
#pragma once

void RunMagistrateScreen();
