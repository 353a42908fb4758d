/*******************************************************************************************
 *
 *   Virtual pad - an Xbox 360 pad for machines that have none, loaded with LD_PRELOAD
 *
 *   GLFW's Linux joystick code reaches pads only through libc (an inotify watch on
 *   /dev/input, a listing of it, and the evdev calls on /dev/input/eventN), and the
 *   game imports libc dynamically, so this library answers exactly those calls and
 *   passes every other one on. /dev/input itself need not exist.
 *
 *   The pad is scripted through a pipe (VIRTUAL_PAD_SCRIPT), one line per step:
 *     +a -a        press, release a button: a b x y lb rb back start guide ls rs
 *     +up -left    press, release a D-pad direction (the pad's hat)
 *     unplug plug  pull the pad out (its reads fail with ENODEV), plug it back in
 *     .            no change
 *   Tokens on one line make one step. One step is taken each time GLFW reads its
 *   inotify descriptor, which it does once per glfwPollEvents, after it has read the
 *   pad: a step therefore shows in exactly one more frame than the step before it.
 *   Every step taken and every open, disconnect and close of the pad is logged, one
 *   line each, to VIRTUAL_PAD_LOG. VIRTUAL_PAD_UNPLUGGED=1 starts without the pad.
 *
 *   libc's own functions come from dlopen("libc.so.6", RTLD_NOLOAD), not from
 *   dlsym(RTLD_NEXT): the frame-stepping preload wraps dlsym, and RTLD_NEXT would
 *   then be looked up from its place, not from ours.
 *
 ********************************************************************************************/

#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Defines and Macros
//----------------------------------------------------------------------------------
#define INPUT_DIRECTORY "/dev/input"
#define DEVICE_NAME "event0"
#define DEVICE_PATH INPUT_DIRECTORY "/" DEVICE_NAME
#define PAD_NAME "Microsoft X-Box 360 pad"
#define WATCH_DESCRIPTOR 1
#define QUEUE_LENGTH 64
#define SCRIPT_BUFFER 65536

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
typedef struct Button {
    const char *name;
    int code;
} Button;

typedef struct Axis {
    int code;
    int minimum;
    int maximum;
} Axis;

// The buttons of a USB Xbox 360 pad, which GLFW's built-in mappings know by its id
static const Button BUTTONS[] = {
    {"a", BTN_A},        {"b", BTN_B},       {"x", BTN_X},         {"y", BTN_Y},
    {"lb", BTN_TL},      {"rb", BTN_TR},     {"back", BTN_SELECT}, {"start", BTN_START},
    {"guide", BTN_MODE}, {"ls", BTN_THUMBL}, {"rs", BTN_THUMBR},
};
#define BUTTON_COUNT (int)(sizeof(BUTTONS) / sizeof(BUTTONS[0]))

static const Axis AXES[] = {
    {ABS_X, -32768, 32767},  {ABS_Y, -32768, 32767}, {ABS_Z, 0, 255},    {ABS_RX, -32768, 32767},
    {ABS_RY, -32768, 32767}, {ABS_RZ, 0, 255},       {ABS_HAT0X, -1, 1}, {ABS_HAT0Y, -1, 1},
};
#define AXIS_COUNT (int)(sizeof(AXES) / sizeof(AXES[0]))

