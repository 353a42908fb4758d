/*******************************************************************************************
 *
 *   Halvora web build - GLFW 3.3 declarations for an older emscripten's GLFW 3.2 port
 *
 *   raylib's web platform calls two GLFW 3.3 functions that emscripten's GLFW
 *   port lacks before 3.1.51 (Debian 12 has 3.1.6). With such a port this header is
 *   force-included into every raylib source of the web library and glfw_compat.c
 *   defines them as no-ops, which is all a canvas needs: it is never resized by the
 *   window system and has no content scale of its own. scripts/raylib-web.sh
 *   finds out which port it has.
 *
 ********************************************************************************************/

#ifndef HALVORA_GLFW_COMPAT_H
#define HALVORA_GLFW_COMPAT_H

typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWwindowcontentscalefun)(GLFWwindow *window, float xscale, float yscale);

void glfwSetWindowAttrib(GLFWwindow *window, int attrib, int value);
GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow *window, GLFWwindowcontentscalefun callback);

#endif
