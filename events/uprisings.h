// Castle uprisings and the local powers' actions.
#pragma once

void ProcessUprisingsAndLocalPowers();
// After an uprising's battle: a winning uprising founds a house or ransacks the castle; its temporary house goes.
void ResolveUprisingOutcome();
