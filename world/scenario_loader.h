// Starting a new game from a scenario folder (sdata\sdataN): the sixteen
// table images read, then the world prepared for play. Also the base person
// data (data00..data05) from which a random scenario starts.
#pragma once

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
// Fifty masterless generic persons at random castles, unless the header's
// "架空人物" rule is "無し".
void CreateFictionalPersons();
// Reads the base persons (data00..data05); on success rebuilds every full
// name and sets up the nameless officer. A missing or short file shows
// "ファイルがありません" and ends the load: that table and the later ones
// keep what they held. 0, or -1 after such a file.
int LoadBasePersonData();

// The steps of the preparation the random scenario shares.
// Whoever holds a feeling other than indifference towards another has met
// him, and the meeting counts for both.
void MeetEveryoneFeltFor(int person);
// Every castle on the map opens at the starting income rate with its
// market, shop and requests.
void PrepareScenarioCastles();
