// The names of persons: the full name every line and list shows, and the
// given name a lord's character changes.
#pragma once

// person_names.cpp
// Rebuilds fullNames[person]: family name then given name; dashes for person 0.
void ComposePersonFullName(int person);
// The person's given name takes the giver's first character in place of its
// own first one ("与字"); at most eight double-byte characters are kept.
void GrantNameCharacter(int person, int giver);
