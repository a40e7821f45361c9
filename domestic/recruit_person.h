// Recruiting persons into service.
#pragma once

void RunRecruitPersonScreen();
