// Castle uprisings and the local powers' actions.
#pragma once

void ProcessUprisingsAndLocalPowers();
