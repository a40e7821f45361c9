// The automatic engagement.
#pragma once

void RunAutoEngagement();
