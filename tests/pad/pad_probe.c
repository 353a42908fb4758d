// A tiny GLFW program that reads the first pad as raylib's desktop build does: each
// frame it asks which joysticks are present, reads the present ones' gamepad state,
// and then polls the events. It prints one line per frame: the frame, "none" or the
// pad's name and mapped GUID on connection ("pad" after that), and the buttons down.
// With a mapping file, it first gives GLFW those mappings, as the game gives SDL's.
// Usage: pad_probe FRAMES [MAPPINGS_FILE]

#include <GLFW/glfw3.h>

#include <stdio.h>
#include <stdlib.h>

static const char *const BUTTON_NAMES[GLFW_GAMEPAD_BUTTON_LAST + 1] = {
    "a", "b", "x", "y", "lb", "rb", "back", "start", "guide", "ls", "rs", "up", "right", "down", "left",
};

int main(int argc, char **argv)
{
    const int frames = (argc > 1) ? atoi(argv[1]) : 10;
    if (!glfwInit()) return 1;
    if (argc > 2) {
        static char mappings[1 << 20];
        FILE *file = fopen(argv[2], "r");
        if (file == NULL) return 1;
        mappings[fread(mappings, 1, sizeof(mappings) - 1, file)] = '\0';
        fclose(file);
        if (!glfwUpdateGamepadMappings(mappings)) return 1;
    }

    int wasPresent = 0;
    for (int frame = 0; frame < frames; frame++) {
        int present[4];
        for (int jid = 0; jid < 4; jid++) present[jid] = glfwJoystickPresent(jid);

        printf("%d", frame);
        if (!present[0]) {
            printf(" none");
        } else if (!wasPresent) {
            printf(" \"%s\" %s", glfwGetJoystickName(0),
                   glfwJoystickIsGamepad(0) ? glfwGetJoystickGUID(0) : "unmapped");
        } else {
            printf(" pad");
        }
        wasPresent = present[0];

        GLFWgamepadstate state;
        if (present[0] && glfwGetGamepadState(0, &state)) {
            for (int button = 0; button <= GLFW_GAMEPAD_BUTTON_LAST; button++) {
                if (state.buttons[button] == GLFW_PRESS) printf(" %s", BUTTON_NAMES[button]);
            }
        }
        printf("\n");
        glfwPollEvents();
    }

    glfwTerminate();
    return 0;
}
