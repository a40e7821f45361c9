// Recruiting persons into service.
#pragma once

// recruit_person_screen.cpp
void RunRecruitPersonScreen();
