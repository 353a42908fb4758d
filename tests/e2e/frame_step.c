// Frame stepping for the end-to-end tests, loaded into the game with LD_PRELOAD.
//
// A screenshot taken at some moment shows whichever frame is up; to catch one
// exact frame, the game must wait after presenting it. While stepping is on, the
// game stops itself (SIGSTOP) right after each buffer swap, once the picture has
// reached the X server; SIGCONT lets it run to the next swap. SIGUSR1 switches
// stepping on and off. GLFW looks up glXSwapBuffers (on X11) and eglSwapBuffers
// (on Wayland) with dlsym, so that is where the swap is wrapped. The game itself
// is unchanged.
//
// With E2E_FRAME_COUNT_FILE set, every swap also writes how many frames the game
// has presented to that file, as 20 digits and a newline, so a harness can hold an
// input until the game has shown frames after it.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*SwapBuffersFunction)(void *display, unsigned long drawable);
typedef unsigned (*EglSwapBuffersFunction)(void *display, void *surface);
typedef int (*SyncFunction)(void *display, int discard);
typedef void *(*DlsymFunction)(void *handle, const char *name);

static SwapBuffersFunction realSwapBuffers;
static EglSwapBuffersFunction realEglSwapBuffers;
static volatile sig_atomic_t stepping;
static int countFile = -1;
static unsigned long long presented;

static void ToggleStepping(int signalNumber)
{
    (void)signalNumber;
    stepping = !stepping;
}

__attribute__((constructor)) static void InstallToggle(void)
{
    signal(SIGUSR1, ToggleStepping);
    const char *countPath = getenv("E2E_FRAME_COUNT_FILE");
    if (countPath != NULL) countFile = open(countPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// One write of a fixed width at the file's start, so the file never shrinks; a reader
// that may meet a write halfway reads twice
static void CountFrame(void)
{
    if (countFile < 0) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%020llu\n", ++presented);
    if (pwrite(countFile, text, (size_t)length, 0) != length) countFile = -1;
}

static DlsymFunction RealDlsym(void)
{
    static DlsymFunction real;
    if (real == NULL) real = (DlsymFunction)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    return real;
}

static void SteppingSwapBuffers(void *display, unsigned long drawable)
{
    realSwapBuffers(display, drawable);
    CountFrame();
    if (!stepping) return;
    // The picture must be on the server before the game stops
    SyncFunction sync = (SyncFunction)RealDlsym()(RTLD_DEFAULT, "XSync");
    if (sync != NULL) sync(display, 0);
    raise(SIGSTOP);
}

// EGL's swap has committed the picture to the compositor when it returns
static unsigned SteppingEglSwapBuffers(void *display, void *surface)
{
    const unsigned swapped = realEglSwapBuffers(display, surface);
    CountFrame();
    if (stepping) raise(SIGSTOP);
    return swapped;
}

void *dlsym(void *handle, const char *name)
{
    void *found = RealDlsym()(handle, name);
    if (found != NULL && strcmp(name, "eglSwapBuffers") == 0) {
        realEglSwapBuffers = (EglSwapBuffersFunction)found;
        return (void *)SteppingEglSwapBuffers;
    }
    if (found != NULL && strcmp(name, "glXSwapBuffers") == 0) {
        realSwapBuffers = (SwapBuffersFunction)found;
        return (void *)SteppingSwapBuffers;
    }
    return found;
}
