// The tavern, rumours and bodyguards.
#pragma once

// tavern_scenes.cpp
// A figure for a hand-made scene: the person (0 the nameless one, drawn in
// forcedSet when above 0) standing at (x, y), facing left when mirrored is 1,
// in the pose. Returns the scene object, kNoSceneObject when none was placed.
int PlaceSceneFigure(int person, int x, int y, int mirrored, int pose, int forcedSet);
// The tavern room with the acting person, the keeper and a patron: the acting
// person says actorLine, then the keeper keeperLine (each only above 0).
void PlayTavernScene(int actorLine, int keeperLine);
// The same room with a drinking companion beside the acting person, who
// speaks first (each line only above 0).
void PlayTavernPairScene(int companionLine, int actorLine);
// A masterless person in play with ambition and no one he serves, drawn
// evenly; 0 when there is none. Draws once only when there is one.
int PickRandomMasterlessPerson();

// tavern_screen.cpp
void RunTavern();
