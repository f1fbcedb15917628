# The web page's toolchain: emscripten's own, from wherever this machine keeps it. Its
# compiler runs its JavaScript parts on node, with Debian's modules on NODE_PATH: set here
# for the checks made while configuring, and for every link of the build.
include(${CMAKE_CURRENT_LIST_DIR}/web_tools.cmake)
wedding_find_emscripten()
set(ENV{NODE_PATH} ${WEDDING_NODE_MODULES})
include(${WEDDING_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WEDDING_NODE_MODULES})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WEDDING_NODE_MODULES})
