#pragma once

// OpenGL 3.3 core through the system's libGL (GLVND exports every entry point), and GLFW
// without its own GL header.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
