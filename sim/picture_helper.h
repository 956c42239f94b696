#pragma once
// gelva2d-sim links no GL: when pictures are asked for, it hands the whole run to the helper
// program gelva2d-sim-pictures, which links the drawing code and EGL.

// The helper's name. It lives in the same directory as gelva2d-sim in a build tree, and in the
// package's folder under libexec when installed.
extern const char* const PICTURE_HELPER_NAME;

// Replaces this process with the helper, given the same arguments. Returns only on failure,
// after a message on standard error.
void ExecPictureHelper(char** argv);
