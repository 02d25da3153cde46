/* <setjmp.h> in the shape of Microsoft's C runtime, found ahead of mingw-w64's: clang's <intrin.h>
   declares _setjmp with one argument, as Microsoft's runtime does, where mingw-w64's takes two. */
#ifndef _INC_SETJMP
#define _INC_SETJMP
typedef struct __declspec(align(16)) _SETJMP_FLOAT128 {
    unsigned __int64 Part[2];
} SETJMP_FLOAT128;
typedef SETJMP_FLOAT128 _JBTYPE;
#define _JBLEN 16
typedef _JBTYPE jmp_buf[_JBLEN];
#ifdef __cplusplus
extern "C" {
#endif
int __cdecl _setjmp(jmp_buf);
__declspec(noreturn) void __cdecl longjmp(jmp_buf, int);
#ifdef __cplusplus
}
#endif
#define setjmp _setjmp
#endif
