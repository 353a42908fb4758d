/*******************************************************************************************
 *
 *   Halvora bench - frame probe, loaded into a program with LD_PRELOAD
 *
 *   It watches a raylib program from outside and changes nothing it does or draws:
 *
 *   - Presents. The swap hook (tests/kit/swap_hook.h) wraps the buffer swap, as it does
 *     for the end-to-end tests' frame stepping, and counts the frames into
 *     E2E_FRAME_COUNT_FILE, so the bench holds its inputs as those tests do. After each
 *     present on the main thread the probe appends one line to the file named by
 *     HALVORA_PROBE_LOG:
 *         present-time-ns work-ns work-cpu-ns main-thread-allocations other-thread-allocations
 *     with the wall clock (CLOCK_REALTIME) at the present, the frame's work (the time
 *     since the main thread last woke from raylib's frame wait, its nanosleep, or since
 *     the last present when it did not wait), the main thread's CPU time in that work,
 *     and the allocations since the last present.
 *   - Allocations. malloc, calloc, realloc and the aligned variants are counted and
 *     passed on to glibc's own.
 *   - Call stacks, with HALVORA_PROBE_STACKS set to a file: SIGUSR1 starts recording the
 *     call stack of every allocation, SIGUSR2 stops it, and the next present appends
 *     them to that file, one line each: "frame main|other object+offset ...", and then
 *     the line "end frames dropped".
 *
 ********************************************************************************************/

#define _GNU_SOURCE
#include "swap_hook.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
#define STACK_DEPTH 24
#define STACK_RECORDS 20000

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
typedef int (*NanosleepFn)(const struct timespec *, struct timespec *);

typedef struct StackRecord {
    uint64_t frame;
    int mainThread;
    int depth;
    void *pcs[STACK_DEPTH];
} StackRecord;

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);

static NanosleepFn realNanosleep;

static int logFd = -1;
static int stacksFd = -1;
static uint64_t frames;
static uint64_t lastWakeNs;
static uint64_t lastWakeCpuNs;
static uint64_t mainAllocations;
static uint64_t otherAllocations;

static volatile sig_atomic_t recording;
static volatile sig_atomic_t dumpPending;
static StackRecord stackRecords[STACK_RECORDS];
static int stackCount;
static uint64_t stacksDropped;

