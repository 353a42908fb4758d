// The buffer swap as the frame-watching preloads see it (tests/e2e/frame_step.c,
// tests/bench/probe.c), written once so they count the same frames. GLFW looks up
// glXSwapBuffers (on X11) and eglSwapBuffers (on Wayland) with dlsym, so dlsym hands out
// a wrapper for each. The wrapper presents the frame, counts it, then calls the
// preload's OnPresented.
//
// With E2E_FRAME_COUNT_FILE set, every swap writes how many frames the game has
// presented to that file, as 20 digits and a newline, so a harness can hold an input
// until the game has shown frames after it.

#ifndef SWAP_HOOK_H
#define SWAP_HOOK_H

// Two preloads may sit side by side; only dlsym itself is for the game to find
#define SWAP_HOOK_HIDDEN __attribute__((visibility("hidden")))

typedef void *(*DlsymFunction)(void *handle, const char *name);

typedef enum SwapApi { SWAP_GLX, SWAP_EGL } SwapApi;

// glibc's own dlsym, the one the wrapper stands in front of
SWAP_HOOK_HIDDEN DlsymFunction RealDlsym(void);

// Defined by each preload: runs after every swap, on the thread that swapped, once the
// frame is counted. DISPLAY is the X display for GLX, the EGL display for EGL.
SWAP_HOOK_HIDDEN void OnPresented(SwapApi api, void *display);

#endif
