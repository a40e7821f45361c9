// The fixed vocabularies: statuses, grades, troop types, kinship words, court titles.
#pragma once

void LoadVocabularyTables();
