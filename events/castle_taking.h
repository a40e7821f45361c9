// A masterless person's taking of a castle.
#pragma once

int StartCastleTaking();
