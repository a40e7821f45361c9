// Leaving service, desertion and heirs.
#pragma once

void CheckDesertion(int person);
