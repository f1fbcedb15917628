/* The stb picture reader and writer for builds whose target has no Debian libstb to link
   (the ARM64 cross build and the web page); natively the engine links Debian's libstb. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
