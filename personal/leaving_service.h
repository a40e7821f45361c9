// Leaving service, desertion and heirs.
#pragma once

void CheckDesertion(int person);

// leaving_service.cpp
// 1 when the candidate is first in line to inherit from the head among the
// head's children: sons before daughters, blood before adopted, the elder
// first (twins both). countAll 1 counts dead and absent children as rivals,
// 0 only the living, active ones.
int IsRightfulHeir(int head, int candidate, int countAll);
// 1 when the candidate is first among the living children of the head's
// rightful heir (counting the dead): the heir by representation.
int IsRightfulHeirThroughParent(int head, int candidate);
