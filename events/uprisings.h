// Castle uprisings and the local powers' actions.
#pragma once

void ProcessUprisingsAndLocalPowers();
// After an uprising's battle: a winning uprising founds a house or ransacks the castle; its temporary house goes.
void ResolveUprisingOutcome();
// The person in slot head becomes the daimyo of a house founded in the castle.
void SeatFoundingHead(int house, int castle, int head);
// A house founded in a won castle: neutral towards every house but the one
// that lost the castle, and the castle its own, ready with the head as lord.
void SetUpFoundedHouse(int house, int castle, int head, int training);
