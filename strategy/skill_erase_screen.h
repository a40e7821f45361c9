// The list in which the player erases a skill to make room for one just
// learned; the growth rules open it through their erase chooser.
#pragma once

// skill_erase_screen.cpp
// The list of the category's slots: the slot chosen for erasing, -1 when
// backed out or the game is quitting.
int ShowSkillEraseList(int person, int skill);
