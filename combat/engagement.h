// The engagement driver.
#pragma once

void RunEngagement();
