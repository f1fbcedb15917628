# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers; programs and
# tests run under qemu-user, which takes the ARM C and C++ libraries from the cross
# compiler's folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# That folder, as the compiler finds it: the one whose lib/ holds the C library it links.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libc.so.6
                OUTPUT_VARIABLE wedding_cross_libc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE wedding_cross_status)
if(NOT wedding_cross_status EQUAL 0 OR NOT IS_ABSOLUTE "${wedding_cross_libc}")
  message(FATAL_ERROR "${CMAKE_C_COMPILER} is missing or has no C library: scripts/install-deps installs it")
endif()
file(REAL_PATH "${wedding_cross_libc}" wedding_cross_libc)
cmake_path(GET wedding_cross_libc PARENT_PATH wedding_cross_lib)
cmake_path(GET wedding_cross_lib PARENT_PATH wedding_cross_root)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${wedding_cross_root})

# Libraries and headers come from the cross sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${wedding_cross_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
