// Rounding toward zero, which the processor's baseline instruction set cannot do in one
// instruction for values beyond the integer range. Built without compiler builtins, so that
// these are not turned back into calls to themselves.
#include <cstdint>

extern "C" {

// Floats from 2^23 on, and doubles from 2^52 on, have no fraction; NaN and the infinities are
// returned as they are.
float truncf(float x) {
  if (!(x > -8388608.0f && x < 8388608.0f)) return x;
  const float t = static_cast<float>(static_cast<int32_t>(x));
  return t == 0.0f ? (x < 0 ? -0.0f : 0.0f) : t;
}

double trunc(double x) {
  if (!(x > -4503599627370496.0 && x < 4503599627370496.0)) return x;
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t == 0.0 ? (x < 0 ? -0.0 : 0.0) : t;
}

}  // extern "C"
