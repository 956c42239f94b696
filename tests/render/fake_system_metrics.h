#pragma once
// Test-only GetSystemMetrics for binaries that must not link the platform layer (it brings the
// real libGL, which cannot share a binary with the recording GL). Reports a chosen caption and
// sizing-border height and counts the queries.

#include <cstdint>

namespace fake_system_metrics {
void Set(std::int32_t caption_height, std::int32_t frame_height);
// Queries since the last Set.
int QueryCount();
}  // namespace fake_system_metrics
