// The world's own consistency, checked after any run of the rules: every id
// a record holds names a living entry of its table, the mirrored tables agree
// as the rules mirror them, nobody holds two posts, no chain of lords comes
// back to where it began, a head has neither superior nor lender, only a man
// of a house holds a magistrate duty, the stored counters equal a fresh
// recount, and nobody dead is in play. A value past its range is no fault:
// the rules leave it to the record's next clamp. Each check returns the
// violations, one a line; an empty text means the world is sound. The check
// leaves the world as it found it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

std::string CheckWorldInvariants();
// For a run that stops between two month ends: the posts and the counters,
// which the rules leave to the month end to derive again, are settled as it
// settles them (the house relations are left as the run left them), then
// every check runs.
std::string CheckWorldInvariantsMidTurn();
// Derives the posts and recounts every stored counter, as the month end does.
void RecountWorld();
// After a war has been written back: both war tables all zero.
std::string CheckWarTablesCleared();

// Where everyone stands, a line each: every person's life, house, post,
// masters and castle; every castle's house, lord and corps commander; every
// house's head. Two runs of a rule that should leave the same world compare
// their standings.
std::vector<std::string> DescribeStanding();
// The lines one standing has that the other has not, a few of each, named
// by the run they came from; empty when they agree.
std::string StandingDifferences(const char* firstRun, const std::vector<std::string>& first, const char* secondRun,
                                const std::vector<std::string>& second);

}  // namespace testing_support
