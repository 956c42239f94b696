/*
 * Holds the state the primitive wrappers share.
 */
#include "render/vertex_recording.h"

// While GLVERT3FSETNUM stays zero, nothing is recorded.
TGLVERTEX3F GLBASEVERTEX3F{};
bool GLVERT3FREMOVE = false;
bool GLVERT3FENABLEEDIT = false;
