// Frame stepping for the end-to-end tests, loaded into the game with LD_PRELOAD.
//
// A screenshot taken at some moment shows whichever frame is up; to catch one
// exact frame, the game must wait after presenting it. While stepping is on, the
// game stops itself (SIGSTOP) right after each buffer swap, once the picture has
// reached the X server; SIGCONT lets it run to the next swap. SIGUSR1 switches
// stepping on and off. GLFW looks up glXSwapBuffers with dlsym, so that is where
// the swap is wrapped. The game itself is unchanged.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <string.h>

typedef void (*SwapBuffersFunction)(void *display, unsigned long drawable);
typedef int (*SyncFunction)(void *display, int discard);
typedef void *(*DlsymFunction)(void *handle, const char *name);

static SwapBuffersFunction realSwapBuffers;
static volatile sig_atomic_t stepping;

static void ToggleStepping(int signalNumber)
{
    (void)signalNumber;
    stepping = !stepping;
}

__attribute__((constructor)) static void InstallToggle(void)
{
    signal(SIGUSR1, ToggleStepping);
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
    if (!stepping) return;
    // The picture must be on the server before the game stops
    SyncFunction sync = (SyncFunction)RealDlsym()(RTLD_DEFAULT, "XSync");
    if (sync != NULL) sync(display, 0);
    raise(SIGSTOP);
}

void *dlsym(void *handle, const char *name)
{
    void *found = RealDlsym()(handle, name);
    if (found != NULL && strcmp(name, "glXSwapBuffers") == 0) {
        realSwapBuffers = (SwapBuffersFunction)found;
        return (void *)SteppingSwapBuffers;
    }
    return found;
}
