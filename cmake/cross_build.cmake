# What a cross build (ARM64, the web page) uses in place of the host's Debian libraries and
# tools: the libraries are compiled from Debian's sources for the target, and the art pack
# comes from a native build, since its generator runs on the host.
#
#   WEDDING_HOST_BUILD       the native build tree whose art pack (and `wedding`) is used
#   WEDDING_TINYXML2_SOURCE  tinyxml2's Debian source (scripts/install-deps fetches it)

set(WEDDING_HOST_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "Native build tree providing the art pack")
set(WEDDING_TINYXML2_SOURCE "${CMAKE_SOURCE_DIR}/.deps/tinyxml2" CACHE PATH "tinyxml2 source folder")

if(NOT EXISTS "${WEDDING_HOST_BUILD}/assets/indian.mp3")
  message(FATAL_ERROR "A cross build takes its art pack from a native build, and "
          "${WEDDING_HOST_BUILD}/assets has none: build it first with "
          "`cmake --preset release && cmake --build --preset release`.")
endif()
set(WEDDING_ASSETS_DIR "${WEDDING_HOST_BUILD}/assets")

if(NOT EXISTS "${WEDDING_TINYXML2_SOURCE}/tinyxml2.cpp")
  message(FATAL_ERROR "tinyxml2's source is missing from ${WEDDING_TINYXML2_SOURCE}: "
          "run scripts/install-deps.")
endif()
add_library(tinyxml2 STATIC "${WEDDING_TINYXML2_SOURCE}/tinyxml2.cpp")
target_include_directories(tinyxml2 SYSTEM PUBLIC "${WEDDING_TINYXML2_SOURCE}")
target_compile_options(tinyxml2 PRIVATE -w)
add_library(tinyxml2::tinyxml2 ALIAS tinyxml2)

# stb is headers only; one file holds its implementation.
find_path(WEDDING_STB_INCLUDE stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(wedding_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/third_party/stb_implementation.c")
target_include_directories(wedding_stb SYSTEM PUBLIC "${WEDDING_STB_INCLUDE}")
target_compile_options(wedding_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS wedding_stb)

# jni.h from the host's JDK: it holds no code, and the JNI exports are the same on every
# 64-bit Linux (the web build compiles them too; nothing calls them there).
find_program(WEDDING_JAVAC javac NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(REAL_PATH "${WEDDING_JAVAC}" WEDDING_JAVAC_REAL)
cmake_path(GET WEDDING_JAVAC_REAL PARENT_PATH WEDDING_JDK_BIN)
cmake_path(GET WEDDING_JDK_BIN PARENT_PATH WEDDING_JDK_HOME)
set(JNI_INCLUDE_DIRS "${WEDDING_JDK_HOME}/include" "${WEDDING_JDK_HOME}/include/linux")

# GoogleTest from the sources Debian's libgtest-dev ships.
if(WEDDING_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

if(EMSCRIPTEN)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/libcxx_compat.h>")
endif()

# SDL2 and SDL_mixer have no Debian packages for these targets that install beside the
# host's: the ARM64 build runs headless, the web page has a backend of its own.
set(WEDDING_WINDOW OFF)

# A script that runs the target's `wedding` (under the emulator where there is one), for
# tests that start it as a program.
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT EMSCRIPTEN)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " WEDDING_EMULATOR_LINE)
  set(WEDDING_PROGRAM_WEDDING "${CMAKE_BINARY_DIR}/wedding-emulated")
  file(GENERATE OUTPUT "${WEDDING_PROGRAM_WEDDING}"
       CONTENT "#!/bin/sh\nexec ${WEDDING_EMULATOR_LINE} '$<TARGET_FILE:wedding>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