// 1 on the main thread, 2 on any other, 0 not known yet
static __thread __attribute__((tls_model("initial-exec"))) int threadKind;
static __thread __attribute__((tls_model("initial-exec"))) int insideProbe;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static uint64_t Now(clockid_t clock)
{
    struct timespec now;
    clock_gettime(clock, &now);
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

static int OnMainThread(void)
{
    // The main thread's id is the process id; this may run before the constructor
    if (threadKind == 0) threadKind = (syscall(SYS_gettid) == getpid()) ? 1 : 2;
    return threadKind == 1;
}

static void CountAllocation(void)
{
    if (OnMainThread()) {
        __atomic_fetch_add(&mainAllocations, 1, __ATOMIC_RELAXED);
    } else {
        __atomic_fetch_add(&otherAllocations, 1, __ATOMIC_RELAXED);
    }
    if (!recording || insideProbe) return;

    insideProbe = 1;
    int slot = __atomic_fetch_add(&stackCount, 1, __ATOMIC_RELAXED);
    if (slot < STACK_RECORDS) {
        StackRecord *record = &stackRecords[slot];
        record->frame = frames;
        record->mainThread = OnMainThread();
        record->depth = backtrace(record->pcs, STACK_DEPTH);
    } else {
        __atomic_fetch_add(&stacksDropped, 1, __ATOMIC_RELAXED);
    }
    insideProbe = 0;
}

static void WriteStacks(void)
{
    int count = stackCount < STACK_RECORDS ? stackCount : STACK_RECORDS;
    char line[4096];
    for (int i = 0; i < count; i++) {
        const StackRecord *record = &stackRecords[i];
        int length = snprintf(line, sizeof(line), "%llu %s", (unsigned long long)record->frame,
                              record->mainThread ? "main" : "other");
        // Frame 0 is the probe itself
        for (int j = 1; j < record->depth && length < (int)sizeof(line) - 200; j++) {
            Dl_info info;
            if (dladdr(record->pcs[j], &info) && info.dli_fname != NULL) {
                const char *name = strrchr(info.dli_fname, '/');
                name = (name != NULL) ? name + 1 : info.dli_fname;
                length += snprintf(line + length, sizeof(line) - length, " %s+0x%lx", (*name != '\0') ? name : "?",
                                   (unsigned long)((char *)record->pcs[j] - (char *)info.dli_fbase));
            } else {
                length += snprintf(line + length, sizeof(line) - length, " ?+0x%lx", (unsigned long)record->pcs[j]);
            }
        }
        line[length++] = '\n';
        if (write(stacksFd, line, length) < 0) break;
    }
    // The bench waits for this line before it reads the file
    int length = snprintf(line, sizeof(line), "end %llu dropped %llu\n", (unsigned long long)frames,
                          (unsigned long long)stacksDropped);
    if (write(stacksFd, line, length) < 0) return;
    stackCount = 0;
    stacksDropped = 0;
}

static void LogPresent(void)
{
    uint64_t now = Now(CLOCK_MONOTONIC);
    uint64_t nowCpu = Now(CLOCK_THREAD_CPUTIME_ID);
    uint64_t work = now - lastWakeNs;
    uint64_t workCpu = nowCpu - lastWakeCpuNs;
    lastWakeNs = now;
    lastWakeCpuNs = nowCpu;
    frames++;

    uint64_t main = __atomic_exchange_n(&mainAllocations, 0, __ATOMIC_RELAXED);
    uint64_t other = __atomic_exchange_n(&otherAllocations, 0, __ATOMIC_RELAXED);
    char line[128];
    int length = snprintf(line, sizeof(line), "%llu %llu %llu %llu %llu\n", (unsigned long long)Now(CLOCK_REALTIME),
                          (unsigned long long)work, (unsigned long long)workCpu, (unsigned long long)main,
                          (unsigned long long)other);
    if (logFd >= 0 && write(logFd, line, length) < 0) logFd = -1;

    if (dumpPending && stacksFd >= 0) {
        insideProbe = 1;
        WriteStacks();
        insideProbe = 0;
        dumpPending = 0;
    }
}

static void OnSignal(int signal)
{
    if (signal == SIGUSR1) {
        recording = 1;
    } else {
        recording = 0;
        dumpPending = 1;
    }
}

__attribute__((constructor)) static void StartProbe(void)
{
    lastWakeNs = Now(CLOCK_MONOTONIC);
    lastWakeCpuNs = Now(CLOCK_THREAD_CPUTIME_ID);

    const char *logPath = getenv("HALVORA_PROBE_LOG");
    if (logPath != NULL) logFd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    const char *stacksPath = getenv("HALVORA_PROBE_STACKS");
    if (stacksPath != NULL) {
        stacksFd = open(stacksPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // backtrace loads the unwinder on its first call, which allocates
        void *warmUp[2];
        backtrace(warmUp, 2);
        signal(SIGUSR1, OnSignal);
        signal(SIGUSR2, OnSignal);
    }
}

//----------------------------------------------------------------------------------
// Module Functions Definition: the swap hook's call and the wrapped library functions
//----------------------------------------------------------------------------------
void OnPresented(SwapApi api, void *display)
{
    (void)api;
    (void)display;
    if (OnMainThread()) LogPresent();
}

int nanosleep(const struct timespec *request, struct timespec *remaining)
{
    if (realNanosleep == NULL) realNanosleep = (NanosleepFn)RealDlsym()(RTLD_NEXT, "nanosleep");
    int result = realNanosleep(request, remaining);
    if (OnMainThread()) {
        lastWakeNs = Now(CLOCK_MONOTONIC);
        lastWakeCpuNs = Now(CLOCK_THREAD_CPUTIME_ID);
    }
    return result;
}

void *malloc(size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}

void *realloc(void *block, size_t size)
{
    CountAllocation();
    return __libc_realloc(block, size);
}

void *memalign(size_t alignment, size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **block, size_t alignment, size_t size)
{
    CountAllocation();
    void *found = __libc_memalign(alignment, size);
    if (found == NULL) return ENOMEM;
    *block = found;
    return 0;
}
