// The question and the list in which the player erases a skill to make room
// for one just learned; the growth rules open them through their erase
// question and chooser.
#pragma once

// skill_erase_screen.cpp
// The category is full: told so, the player answers whether to erase a
// skill for the new one (1 yes, 0 no or the game is quitting).
int AskToEraseSkill();
// The list of the category's slots: the slot chosen for erasing, -1 when
// backed out or the game is quitting.
int ShowSkillEraseList(int person, int skill);
