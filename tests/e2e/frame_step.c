// Frame stepping for the end-to-end tests, loaded into the game with LD_PRELOAD.
//
// A screenshot taken at some moment shows whichever frame is up; to catch one
// exact frame, the game must wait after presenting it. While stepping is on, the
// game stops itself (SIGSTOP) right after each buffer swap, once the picture has
// reached the X server; SIGCONT lets it run to the next swap. SIGUSR1 switches
// stepping on and off. The swap is wrapped, and the frames counted into
// E2E_FRAME_COUNT_FILE, by the swap hook (tests/kit/swap_hook.h). The game itself is
// unchanged.

#define _GNU_SOURCE
#include "swap_hook.h"

#include <dlfcn.h>
#include <signal.h>

typedef int (*SyncFunction)(void *display, int discard);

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

void OnPresented(SwapApi api, void *display)
{
    if (!stepping) return;
    // A GLX picture must be on the server before the game stops; EGL's swap has
    // committed it to the compositor when it returns
    if (api == SWAP_GLX) {
        SyncFunction sync = (SyncFunction)RealDlsym()(RTLD_DEFAULT, "XSync");
        if (sync != NULL) sync(display, 0);
    }
    raise(SIGSTOP);
}
