/*******************************************************************************************
 *
 *   Halvora web build - GLFW 3.3 declarations for emscripten's GLFW 3.2 port
 *
 *   Force-included into every raylib source of the web library. raylib's web
 *   platform calls two GLFW 3.3 functions that the port lacks; glfw_compat.c
 *   defines them as no-ops, which is all a canvas needs: it is never resized by the
 *   window system and has no content scale of its own.
 *
 ********************************************************************************************/

#ifndef HALVORA_GLFW_COMPAT_H
#define HALVORA_GLFW_COMPAT_H

typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWwindowcontentscalefun)(GLFWwindow *window, float xscale, float yscale);

void glfwSetWindowAttrib(GLFWwindow *window, int attrib, int value);
GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow *window, GLFWwindowcontentscalefun callback);

#endif
