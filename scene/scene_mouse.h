#pragma once
// A mouse for programs without a pointer (the headless runner, scripts): the left button and a
// world position that the program sets before each frame, for the dragged body's mouse spring.
// The spring logic is the demo's; only where its world position comes from differs.

// Makes the mouse spring take its world position from SetSceneMouse (replacing whatever
// un-projection was installed).
void InstallSceneMouse();

// The left button (LEFTMOUSEDOWN) and the mouse's world position from now on.
void SetSceneMouse(bool button_down, float x, float y);
