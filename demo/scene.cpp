#include "demo/demo.h"

GELVA2D_POLYGON POLY[demo_scene::BODY_COUNT];
TGLVECTOR WP1;
TGLVECTOR WP2;

void OPENGL_TEXTURE() {}

void OPENGL_CREATELIST() {
  OPENGL_TEXTURE();
  // The world first: each body copies it when it is built.
  demo_scene::Build(POLY);
}
