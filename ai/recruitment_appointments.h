// The computer's recruiting of persons, its appointments and its auxiliaries.
#pragma once

void RecruitMasterlessPersons();
void ReorganiseCorpsAndCastles();
void DispatchAuxiliaries();
