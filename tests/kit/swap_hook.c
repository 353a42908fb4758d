// The swap wrapper and the frame count (swap_hook.h)

#define _GNU_SOURCE
#include "swap_hook.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*GlxSwapFunction)(void *display, unsigned long drawable);
typedef unsigned (*EglSwapFunction)(void *display, void *surface);

static GlxSwapFunction realGlxSwap;
static EglSwapFunction realEglSwap;
static int countFile = -1;
static unsigned long long presented;

__attribute__((constructor)) static void OpenCountFile(void)
{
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

DlsymFunction RealDlsym(void)
{
    static DlsymFunction real;
    // glibc 2.34 gave dlsym a new version; older ones have only the first
    if (real == NULL) real = (DlsymFunction)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (real == NULL) real = (DlsymFunction)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return real;
}

static void GlxSwap(void *display, unsigned long drawable)
{
    realGlxSwap(display, drawable);
    CountFrame();
    OnPresented(SWAP_GLX, display);
}

static unsigned EglSwap(void *display, void *surface)
{
    const unsigned swapped = realEglSwap(display, surface);
    CountFrame();
    OnPresented(SWAP_EGL, display);
    return swapped;
}

void *dlsym(void *handle, const char *name)
{
    void *found = RealDlsym()(handle, name);
    if (found != NULL && strcmp(name, "glXSwapBuffers") == 0) {
        realGlxSwap = (GlxSwapFunction)found;
        return (void *)GlxSwap;
    }
    if (found != NULL && strcmp(name, "eglSwapBuffers") == 0) {
        realEglSwap = (EglSwapFunction)found;
        return (void *)EglSwap;
    }
    return found;
}
