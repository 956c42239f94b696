#pragma once
// A body's step that watches its numbers: UPDATE, answering whether every point's position and
// velocity came out finite. The test rides along the integration loop, on the numbers it has just
// stored, so it costs next to nothing. A force that is not finite leaves its point's velocity not
// finite in the same step (the time step is above 0), so forces need no test of their own.

#include "softbody/body.h"

bool StepBodyWatchingNumbers(GELVA2D_BODY& body, float DT, bool ALLAIR);
