#pragma once
// Screen-to-world picking: window positions un-projected through the GL viewport and matrices
// current at the moment of the call. Only queries; GL state is not changed.

#include "geometry/vector.h"

// The scene point under client-area pixel (X, Y) (Y downwards from the top of the client
// area) at window depth Z (0 near plane, 1 far plane). In a framed window the viewport covers
// caption and borders too, so the caption height plus both horizontal borders is taken off
// the flipped Y; in full screen nothing is.
TGLVECTOR SCREENTOWORLD(float X, float Y, float Z);

// The scene point under the last known mouse position (SETOMX, SETOMY) at window depth
// 0.99 + DEPTH / 2000: DEPTH 0 gives 0.99, DEPTH 20 the far plane.
TGLVECTOR GETMOUSEINWORLD(float DEPTH);
