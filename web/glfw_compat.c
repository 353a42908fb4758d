/*******************************************************************************************
 *
 *   Halvora web build - no-op GLFW 3.3 functions for an older emscripten's GLFW 3.2 port
 *
 ********************************************************************************************/

#include "glfw_compat.h"

/* The request is dropped without an error, so a caller cannot tell that the attribute stayed
   unset. */
void glfwSetWindowAttrib(GLFWwindow *window, int attrib, int value)
{
    (void)window;
    (void)attrib;
    (void)value;
}

GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow *window, GLFWwindowcontentscalefun callback)
{
    (void)window;
    (void)callback;
    /* Null is GLFW's answer for no previous callback, true on every call because none is stored. */
    return 0;
}
