// The home castle and the tea party.
#pragma once

// home_and_tea_screen.cpp
void RunSetHomeCommand();
void RunTeaParty();
