// Starting a new game from a scenario folder (sdata\sdataN): the sixteen
// table images read, then the world prepared for play. Also the base person
// data (data00..data05) from which a random scenario starts.
#pragma once

#include <cstdint>

// The scenario files, in the order they are read.
const int kScenarioFileCount = 16;
// Generic persons a scenario gains unless its "架空人物" rule is "無し".
const int kFictionalPersonCount = 50;

// scenario_loader.cpp
// Empties the world, reads scenario n's sixteen files and prepares the world:
// who is in play, home castles, who knows whom, markets, shops and requests,
// posts, kinship, abilities, incomes and totals. A missing or short file
// shows "sNNファイルがありません" and ends the load there, unprepared.
int LoadScenario(int n);  // 0, or -1 when a file was missing or short
// LoadScenario's reading step: empties the world, reads the sixteen files and
// brings what they hold into range. Nothing is prepared. 0, or -1 (with its
// message) when a file was missing or short.
int ReadScenarioFiles(int n);
// Fifty masterless generic persons at random castles, unless the header's
// "架空人物" rule is "無し".
void CreateFictionalPersons();
// Reads the base persons (data00..data05); on success rebuilds every full
// name and sets up the nameless officer. A missing or short file shows
// "ファイルがありません" and ends the load: that table and the later ones
// keep what they held. 0, or -1 after such a file. With clamped given, the
// affinities are brought into range as they are read and *clamped gets
// their bit (see ReadTableInParts).
int LoadBasePersonData(int* clamped = nullptr);

// The steps of the preparation the random scenario shares.
// Where the persons being prepared come from.
enum PreparedPersons : int32_t {
    // A scenario's: one the file leaves at state 0 comes into play by his
    // age, and anyone standing in no castle on the map leaves play.
    scenarioPersons = 0,
    // The base persons of a random scenario: one left out of the world is
    // dead whatever his age, and the dead stay dead wherever they stand.
    basePersons = 1,
};
// Every person's full name, home castle, state, expenses, meetings and
// action points; those standing in no castle on the map leave play, and
// the header counts those left in play. from: PreparedPersons.
void PrepareScenarioPersons(int from);
// Every castle on the map opens at the starting income rate with its
// market, shop and requests.
void PrepareScenarioCastles();
