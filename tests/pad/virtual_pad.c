/*******************************************************************************************
 *
 *   Virtual pad - the pads players plug in, for machines that have none, loaded with LD_PRELOAD
 *
 *   GLFW's Linux joystick code reaches pads only through libc (an inotify watch on
 *   /dev/input, a listing of it, and the evdev calls on /dev/input/eventN), and the
 *   game imports libc dynamically, so this library answers exactly those calls and
 *   passes every other one on. /dev/input itself need not exist.
 *
 *   VIRTUAL_PAD_SETUP names what is plugged in (SETUPS below; an Xbox 360 pad when
 *   unset): one or more devices, each a real pad's identity as its Linux driver
 *   presents it (bus, vendor, product, version, name, the key codes, the axes with
 *   their ranges, the input properties), on its own node; one of them is the pad
 *   the script plays. A pad's motion sensors and touchpad are devices of their own.
 *
 *   The pad is scripted through a pipe (VIRTUAL_PAD_SCRIPT), one line per step:
 *     +a -a        press, release a button as the game names it: a b x y lb rb back
 *                  start guide ls rs, and share on Xbox Series pads. Each pad sends
 *                  the code its driver sends for the button in that place: on the
 *                  Nintendo-style pads, a is the bottom button (labelled B there)
 *     +up -left    press, release a D-pad direction (the pad's hat, or its buttons)
 *     unplug plug  pull the played pad out (its reads fail with ENODEV), plug it back
 *                  in; unplug:N and plug:N do it to the setup's device N
 *     .            no change
 *   Tokens on one line make one step. One step is taken each time GLFW reads its
 *   inotify descriptor, which it does once per glfwPollEvents, after it has read the
 *   pads: a step therefore shows in exactly one more frame than the step before it.
 *   Every step taken and every open, disconnect and close of a device is logged, one
 *   line each, to VIRTUAL_PAD_LOG ("open /dev/input/event9 (played)" for the played
 *   pad). VIRTUAL_PAD_UNPLUGGED=1 starts without the played pad.
 *
 *   The identities come from the kernel's drivers (xpad, hid-playstation,
 *   hid-nintendo, hid-steam, and hid-generic's numbering of HID buttons from BTN_A
 *   and of the 17th on from BTN_TRIGGER_HAPPY1) and from SDL's mapping lines, whose
 *   b, a and h numbers count a device's key codes and axes in code order, as GLFW does.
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
#define WATCH_DESCRIPTOR 1
#define QUEUE_LENGTH 64
#define SCRIPT_BUFFER 65536
#define MAX_KEYS 32
#define MAX_AXES 16
#define MAX_PRESSES 20
#define MAX_DEVICES 4
#define END -1 // Ends a list of codes or axes

//----------------------------------------------------------------------------------
// Types and Structures Definition
//----------------------------------------------------------------------------------
typedef struct Axis {
    int code;
    int minimum;
    int maximum;
    int fuzz;
    int resolution;
} Axis;

// What a button or direction of the script sends: a key, or one end of a hat axis
typedef struct Press {
    const char *name;
    int type;
    int code;
    int end;
} Press;

typedef struct Model {
    const char *name;
    unsigned short bus;
    unsigned short vendor;
    unsigned short product;
    unsigned short version;
    unsigned int properties; // INPUT_PROP_* bits
    int keys[MAX_KEYS];
    Axis axes[MAX_AXES];
    Press presses[MAX_PRESSES];
} Model;

typedef struct Node {
    const Model *model;
    const char *node; // eventN
} Node;

typedef struct Setup {
    const char *name;
    int played; // which of the devices the script plays
    Node devices[MAX_DEVICES];
} Setup;

typedef struct Device {
    const Model *model;
    char path[32];
    int plugged;
    int fd;            // Stands in for the node while GLFW has it open
    int createPending; // An inotify create event is owed for the node
    int keyDown[MAX_KEYS];
    int axisValue[MAX_AXES];
    struct input_event queue[QUEUE_LENGTH];
    int queueHead;
    int queueTail;
    int listed; // Already in this listing of /dev/input
} Device;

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
// The pads
//----------------------------------------------------------------------------------
// The tables are laid out by hand, a device's parts a line each
// clang-format off
// The tables name only what a device has: a missing fuzz or resolution is 0
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STICK16 -32768, 32767
#define HATS {ABS_HAT0X, -1, 1}, {ABS_HAT0Y, -1, 1}
#define HAT_PRESSES \
    {"up", EV_ABS, ABS_HAT0Y, -1}, {"down", EV_ABS, ABS_HAT0Y, 1}, \
    {"left", EV_ABS, ABS_HAT0X, -1}, {"right", EV_ABS, ABS_HAT0X, 1}
// Drivers that name the face buttons by their place: BTN_SOUTH is the bottom one
// (cross on a PlayStation pad, B on a Nintendo one), BTN_WEST the left one
#define PLACE_PRESSES \
    {"a", EV_KEY, BTN_SOUTH, 1}, {"b", EV_KEY, BTN_EAST, 1}, \
    {"x", EV_KEY, BTN_WEST, 1}, {"y", EV_KEY, BTN_NORTH, 1}, \
    {"back", EV_KEY, BTN_SELECT, 1}, {"start", EV_KEY, BTN_START, 1}, \
    {"guide", EV_KEY, BTN_MODE, 1}, HAT_PRESSES

// xpad: Xbox 360, Xbox One and Series pads, and pads in their X mode
#define XPAD_KEYS \
    BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR
#define XPAD_360_AXES \
    {ABS_X, STICK16}, {ABS_Y, STICK16}, {ABS_Z, 0, 255}, \
    {ABS_RX, STICK16}, {ABS_RY, STICK16}, {ABS_RZ, 0, 255}, HATS
#define XPAD_ONE_AXES \
    {ABS_X, STICK16}, {ABS_Y, STICK16}, {ABS_Z, 0, 1023}, \
    {ABS_RX, STICK16}, {ABS_RY, STICK16}, {ABS_RZ, 0, 1023}, HATS
#define XPAD_PRESSES \
    {"a", EV_KEY, BTN_A, 1}, {"b", EV_KEY, BTN_B, 1}, {"x", EV_KEY, BTN_X, 1}, {"y", EV_KEY, BTN_Y, 1}, \
    {"lb", EV_KEY, BTN_TL, 1}, {"rb", EV_KEY, BTN_TR, 1}, {"back", EV_KEY, BTN_SELECT, 1}, \
    {"start", EV_KEY, BTN_START, 1}, {"guide", EV_KEY, BTN_MODE, 1}, \
    {"ls", EV_KEY, BTN_THUMBL, 1}, {"rs", EV_KEY, BTN_THUMBR, 1}, HAT_PRESSES
#define XPAD_PAD(name, vendor, product, version, axes) \
    {name, BUS_USB, vendor, product, version, 0, \
     {XPAD_KEYS, END}, \
     {axes, {END}}, \
     {XPAD_PRESSES}}
// The Series pads' Share button, KEY_RECORD, lies below the codes GLFW takes for buttons
#define SERIES_USB(version) \
    {"Microsoft Xbox Series S|X Controller", BUS_USB, 0x045e, 0x0b12, version, 0, \
     {XPAD_KEYS, KEY_RECORD, END}, \
     {XPAD_ONE_AXES, {END}}, \
     {XPAD_PRESSES, {"share", EV_KEY, KEY_RECORD, 1}}}

// hid-generic over Bluetooth: HID buttons 1 to 15 are BTN_A to BTN_THUMBR, the 16th
// and on BTN_TRIGGER_HAPPY1 and on; the triggers are ABS_GAS and ABS_BRAKE
#define HID_15_KEYS \
    0x130, 0x131, 0x132, 0x133, 0x134, 0x135, 0x136, 0x137, 0x138, 0x139, 0x13a, 0x13b, 0x13c, 0x13d, 0x13e
#define HID_AXES(stick, trigger) \
    {ABS_X, 0, stick}, {ABS_Y, 0, stick}, {ABS_Z, 0, stick}, {ABS_RZ, 0, stick}, \
    {ABS_GAS, 0, trigger}, {ABS_BRAKE, 0, trigger}, HATS
// An Xbox pad over Bluetooth: A, B, X and Y are buttons 1, 2, 4 and 5, Menu 12
#define XBOX_BT_PRESSES \
    {"a", EV_KEY, 0x130, 1}, {"b", EV_KEY, 0x131, 1}, {"x", EV_KEY, 0x133, 1}, {"y", EV_KEY, 0x134, 1}, \
    {"lb", EV_KEY, 0x136, 1}, {"rb", EV_KEY, 0x137, 1}, {"start", EV_KEY, 0x13b, 1}, \
    {"guide", EV_KEY, 0x13c, 1}, HAT_PRESSES
#define SERIES_BT(version) \
    {"Xbox Wireless Controller", BUS_BLUETOOTH, 0x045e, 0x0b13, version, 0, \
     {HID_15_KEYS, KEY_RECORD, END}, \
     {HID_AXES(65535, 1023), {END}}, \
     {XBOX_BT_PRESSES, {"back", EV_KEY, 0x13a, 1}, {"share", EV_KEY, KEY_RECORD, 1}}}
// 8BitDo pads in their own mode: buttons 1, 2, 4 and 5 are their A, B, X and Y, laid
// out as on a Nintendo pad (A right, B bottom, X top, Y left); by place, B is the A
#define EIGHTBITDO(name, bus, product, version) \
    {name, bus, 0x2dc8, product, version, 0, \
     {HID_15_KEYS, END}, \
     {HID_AXES(255, 255), {END}}, \
     {{"a", EV_KEY, 0x131, 1}, {"b", EV_KEY, 0x130, 1}, {"x", EV_KEY, 0x134, 1}, {"y", EV_KEY, 0x133, 1}, \
      {"back", EV_KEY, 0x13a, 1}, {"start", EV_KEY, 0x13b, 1}, HAT_PRESSES}}

// hid-playstation: cross, circle, triangle and square are BTN_SOUTH, EAST, NORTH, WEST
#define PLAYSTATION(name, bus, product, version) \
    {name, bus, 0x054c, product, version, 0, \
     {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2, \
      BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR, END}, \
     {{ABS_X, 0, 255}, {ABS_Y, 0, 255}, {ABS_Z, 0, 255}, \
      {ABS_RX, 0, 255}, {ABS_RY, 0, 255}, {ABS_RZ, 0, 255}, HATS, {END}}, \
     {PLACE_PRESSES}}
// Its motion sensors and its touchpad, each a device with the pad's own id
#define PLAYSTATION_SENSORS(name, bus, product, version) \
    {name " Motion Sensors", bus, 0x054c, product, version, 1u << INPUT_PROP_ACCELEROMETER, \
     {END}, \
     {{ABS_X, STICK16}, {ABS_Y, STICK16}, {ABS_Z, STICK16}, \
      {ABS_RX, -2097152, 2097152}, {ABS_RY, -2097152, 2097152}, {ABS_RZ, -2097152, 2097152}, {END}}, \
     {{NULL}}}
#define PLAYSTATION_TOUCHPAD(name, bus, product, version) \
    {name " Touchpad", bus, 0x054c, product, version, (1u << INPUT_PROP_POINTER) | (1u << INPUT_PROP_BUTTONPAD), \
     {BTN_LEFT, BTN_TOOL_FINGER, BTN_TOUCH, BTN_TOOL_DOUBLETAP, END}, \
     {{ABS_X, 0, 1919}, {ABS_Y, 0, 1079}, {ABS_MT_SLOT, 0, 1}, \
      {ABS_MT_POSITION_X, 0, 1919}, {ABS_MT_POSITION_Y, 0, 1079}, {ABS_MT_TRACKING_ID, 0, 65535}, {END}}, \
     {{NULL}}}

// hid-nintendo: the face buttons by place, the capture button as BTN_Z
#define SWITCH_PRO(name, bus, version) \
    {name, bus, 0x057e, 0x2009, version, 0, \
     {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_Z, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2, \
      BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR, END}, \
     {{ABS_X, -32767, 32767}, {ABS_Y, -32767, 32767}, {ABS_RX, -32767, 32767}, {ABS_RY, -32767, 32767}, \
      HATS, {END}}, \
     {PLACE_PRESSES}}

static const Model XBOX_360 = XPAD_PAD("Microsoft X-Box 360 pad", 0x045e, 0x028e, 0x0114, XPAD_360_AXES);
static const Model XBOX_ONE_S_USB = XPAD_PAD("Microsoft X-Box One S pad", 0x045e, 0x02ea, 0x0408, XPAD_ONE_AXES);
// Its View button is HID button 16
static const Model XBOX_ONE_S_BT = {
    "Xbox Wireless Controller", BUS_BLUETOOTH, 0x045e, 0x02fd, 0x0903, 0,
    {HID_15_KEYS, BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY2, END},
    {HID_AXES(65535, 1023), {END}},
    {XBOX_BT_PRESSES, {"back", EV_KEY, BTN_TRIGGER_HAPPY1, 1}}};
static const Model XBOX_SERIES_USB_0505 = SERIES_USB(0x0505);
static const Model XBOX_SERIES_USB_050B = SERIES_USB(0x050b);
static const Model XBOX_SERIES_BT_0505 = SERIES_BT(0x0505);
static const Model XBOX_SERIES_BT_050B = SERIES_BT(0x050b);
static const Model F310 = XPAD_PAD("Logitech Gamepad F310", 0x046d, 0xc21d, 0x4014, XPAD_360_AXES);
// Steam Input presents any pad, the Steam Deck's controls among them, as this one
static const Model STEAM_VIRTUAL = XPAD_PAD("Microsoft X-Box 360 pad 0", 0x28de, 0x11ff, 0x0001, XPAD_360_AXES);
static const Model DUALSHOCK_4_USB =
    PLAYSTATION("Sony Interactive Entertainment Wireless Controller", BUS_USB, 0x09cc, 0x8111);
static const Model DUALSHOCK_4_BT = PLAYSTATION("Wireless Controller", BUS_BLUETOOTH, 0x09cc, 0x8100);
#define DUALSENSE_USB_NAME "Sony Interactive Entertainment DualSense Wireless Controller"
static const Model DUALSENSE_USB = PLAYSTATION(DUALSENSE_USB_NAME, BUS_USB, 0x0ce6, 0x8111);
static const Model DUALSENSE_USB_SENSORS = PLAYSTATION_SENSORS(DUALSENSE_USB_NAME, BUS_USB, 0x0ce6, 0x8111);
static const Model DUALSENSE_USB_TOUCHPAD = PLAYSTATION_TOUCHPAD(DUALSENSE_USB_NAME, BUS_USB, 0x0ce6, 0x8111);
static const Model DUALSENSE_BT = PLAYSTATION("DualSense Wireless Controller", BUS_BLUETOOTH, 0x0ce6, 0x8100);
static const Model SWITCH_PRO_USB = SWITCH_PRO("Nintendo Switch Pro Controller", BUS_USB, 0x8111);
static const Model SWITCH_PRO_BT = SWITCH_PRO("Nintendo Switch Pro Controller", BUS_BLUETOOTH, 0x8001);
// An 8BitDo pad in its Switch mode is, to the kernel, a Pro Controller by another name
static const Model SN30_PRO_SWITCH_MODE = SWITCH_PRO("Pro Controller", BUS_BLUETOOTH, 0x8001);
static const Model SN30_PRO_USB = EIGHTBITDO("8BitDo SN30 Pro", BUS_USB, 0x6001, 0x0111);
static const Model PRO_2_USB = EIGHTBITDO("8BitDo Pro 2", BUS_USB, 0x6006, 0x0111);
static const Model PRO_2_BT = EIGHTBITDO("8BitDo Pro 2", BUS_BLUETOOTH, 0x6006, 0x0100);
// The same pad under another product id, which no mapping line names
static const Model PRO_2_UNKNOWN = EIGHTBITDO("8BitDo Pro 2", BUS_USB, 0x6003, 0x0111);
// hid-steam: the Deck's D-pad is four buttons; its touchpads and triggers are
// analog axes on hat codes, which SDL's mapping counts as axes
static const Model STEAM_DECK = {
    "Steam Deck", BUS_USB, 0x28de, 0x1205, 0x0111, 0,
    {BTN_THUMB, BTN_THUMB2, BTN_BASE, BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2,
     BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR,
     BTN_DPAD_UP, BTN_DPAD_DOWN, BTN_DPAD_LEFT, BTN_DPAD_RIGHT,
     BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY2, BTN_TRIGGER_HAPPY3, BTN_TRIGGER_HAPPY4, END},
    {{ABS_X, -32767, 32767}, {ABS_Y, -32767, 32767}, {ABS_RX, -32767, 32767}, {ABS_RY, -32767, 32767},
     {ABS_HAT0X, -32767, 32767, 256}, {ABS_HAT0Y, -32767, 32767, 256},
     {ABS_HAT1X, -32767, 32767, 256}, {ABS_HAT1Y, -32767, 32767, 256},
     {ABS_HAT2X, 0, 255, 0, 1}, {ABS_HAT2Y, 0, 255, 0, 1}, {END}},
    {{"a", EV_KEY, BTN_A, 1}, {"b", EV_KEY, BTN_B, 1}, {"x", EV_KEY, BTN_X, 1}, {"y", EV_KEY, BTN_Y, 1},
     {"back", EV_KEY, BTN_SELECT, 1}, {"start", EV_KEY, BTN_START, 1},
     {"up", EV_KEY, BTN_DPAD_UP, 1}, {"down", EV_KEY, BTN_DPAD_DOWN, 1},
     {"left", EV_KEY, BTN_DPAD_LEFT, 1}, {"right", EV_KEY, BTN_DPAD_RIGHT, 1}}};

// What is plugged in; the first is what runs when VIRTUAL_PAD_SETUP is unset
static const Setup SETUPS[] = {
    {"xbox-360", 0, {{&XBOX_360, "event0"}}},
    {"xbox-one-s-usb", 0, {{&XBOX_ONE_S_USB, "event0"}}},
    {"xbox-one-s-bluetooth", 0, {{&XBOX_ONE_S_BT, "event0"}}},
    {"xbox-series-usb-0505", 0, {{&XBOX_SERIES_USB_0505, "event0"}}},
    {"xbox-series-usb-050b", 0, {{&XBOX_SERIES_USB_050B, "event0"}}},
    {"xbox-series-bluetooth-0505", 0, {{&XBOX_SERIES_BT_0505, "event0"}}},
    {"xbox-series-bluetooth-050b", 0, {{&XBOX_SERIES_BT_050B, "event0"}}},
    {"dualshock-4-usb", 0, {{&DUALSHOCK_4_USB, "event0"}}},
    {"dualshock-4-bluetooth", 0, {{&DUALSHOCK_4_BT, "event0"}}},
    {"dualsense-usb", 0, {{&DUALSENSE_USB, "event0"}}},
    {"dualsense-bluetooth", 0, {{&DUALSENSE_BT, "event0"}}},
    // As hid-playstation adds them: the motion sensors' node sorts before the pad's
    {"dualsense-sensors-first", 1,
     {{&DUALSENSE_USB_SENSORS, "event10"}, {&DUALSENSE_USB, "event9"}, {&DUALSENSE_USB_TOUCHPAD, "event11"}}},
    {"logitech-f310", 0, {{&F310, "event0"}}},
    {"steam-input", 0, {{&STEAM_VIRTUAL, "event0"}}},
    {"steam-deck", 0, {{&STEAM_DECK, "event0"}}},
    {"switch-pro-usb", 0, {{&SWITCH_PRO_USB, "event0"}}},
    {"switch-pro-bluetooth", 0, {{&SWITCH_PRO_BT, "event0"}}},
    {"8bitdo-sn30-pro-usb", 0, {{&SN30_PRO_USB, "event0"}}},
    {"8bitdo-sn30-pro-switch-mode", 0, {{&SN30_PRO_SWITCH_MODE, "event0"}}},
    {"8bitdo-pro-2-usb", 0, {{&PRO_2_USB, "event0"}}},
    {"8bitdo-pro-2-bluetooth", 0, {{&PRO_2_BT, "event0"}}},
    {"unknown", 0, {{&PRO_2_UNKNOWN, "event0"}}},
    // Two pads; the scripts pull the first out, leaving the played one in slot 1
    {"second-slot", 1, {{&XBOX_360, "event0"}, {&DUALSENSE_USB, "event1"}}},
    // A joystick that is no gamepad in the first slot
    {"behind-a-joystick", 1, {{&PRO_2_UNKNOWN, "event0"}, {&XBOX_360, "event1"}}},
};
// clang-format on
#define SETUP_COUNT (int)(sizeof(SETUPS) / sizeof(SETUPS[0]))

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
static const Setup *setup = &SETUPS[0];
static Device devices[MAX_DEVICES];
static int deviceCount;
static int inotifyFd = -1; // Stands in for the inotify descriptor of /dev/input
static int scriptFd = -1;  // The pipe the steps come through
static int logFd = -1;
static int stepCount;
static int pollCount; // inotify reads so far: one per glfwPollEvents
static char script[SCRIPT_BUFFER];
static size_t scriptLength;
static char listingToken; // Its address is the DIR * of the fake /dev/input listing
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

static int KeyCount(const Model *model)
{
    int count = 0;
    while (count < MAX_KEYS && model->keys[count] != END) count++;
    return count;
}

static int AxisCount(const Model *model)
{
    int count = 0;
    while (count < MAX_AXES && model->axes[count].code != END) count++;
    return count;
}

static const char *PlayedMark(const Device *device)
{
    return (device == &devices[setup->played]) ? " (played)" : "";
}

__attribute__((constructor)) static void Start(void)
{
    const char *logPath = getenv("VIRTUAL_PAD_LOG");
    if (logPath != NULL) {
        logFd = REAL(OpenFunction, open)(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    const char *setupName = getenv("VIRTUAL_PAD_SETUP");
    if (setupName != NULL && setupName[0] != '\0') {
        setup = NULL;
        for (int i = 0; i < SETUP_COUNT; i++) {
            if (strcmp(SETUPS[i].name, setupName) == 0) setup = &SETUPS[i];
        }
        if (setup == NULL) {
            Log("unknown setup \"%s\"", setupName);
            abort();
        }
    }
    for (deviceCount = 0; deviceCount < MAX_DEVICES && setup->devices[deviceCount].model != NULL; deviceCount++) {
        Device *device = &devices[deviceCount];
        device->model = setup->devices[deviceCount].model;
        snprintf(device->path, sizeof(device->path), INPUT_DIRECTORY "/%s", setup->devices[deviceCount].node);
        device->plugged = 1;
        device->fd = -1;
        for (int i = 0; i < AxisCount(device->model); i++) {
            const Axis *axis = &device->model->axes[i];
            device->axisValue[i] = (axis->minimum < 0) ? 0 : axis->minimum;
        }
    }
    const char *unplugged = getenv("VIRTUAL_PAD_UNPLUGGED");
    if (unplugged != NULL && strcmp(unplugged, "1") == 0) devices[setup->played].plugged = 0;

    const char *scriptPath = getenv("VIRTUAL_PAD_SCRIPT");
    if (scriptPath != NULL) scriptFd = REAL(OpenFunction, open)(scriptPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

static Device *DeviceAt(const char *path)
{
    for (int i = 0; path != NULL && i < deviceCount; i++) {
        if (strcmp(path, devices[i].path) == 0) return &devices[i];
    }
    return NULL;
}

static Device *DeviceOf(int fd)
{
    for (int i = 0; fd >= 0 && i < deviceCount; i++) {
        if (devices[i].fd == fd) return &devices[i];
    }
    return NULL;
}

static int IsDirectory(const char *path)
{
    return path != NULL && (strcmp(path, INPUT_DIRECTORY) == 0 || strcmp(path, INPUT_DIRECTORY "/") == 0);
}

static void Queue(Device *device, int type, int code, int value)
{
    if ((device->queueTail + 1) % QUEUE_LENGTH == device->queueHead) return;
    struct input_event *event = &device->queue[device->queueTail];
    memset(event, 0, sizeof(*event));
    event->type = (unsigned short)type;
    event->code = (unsigned short)code;
    event->value = value;
    device->queueTail = (device->queueTail + 1) % QUEUE_LENGTH;
}

// A button or D-pad direction of the played pad: the key or hat end its driver sends
static int ApplyPress(Device *device, const char *name, int down)
{
    const Model *model = device->model;
    for (int i = 0; i < MAX_PRESSES && model->presses[i].name != NULL; i++) {
        const Press *press = &model->presses[i];
        if (strcmp(name, press->name) != 0) continue;
        if (press->type == EV_KEY) {
            for (int k = 0; k < KeyCount(model); k++) {
                if (model->keys[k] != press->code || device->keyDown[k] == down) continue;
                device->keyDown[k] = down;
                if (device->fd >= 0) Queue(device, EV_KEY, press->code, down);
            }
        } else {
            const int value = down ? press->end : 0;
            for (int a = 0; a < AxisCount(model); a++) {
                if (model->axes[a].code != press->code || device->axisValue[a] == value) continue;
                device->axisValue[a] = value;
                if (device->fd >= 0) Queue(device, EV_ABS, press->code, value);
            }
        }
        return 1;
    }
    return 0;
}

static void Plug(Device *device, int plugged)
{
    if (plugged && !device->plugged) device->createPending = 1;
    device->plugged = plugged;
}

static void ApplyToken(const char *token)
{
    Device *played = &devices[setup->played];
    if (strcmp(token, ".") == 0) return;
    if (strcmp(token, "unplug") == 0 || strcmp(token, "plug") == 0) {
        Plug(played, token[0] == 'p');
        return;
    }
    int index;
    if ((sscanf(token, "unplug:%d", &index) == 1 || sscanf(token, "plug:%d", &index) == 1) && index >= 0 &&
        index < deviceCount) {
        Plug(&devices[index], token[0] == 'p');
        return;
    }
    if ((token[0] == '+' || token[0] == '-') && ApplyPress(played, token + 1, token[0] == '+')) return;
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
    int queuedBefore[MAX_DEVICES];
    for (int i = 0; i < deviceCount; i++) queuedBefore[i] = devices[i].queueTail;
    for (char *next = NULL, *token = strtok_r(script, " \t", &next); token != NULL;
         token = strtok_r(NULL, " \t", &next)) {
        ApplyToken(token);
    }
    // One report closes the step's changes, as the kernel's SYN_REPORT does
    for (int i = 0; i < deviceCount; i++) {
        if (devices[i].queueTail != queuedBefore[i]) Queue(&devices[i], EV_SYN, SYN_REPORT, 0);
    }

    size_t used = (size_t)(end - script) + 1;
    memmove(script, script + used, scriptLength - used);
    scriptLength -= used;
}

static int OpenDevice(Device *device, int flags)
{
    if (!device->plugged || device->fd >= 0) {
        errno = device->plugged ? EBUSY : ENOENT;
        return -1;
    }
    device->fd = eventfd(0, EFD_NONBLOCK | ((flags & O_CLOEXEC) ? EFD_CLOEXEC : 0));
    device->queueHead = device->queueTail = 0;
    Log("open %s%s", device->path, PlayedMark(device));
    return device->fd;
}

static void SetBit(unsigned char *bits, size_t size, int bit)
{
    if ((size_t)bit / 8 < size) bits[bit / 8] |= (unsigned char)(1 << (bit % 8));
}

static int DeviceIoctl(Device *device, unsigned long request, void *argument)
{
    const Model *model = device->model;
    const unsigned int number = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);

    // EVIOCGBIT: the event types, keys and axes the device has
    if (number >= _IOC_NR(EVIOCGBIT(0, 0)) && number < _IOC_NR(EVIOCGBIT(0, 0)) + EV_CNT &&
        _IOC_DIR(request) == _IOC_READ) {
        unsigned char *bits = argument;
        memset(bits, 0, size);
        const unsigned int type = number - _IOC_NR(EVIOCGBIT(0, 0));
        if (type == 0) {
            SetBit(bits, size, EV_SYN);
            if (KeyCount(model) > 0) SetBit(bits, size, EV_KEY);
            SetBit(bits, size, EV_ABS);
        } else if (type == EV_KEY) {
            for (int i = 0; i < KeyCount(model); i++) SetBit(bits, size, model->keys[i]);
        } else if (type == EV_ABS) {
            for (int i = 0; i < AxisCount(model); i++) SetBit(bits, size, model->axes[i].code);
        }
        return (int)size;
    }
    // EVIOCGPROP: what kind of device it is (a motion sensor, a touchpad)
    if (number == _IOC_NR(EVIOCGPROP(0)) && _IOC_DIR(request) == _IOC_READ) {
        unsigned char *bits = argument;
        memset(bits, 0, size);
        for (int bit = 0; bit < 32; bit++) {
            if (model->properties & (1u << bit)) SetBit(bits, size, bit);
        }
        return (int)size;
    }
    if (request == EVIOCGID) {
        struct input_id *id = argument;
        id->bustype = model->bus;
        id->vendor = model->vendor;
        id->product = model->product;
        id->version = model->version;
        return 0;
    }
    if (number == _IOC_NR(EVIOCGNAME(0)) && _IOC_DIR(request) == _IOC_READ) {
        snprintf(argument, size, "%s", model->name);
        return (int)(strlen(model->name) + 1 < size ? strlen(model->name) + 1 : size);
    }
    // EVIOCGABS: the current value and the range, asked at open and on every report
    if (number >= _IOC_NR(EVIOCGABS(0)) && number < _IOC_NR(EVIOCGABS(0)) + ABS_CNT) {
        const int code = (int)(number - _IOC_NR(EVIOCGABS(0)));
        for (int i = 0; i < AxisCount(model); i++) {
            const Axis *axis = &model->axes[i];
            if (axis->code != code) continue;
            struct input_absinfo *info = argument;
            memset(info, 0, sizeof(*info));
            info->value = device->axisValue[i];
            info->minimum = axis->minimum;
            info->maximum = axis->maximum;
            info->fuzz = axis->fuzz;
            info->resolution = axis->resolution;
            return 0;
        }
    }
    errno = EINVAL;
    return -1;
}

static ssize_t DeviceRead(Device *device, void *buffer, size_t count)
{
    if (!device->plugged) {
        errno = ENODEV;
        return -1;
    }
    size_t done = 0;
    while (device->queueHead != device->queueTail && count - done >= sizeof(struct input_event)) {
        memcpy((char *)buffer + done, &device->queue[device->queueHead], sizeof(struct input_event));
        device->queueHead = (device->queueHead + 1) % QUEUE_LENGTH;
        done += sizeof(struct input_event);
    }
    if (done == 0) {
        // Never 0: GLFW reads until -1 with EAGAIN, and an end of file would make it spin
        errno = EAGAIN;
        return -1;
    }
    return (ssize_t)done;
}

// After the step, one create event for each node plugged back in
static ssize_t InotifyRead(void *buffer, size_t count)
{
    TakeStep();
    const size_t length = sizeof(struct inotify_event) + 16;
    size_t done = 0;
    for (int i = 0; i < deviceCount; i++) {
        Device *device = &devices[i];
        if (!device->createPending || count - done < length) continue;
        device->createPending = 0;
        struct inotify_event *event = (struct inotify_event *)((char *)buffer + done);
        memset(event, 0, length);
        event->wd = WATCH_DESCRIPTOR;
        event->mask = IN_CREATE;
        event->len = 16;
        snprintf(event->name, 16, "%s", device->path + strlen(INPUT_DIRECTORY "/"));
        Log("create %s%s", device->path, PlayedMark(device));
        done += length;
    }
    if (done == 0) {
        errno = EAGAIN;
        return -1;
    }
    return (ssize_t)done;
}

static ssize_t AnyRead(int fd, void *buffer, size_t count)
{
    Device *device = DeviceOf(fd);
    if (device != NULL) {
        ssize_t result = DeviceRead(device, buffer, count);
        if (result < 0 && errno == ENODEV) Log("read %s: ENODEV%s", device->path, PlayedMark(device));
        return result;
    }
    if (fd >= 0 && fd == inotifyFd) return InotifyRead(buffer, count);
    return REAL(ReadFunction, read)(fd, buffer, count);
}

static int AnyOpen(const char *path, int flags, mode_t mode)
{
    Device *device = DeviceAt(path);
    if (device != NULL) return OpenDevice(device, flags);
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
        for (int i = 0; i < deviceCount; i++) devices[i].listed = 0;
        return (DIR *)&listingToken;
    }
    return REAL(OpendirFunction, opendir)(path);
}

// The next node of the listing, in the setup's order, or NULL
static const char *NextListed(void)
{
    for (int i = 0; i < deviceCount; i++) {
        if (devices[i].listed || !devices[i].plugged) continue;
        devices[i].listed = 1;
        return devices[i].path + strlen(INPUT_DIRECTORY "/");
    }
    return NULL;
}

// The listing holds the nodes of the devices plugged in, nothing else
struct dirent *readdir(DIR *dir)
{
    if (dir != (DIR *)&listingToken) return REAL(ReaddirFunction, readdir)(dir);
    const char *node = NextListed();
    if (node == NULL) return NULL;
    memset(&listingEntry, 0, sizeof(listingEntry));
    listingEntry.d_type = DT_CHR;
    snprintf(listingEntry.d_name, sizeof(listingEntry.d_name), "%s", node);
    return &listingEntry;
}

// The same for builds that list with the 64-bit entry
struct dirent64 *readdir64(DIR *dir)
{
    if (dir != (DIR *)&listingToken) return REAL(Readdir64Function, readdir64)(dir);
    const char *node = NextListed();
    if (node == NULL) return NULL;
    memset(&listingEntry64, 0, sizeof(listingEntry64));
    listingEntry64.d_type = DT_CHR;
    snprintf(listingEntry64.d_name, sizeof(listingEntry64.d_name), "%s", node);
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
    Device *device = DeviceAt(path);
    if (device != NULL) return OpenDevice(device, flags);
    return REAL(OpenFunction, open64)(path, flags, mode);
}

// Fortified builds open through the checking entry points
int __open_2(const char *path, int flags)
{
    Device *device = DeviceAt(path);
    if (device != NULL) return OpenDevice(device, flags);
    return REAL(Open2Function, __open_2)(path, flags);
}

// The checking entry point with 64-bit file offsets
int __open64_2(const char *path, int flags)
{
    Device *device = DeviceAt(path);
    if (device != NULL) return OpenDevice(device, flags);
    return REAL(Open2Function, __open64_2)(path, flags);
}

// GLFW asks a device what it has, who it is, its name and its axes' values
int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    Device *device = DeviceOf(fd);
    if (device != NULL) return DeviceIoctl(device, request, argument);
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
    if (DeviceOf(fd) != NULL || (fd >= 0 && fd == inotifyFd)) return AnyRead(fd, buffer, count);
    return REAL(ReadChkFunction, __read_chk)(fd, buffer, count, bufferSize);
}

// GLFW closes a device after a disconnect, at exit, and when it takes it for no
// joystick; a new open then starts afresh
int close(int fd)
{
    Device *device = DeviceOf(fd);
    if (device != NULL) {
        device->fd = -1;
        Log("close %s%s", device->path, PlayedMark(device));
    } else if (fd >= 0 && fd == inotifyFd) {
        inotifyFd = -1;
    }
    return REAL(CloseFunction, close)(fd);
}
