// The world's own consistency, checked after any rule that moves persons,
// castles or houses around: ids inside their tables, posts held by living
// members of the right house, houses in being, and the stored counters equal
// to a fresh recount. Each check returns the violations, one a line; an
// empty text means the world is sound.
#pragma once

#include <string>

namespace testing_support {

std::string CheckWorldInvariants();
// Derives the posts and recounts every stored counter, as the month end does.
void RecountWorld();
// After a war has been written back: both war tables all zero.
std::string CheckWarTablesCleared();

}  // namespace testing_support
