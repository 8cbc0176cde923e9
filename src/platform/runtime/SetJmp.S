# setjmp and longjmp for the Microsoft x64 calling convention: the callee-saved registers are
# rbx, rbp, rdi, rsi, rsp, r12-r15 and xmm6-xmm15, plus the MXCSR and x87 control words.
# The jump buffer is the first argument (rcx); longjmp's value is the second (rdx).
    .text
    .globl setjmp
    .p2align 4
setjmp:
    movq    %rbx, 0x00(%rcx)
    movq    %rbp, 0x08(%rcx)
    movq    %rdi, 0x10(%rcx)
    movq    %rsi, 0x18(%rcx)
    movq    %r12, 0x20(%rcx)
    movq    %r13, 0x28(%rcx)
    movq    %r14, 0x30(%rcx)
    movq    %r15, 0x38(%rcx)
    leaq    8(%rsp), %rax
    movq    %rax, 0x40(%rcx)
    movq    (%rsp), %rax
    movq    %rax, 0x48(%rcx)
    stmxcsr 0x50(%rcx)
    fnstcw  0x54(%rcx)
    movdqu  %xmm6, 0x60(%rcx)
    movdqu  %xmm7, 0x70(%rcx)
    movdqu  %xmm8, 0x80(%rcx)
    movdqu  %xmm9, 0x90(%rcx)
    movdqu  %xmm10, 0xA0(%rcx)
    movdqu  %xmm11, 0xB0(%rcx)
    movdqu  %xmm12, 0xC0(%rcx)
    movdqu  %xmm13, 0xD0(%rcx)
    movdqu  %xmm14, 0xE0(%rcx)
    movdqu  %xmm15, 0xF0(%rcx)
    xorl    %eax, %eax
    ret

    .globl longjmp
    .p2align 4
longjmp:
    movq    0x00(%rcx), %rbx
    movq    0x08(%rcx), %rbp
    movq    0x10(%rcx), %rdi
    movq    0x18(%rcx), %rsi
    movq    0x20(%rcx), %r12
    movq    0x28(%rcx), %r13
    movq    0x30(%rcx), %r14
    movq    0x38(%rcx), %r15
    ldmxcsr 0x50(%rcx)
    fldcw   0x54(%rcx)
    movdqu  0x60(%rcx), %xmm6
    movdqu  0x70(%rcx), %xmm7
    movdqu  0x80(%rcx), %xmm8
    movdqu  0x90(%rcx), %xmm9
    movdqu  0xA0(%rcx), %xmm10
    movdqu  0xB0(%rcx), %xmm11
    movdqu  0xC0(%rcx), %xmm12
    movdqu  0xD0(%rcx), %xmm13
    movdqu  0xE0(%rcx), %xmm14
    movdqu  0xF0(%rcx), %xmm15
    movl    %edx, %eax
    testl   %eax, %eax
    jnz     1f
    movl    $1, %eax
1:
    movq    0x40(%rcx), %rsp
    jmpq    *0x48(%rcx)
