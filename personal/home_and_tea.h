// The home castle and the tea party.
#pragma once

void RunSetHomeCommand();
void RunTeaParty();
