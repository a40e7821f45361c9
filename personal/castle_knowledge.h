// What houses know of castles, and the scene music of personal actions.
#pragma once

// castle_knowledge.cpp
// Every house knows every castle fully, as under the rule that reveals the map.
void RevealAllCastles();
// Every castle fully known to the one house, as the month's reveal leaves it.
void RevealEveryCastleTo(int house);
// Mode 0 silences the map music and loops the scene's own track on the scene
// channel; mode 1 frees the scene track and restarts the map music from its
// beginning; any other mode does nothing. Nothing at all while music is off.
void SwitchSceneMusic(int mode, int track);
