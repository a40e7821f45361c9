// Battle set-up and deployment.
#pragma once

void SetUpBattle();
