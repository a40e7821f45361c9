// What houses know of castles, and the scene music of personal actions.
#pragma once

// castle_knowledge.cpp
// Every house knows every castle fully, as under the rule that reveals the map.
void RevealAllCastles();
