#pragma once
// Render-state set-up and the one-call switches. Each routine issues a fixed sequence of GL
// calls on the current context; none reads or remembers the previous state.

// Clear colour, viewport over WIDTH x HEIGHT, a 45-degree perspective projection with near
// plane 0.1 and far plane DEPTH, and the framework's default render state. DEPTH is also the
// clear depth (GL clamps it to 1). Note the order: far distance, then alpha, red, green, blue.
void OPENGL_INIT(double DEPTH, double A, double R, double G, double B);

void TWOSIDEON();
void TWOSIDEOFF();
void LIGHTINGON();
void LIGHTINGOFF();
void TEXTUREON();
void TEXTUREOFF();
// Back faces culled, counter-clockwise faces in front.
void SETGLREFRACTIVE();
// Both faces filled.
void SETGLFILL();
// Both faces drawn as outlines SIZE pixels wide.
void SETGLLINE(float SIZE);
