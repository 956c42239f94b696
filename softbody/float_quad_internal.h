#pragma once
// Four floats side by side, as the compilers' vector extensions give them (SSE on x86, SIMD128
// or plain operations on WebAssembly), read and written at any address.

#include <cstring>

typedef float FloatQuad __attribute__((vector_size(16)));

inline FloatQuad LoadFloatQuad(const void* at) {
  FloatQuad quad;
  std::memcpy(&quad, at, sizeof quad);
  return quad;
}

inline void StoreFloatQuad(void* at, FloatQuad quad) {
  std::memcpy(at, &quad, sizeof quad);
}
