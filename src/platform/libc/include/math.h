// The few floating-point routines the firmware uses; most map to compiler builtins.
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))
#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
typedef float float_t;
typedef double double_t;
double fabs(double x);
float fabsf(float x);
double sqrt(double x);
float sqrtf(float x);
double floor(double x);
float floorf(float x);
double ceil(double x);
float ceilf(float x);
double round(double x);
float roundf(float x);
double trunc(double x);
float truncf(float x);
double fmod(double x, double y);
float fmodf(float x, float y);
double sin(double x);
float sinf(float x);
double cos(double x);
float cosf(float x);
double atan2(double y, double x);
float atan2f(float y, float x);
double pow(double x, double y);
float powf(float x, float y);
double exp(double x);
float expf(float x);
double log(double x);
float logf(float x);
double fmin(double a, double b);
float fminf(float a, float b);
double fmax(double a, double b);
float fmaxf(float a, float b);
#ifdef __cplusplus
}
#endif
