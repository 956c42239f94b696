#pragma once
// The shared three-component vector and the small value functions on it.
// Arithmetic is done in double and rounded to float where a result is stored.

struct TGLVECTOR {
  float X;
  float Y;
  float Z;
};

// Componentwise POINT1 - POINT2.
TGLVECTOR VECSUB(TGLVECTOR POINT1, TGLVECTOR POINT2);
// Componentwise V * M.
TGLVECTOR VECMUL(TGLVECTOR V, double M);
// V times the reciprocal of D (the reciprocal is rounded to double first).
TGLVECTOR VECDIV(TGLVECTOR V, double D);
// Euclidean distance between two points over X, Y and Z.
float VECLENGTH(TGLVECTOR V1, TGLVECTOR V2);
// The same distance under the name the soft-body module uses; always bit-identical to VECLENGTH.
float VECLENGHT(TGLVECTOR V1, TGLVECTOR V2);
// The vector (X, Y, Z), each component rounded to float.
TGLVECTOR GLVECTOR(double X, double Y, double Z);
// Degrees to radians.
float DEGTORAD(float DEGREE);
