// Non-local jumps for the C libraries' error paths (FreeType, libpng).
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
// rbx, rbp, rdi, rsi, rsp, r12-r15, return address, mxcsr and x87 control word, xmm6-xmm15.
typedef unsigned long long jmp_buf[32] __attribute__((aligned(16)));
int setjmp(jmp_buf env) __attribute__((returns_twice));
[[noreturn]] void longjmp(jmp_buf env, int value);
#ifdef __cplusplus
}
#endif
