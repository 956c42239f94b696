#pragma once
// The shared three-component vector and the small value functions on it.
// Arithmetic is done in double and rounded to float where a result is stored.

struct TGLVECTOR {
  float X;
  float Y;
  float Z;
};

// Inline: the collision response and the forces call these for every point of every body.

// Componentwise POINT1 - POINT2.
inline TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2) {
  return {static_cast<float>(static_cast<double>(POINT1.X) - POINT2.X),
          static_cast<float>(static_cast<double>(POINT1.Y) - POINT2.Y),
          static_cast<float>(static_cast<double>(POINT1.Z) - POINT2.Z)};
}
// Componentwise V * M.
inline TGLVECTOR VECMUL(TGLVECTOR V, double M) {
  return {static_cast<float>(V.X * M), static_cast<float>(V.Y * M), static_cast<float>(V.Z * M)};
}
// V times the reciprocal of D (the reciprocal is rounded to double first): a multiplication by
// the rounded reciprocal, not a division per component, as the two can differ in the last bit.
inline TGLVECTOR VECDIV(TGLVECTOR V, double D) {
  const double reciprocal = 1.0 / D;
  return VECMUL(V, reciprocal);
}
// Euclidean distance between two points over X, Y and Z.
float VECLENGTH(TGLVECTOR V1, TGLVECTOR V2);
// The same distance under the name the soft-body module uses; always bit-identical to VECLENGTH.
float VECLENGHT(TGLVECTOR V1, TGLVECTOR V2);
// The vector (X, Y, Z), each component rounded to float.
TGLVECTOR GLVECTOR(double X, double Y, double Z);
// Degrees to radians.
float DEGTORAD(float DEGREE);
