#pragma once
// Drawing the fixed-function subset's batches with WebGL (see fixed_function.h).

// With the page's WebGL context current: makes the program and buffer the batches are drawn
// with, and starts the subset afresh (as a new GL context starts).
void StartWebGLOutput();