typedef int (*InotifyInitFunction)(int flags);
typedef int (*InotifyAddWatchFunction)(int fd, const char *path, unsigned int mask);
typedef DIR *(*OpendirFunction)(const char *path);
typedef struct dirent *(*ReaddirFunction)(DIR *dir);
typedef struct dirent64 *(*Readdir64Function)(DIR *dir);
typedef int (*ClosedirFunction)(DIR *dir);
typedef int (*OpenFunction)(const char *path, int flags, ...);
typedef int (*Open2Function)(const char *path, int flags);
typedef int (*IoctlFunction)(int fd, unsigned long request, ...);
typedef ssize_t (*ReadFunction)(int fd, void *buffer, size_t count);
typedef ssize_t (*WriteFunction)(int fd, const void *buffer, size_t count);
typedef ssize_t (*ReadChkFunction)(int fd, void *buffer, size_t count, size_t bufferSize);
typedef int (*CloseFunction)(int fd);

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
static int inotifyFd = -1; // Stands in for the inotify descriptor of /dev/input
static int deviceFd = -1;  // Stands in for /dev/input/event0 while GLFW has it open
static int plugged = 1;    // The pad is in /dev/input
static int scriptFd = -1;  // The pipe the steps come through
static int logFd = -1;
static int createPending; // An inotify create event is owed for the pad
static int stepCount;
static int pollCount; // inotify reads so far: one per glfwPollEvents
static int buttonDown[BUTTON_COUNT];
static int axisValue[AXIS_COUNT];
static struct input_event queue[QUEUE_LENGTH];
static int queueHead;
static int queueTail;
static char script[SCRIPT_BUFFER];
static size_t scriptLength;
static char listingToken; // Its address is the DIR * of the fake /dev/input listing
static int listingDone;
static struct dirent listingEntry;
static struct dirent64 listingEntry64;

//----------------------------------------------------------------------------------
// Module Internal Functions Definition
//----------------------------------------------------------------------------------
static void *Libc(const char *name)
{
    static void *libc;
    if (libc == NULL) libc = dlopen("libc.so.6", RTLD_NOLOAD | RTLD_LAZY);
    void *found = (libc != NULL) ? dlsym(libc, name) : NULL;
    if (found == NULL) abort();
    return found;
}

#define REAL(type, name) ((type)Libc(#name))

