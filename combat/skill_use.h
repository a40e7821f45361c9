// Skill use on a castle.
#pragma once

void RunSkillUse();
