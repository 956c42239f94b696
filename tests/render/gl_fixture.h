#pragma once
// Start state for tests that run the rendering helpers against the recording GL: empty log,
// both vertex-recording switches off and a zero-filled recording table.

#include <gtest/gtest.h>

#include <cstring>

#include "render/vertex_recording.h"
#include "tests/render/recording_gl/recording_gl.h"

class RecordingGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_gl::Reset();
    GLVERT3FREMOVE = false;
    GLVERT3FENABLEEDIT = false;
    std::memset(static_cast<void*>(&GLBASEVERTEX3F), 0, sizeof GLBASEVERTEX3F);
  }
  void TearDown() override {
    GLVERT3FREMOVE = false;
    GLVERT3FENABLEEDIT = false;
  }
};

using Calls = std::vector<recording_gl::Call>;
