#include "world/vocabulary.h"

// Not yet built: fills the vocabulary name tables.
void LoadVocabularyTables() {}
