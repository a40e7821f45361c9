// Recruiting soldiers at a castle or for a person.
#pragma once

void RunRecruitSoldiersScreen(int kind);
