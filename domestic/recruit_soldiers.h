// Recruiting soldiers at a castle or for a person.
#pragma once

// recruit_soldiers_screen.cpp
void RunRecruitSoldiersScreen(int kind);
