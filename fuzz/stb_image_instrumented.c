/* Debian's stb_image compiled into the picture fuzz target itself, so that libFuzzer sees
   its branches (the shared library the game links is not instrumented). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