static void Log(const char *format, ...)
{
    if (logFd < 0) return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(line, sizeof(line) - 1, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (length > (int)sizeof(line) - 2) length = sizeof(line) - 2;
    line[length] = '\n';
    ssize_t written = REAL(WriteFunction, write)(logFd, line, (size_t)length + 1);
    (void)written;
}

__attribute__((constructor)) static void Start(void)
{
    const char *unplugged = getenv("VIRTUAL_PAD_UNPLUGGED");
    plugged = !(unplugged != NULL && strcmp(unplugged, "1") == 0);
    for (int i = 0; i < AXIS_COUNT; i++) axisValue[i] = (AXES[i].minimum < 0) ? 0 : AXES[i].minimum;

    const char *scriptPath = getenv("VIRTUAL_PAD_SCRIPT");
    if (scriptPath != NULL) scriptFd = REAL(OpenFunction, open)(scriptPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const char *logPath = getenv("VIRTUAL_PAD_LOG");
    if (logPath != NULL) {
        logFd = REAL(OpenFunction, open)(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

static int IsDevice(const char *path)
{
    return path != NULL && strcmp(path, DEVICE_PATH) == 0;
}

static int IsDirectory(const char *path)
{
    return path != NULL && (strcmp(path, INPUT_DIRECTORY) == 0 || strcmp(path, INPUT_DIRECTORY "/") == 0);
}

static void Queue(int type, int code, int value)
{
    if ((queueTail + 1) % QUEUE_LENGTH == queueHead) return;
    struct input_event *event = &queue[queueTail];
    memset(event, 0, sizeof(*event));
    event->type = (unsigned short)type;
    event->code = (unsigned short)code;
    event->value = value;
    queueTail = (queueTail + 1) % QUEUE_LENGTH;
}

static void SetAxis(int code, int value)
{
    for (int i = 0; i < AXIS_COUNT; i++) {
        if (AXES[i].code != code || axisValue[i] == value) continue;
        axisValue[i] = value;
        if (deviceFd >= 0) Queue(EV_ABS, code, value);
    }
}

// A D-pad direction is one end of a hat axis: up and left are -1, down and right +1
static int ApplyDirection(const char *name, int down)
{
    static const struct {
        const char *name;
        int code;
        int end;
    } DIRECTIONS[] = {{"up", ABS_HAT0Y, -1}, {"down", ABS_HAT0Y, 1}, {"left", ABS_HAT0X, -1}, {"right", ABS_HAT0X, 1}};
    for (size_t i = 0; i < sizeof(DIRECTIONS) / sizeof(DIRECTIONS[0]); i++) {
        if (strcmp(name, DIRECTIONS[i].name) != 0) continue;
        SetAxis(DIRECTIONS[i].code, down ? DIRECTIONS[i].end : 0);
        return 1;
    }
    return 0;
}

static int ApplyButton(const char *name, int down)
{
    for (int i = 0; i < BUTTON_COUNT; i++) {
        if (strcmp(name, BUTTONS[i].name) != 0) continue;
        if (buttonDown[i] != down && deviceFd >= 0) Queue(EV_KEY, BUTTONS[i].code, down);
        buttonDown[i] = down;
        return 1;
    }
    return 0;
}

static void ApplyToken(const char *token)
{
    if (strcmp(token, ".") == 0) return;
    if (strcmp(token, "unplug") == 0) {
        plugged = 0;
        return;
    }
    if (strcmp(token, "plug") == 0) {
        if (!plugged) createPending = 1;
        plugged = 1;
        return;
    }
    if ((token[0] == '+' || token[0] == '-') &&
        (ApplyButton(token + 1, token[0] == '+') || ApplyDirection(token + 1, token[0] == '+'))) {
        return;
    }
    Log("unknown step token \"%s\"", token);
}

// Takes the next line of the script, if one has come, as this poll's step
static void TakeStep(void)
{
    pollCount++;
    if (scriptFd < 0) return;
    if (scriptLength < sizeof(script) - 1) {
        ssize_t count = REAL(ReadFunction, read)(scriptFd, script + scriptLength, sizeof(script) - 1 - scriptLength);
        if (count > 0) scriptLength += (size_t)count;
    }
    char *end = memchr(script, '\n', scriptLength);
    if (end == NULL) return;
    *end = '\0';

    stepCount++;
    Log("step %d at poll %d: %s", stepCount, pollCount, script);
    int queuedBefore = queueTail;
    for (char *next = NULL, *token = strtok_r(script, " \t", &next); token != NULL;
         token = strtok_r(NULL, " \t", &next)) {
        ApplyToken(token);
    }
    // One report closes the step's changes, as the kernel's SYN_REPORT does
    if (queueTail != queuedBefore) Queue(EV_SYN, SYN_REPORT, 0);

    size_t used = (size_t)(end - script) + 1;
    memmove(script, script + used, scriptLength - used);
    scriptLength -= used;
}

static int OpenDevice(int flags)
{
    if (!plugged || deviceFd >= 0) {
        errno = plugged ? EBUSY : ENOENT;
        return -1;
    }
    deviceFd = eventfd(0, EFD_NONBLOCK | ((flags & O_CLOEXEC) ? EFD_CLOEXEC : 0));
    queueHead = queueTail = 0;
    Log("open %s", DEVICE_PATH);
    return deviceFd;
}

static void SetBit(unsigned char *bits, size_t size, int bit)
{
    if ((size_t)bit / 8 < size) bits[bit / 8] |= (unsigned char)(1 << (bit % 8));
}

static int DeviceIoctl(unsigned long request, void *argument)
{
    const unsigned int number = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);

    // EVIOCGBIT: the event types, keys and axes the pad has
    if (number >= _IOC_NR(EVIOCGBIT(0, 0)) && number < _IOC_NR(EVIOCGBIT(0, 0)) + EV_CNT &&
        _IOC_DIR(request) == _IOC_READ) {
        unsigned char *bits = argument;
        memset(bits, 0, size);
        const unsigned int type = number - _IOC_NR(EVIOCGBIT(0, 0));
        if (type == 0) {
            SetBit(bits, size, EV_SYN);
            SetBit(bits, size, EV_KEY);
            SetBit(bits, size, EV_ABS);
        } else if (type == EV_KEY) {
            for (int i = 0; i < BUTTON_COUNT; i++) SetBit(bits, size, BUTTONS[i].code);
        } else if (type == EV_ABS) {
            for (int i = 0; i < AXIS_COUNT; i++) SetBit(bits, size, AXES[i].code);
        }
        return (int)size;
    }
    if (request == EVIOCGID) {
        // Bus, vendor, product and version all non-zero, so GLFW makes the GUID its mappings know
        struct input_id *id = argument;
        id->bustype = BUS_USB;
        id->vendor = 0x045e;
        id->product = 0x028e;
        id->version = 0x0114;
        return 0;
    }
    if (number == _IOC_NR(EVIOCGNAME(0)) && _IOC_DIR(request) == _IOC_READ) {
        snprintf(argument, size, "%s", PAD_NAME);
        return (int)(strlen(PAD_NAME) + 1 < size ? strlen(PAD_NAME) + 1 : size);
    }
    // EVIOCGABS: the current value, asked at open and on every report
    if (number >= _IOC_NR(EVIOCGABS(0)) && number < _IOC_NR(EVIOCGABS(0)) + ABS_CNT) {
        const int code = (int)(number - _IOC_NR(EVIOCGABS(0)));
        for (int i = 0; i < AXIS_COUNT; i++) {
            if (AXES[i].code != code) continue;
            struct input_absinfo *info = argument;
            memset(info, 0, sizeof(*info));
            info->value = axisValue[i];
            info->minimum = AXES[i].minimum;
            info->maximum = AXES[i].maximum;
            return 0;
        }
    }
    errno = EINVAL;
    return -1;
}

static ssize_t DeviceRead(void *buffer, size_t count)
{
    if (!plugged) {
        errno = ENODEV;
        return -1;
    }
    size_t done = 0;
    while (queueHead != queueTail && count - done >= sizeof(struct input_event)) {
        memcpy((char *)buffer + done, &queue[queueHead], sizeof(struct input_event));
        queueHead = (queueHead + 1) % QUEUE_LENGTH;
        done += sizeof(struct input_event);
    }
    if (done == 0) {
        // Never 0: GLFW reads until -1 with EAGAIN, and an end of file would make it spin
        errno = EAGAIN;
        return -1;
    }
    return (ssize_t)done;
}

static ssize_t InotifyRead(void *buffer, size_t count)
{
    TakeStep();
    const size_t length = sizeof(struct inotify_event) + 16;
    if (!createPending || count < length) {
        errno = EAGAIN;
        return -1;
    }
    createPending = 0;
    memset(buffer, 0, length);
    struct inotify_event *event = buffer;
    event->wd = WATCH_DESCRIPTOR;
    event->mask = IN_CREATE;
    event->len = 16;
    strcpy(event->name, DEVICE_NAME);
    Log("create %s", DEVICE_PATH);
    return (ssize_t)length;
}

static ssize_t AnyRead(int fd, void *buffer, size_t count)
{
    if (fd >= 0 && fd == deviceFd) {
        ssize_t result = DeviceRead(buffer, count);
        if (result < 0 && errno == ENODEV) Log("read %s: ENODEV", DEVICE_PATH);
        return result;
    }
    if (fd >= 0 && fd == inotifyFd) return InotifyRead(buffer, count);
    return REAL(ReadFunction, read)(fd, buffer, count);
}

static int AnyOpen(const char *path, int flags, mode_t mode)
{
    if (IsDevice(path)) return OpenDevice(flags);
    return REAL(OpenFunction, open)(path, flags, mode);
}

//----------------------------------------------------------------------------------
// Module Functions Definition: the libc calls GLFW's joystick code makes
//----------------------------------------------------------------------------------

// GLFW watches /dev/input for pads coming and going: any descriptor will do
int inotify_init1(int flags)
{
    inotifyFd = eventfd(0, EFD_NONBLOCK | ((flags & IN_CLOEXEC) ? EFD_CLOEXEC : 0));
    return inotifyFd;
}

// The watch on /dev/input must succeed even where the directory does not exist
int inotify_add_watch(int fd, const char *path, uint32_t mask)
{
    if (fd == inotifyFd && IsDirectory(path)) return WATCH_DESCRIPTOR;
    return REAL(InotifyAddWatchFunction, inotify_add_watch)(fd, path, mask);
}

// GLFW lists /dev/input once, at start, for the pads already there
DIR *opendir(const char *path)
{
    if (IsDirectory(path)) {
        listingDone = 0;
        return (DIR *)&listingToken;
    }
    return REAL(OpendirFunction, opendir)(path);
}

// The listing holds the pad's node while it is plugged in, nothing else
struct dirent *readdir(DIR *dir)
{
    if (dir != (DIR *)&listingToken) return REAL(ReaddirFunction, readdir)(dir);
    if (listingDone || !plugged) return NULL;
    listingDone = 1;
    memset(&listingEntry, 0, sizeof(listingEntry));
    listingEntry.d_type = DT_CHR;
    strcpy(listingEntry.d_name, DEVICE_NAME);
    return &listingEntry;
}

// The same for builds that list with the 64-bit entry
struct dirent64 *readdir64(DIR *dir)
{
    if (dir != (DIR *)&listingToken) return REAL(Readdir64Function, readdir64)(dir);
    if (listingDone || !plugged) return NULL;
    listingDone = 1;
    memset(&listingEntry64, 0, sizeof(listingEntry64));
    listingEntry64.d_type = DT_CHR;
    strcpy(listingEntry64.d_name, DEVICE_NAME);
    return &listingEntry64;
}

// The fake listing has nothing to free
int closedir(DIR *dir)
{
    if (dir == (DIR *)&listingToken) return 0;
    return REAL(ClosedirFunction, closedir)(dir);
}

// GLFW opens the pad's node read-only and non-blocking
int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return AnyOpen(path, flags, mode);
}

// The same for builds with 64-bit file offsets
int open64(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (IsDevice(path)) return OpenDevice(flags);
    return REAL(OpenFunction, open64)(path, flags, mode);
}

// Fortified builds open through the checking entry points
int __open_2(const char *path, int flags)
{
    if (IsDevice(path)) return OpenDevice(flags);
    return REAL(Open2Function, __open_2)(path, flags);
}

// The checking entry point with 64-bit file offsets
int __open64_2(const char *path, int flags)
{
    if (IsDevice(path)) return OpenDevice(flags);
    return REAL(Open2Function, __open64_2)(path, flags);
}

// GLFW asks the pad what it has, who it is, its name and its axes' values
int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    if (fd >= 0 && fd == deviceFd) return DeviceIoctl(request, argument);
    return REAL(IoctlFunction, ioctl)(fd, request, argument);
}

// The pad's events, and the inotify events through which it comes back
ssize_t read(int fd, void *buffer, size_t count)
{
    return AnyRead(fd, buffer, count);
}

// Fortified builds read through the checking entry point
ssize_t __read_chk(int fd, void *buffer, size_t count, size_t bufferSize)
{
    if (count > bufferSize) return REAL(ReadChkFunction, __read_chk)(fd, buffer, count, bufferSize);
    if ((fd >= 0 && fd == deviceFd) || (fd >= 0 && fd == inotifyFd)) return AnyRead(fd, buffer, count);
    return REAL(ReadChkFunction, __read_chk)(fd, buffer, count, bufferSize);
}

// GLFW closes the pad after a disconnect and at exit, and a new open then starts afresh
int close(int fd)
{
    if (fd >= 0 && fd == deviceFd) {
        deviceFd = -1;
        Log("close %s", DEVICE_PATH);
    } else if (fd >= 0 && fd == inotifyFd) {
        inotifyFd = -1;
    }
    return REAL(CloseFunction, close)(fd);
}
