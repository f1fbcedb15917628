# Where this machine keeps the web page's tools, found rather than written in: emscripten
# (em-config on PATH tells its root, else Debian's place for it), the Node.js modules
# Debian's emscripten runs on (Debian's module folders), and node and chromium (PATH, else
# Debian's). Everything that builds or tests the page takes them from here.

# WEDDING_EMSCRIPTEN_ROOT and WEDDING_NODE_MODULES; a fatal error names what is missing.
macro(wedding_find_emscripten)
  if(NOT WEDDING_EMSCRIPTEN_ROOT)
    find_program(WEDDING_EM_CONFIG em-config NO_CMAKE_FIND_ROOT_PATH)
    if(WEDDING_EM_CONFIG)
      execute_process(COMMAND ${WEDDING_EM_CONFIG} EMSCRIPTEN_ROOT
                      OUTPUT_VARIABLE wedding_em_root OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE wedding_em_status)
    endif()
    if(NOT WEDDING_EM_CONFIG OR NOT wedding_em_status EQUAL 0)
      set(wedding_em_root /usr/share/emscripten)
    endif()
    if(NOT EXISTS ${wedding_em_root}/cmake/Modules/Platform/Emscripten.cmake)
      message(FATAL_ERROR "emscripten is missing: scripts/install-deps installs it")
    endif()
    set(WEDDING_EMSCRIPTEN_ROOT ${wedding_em_root} CACHE PATH "emscripten's own folder")
  endif()
  # Debian's emscripten needs acorn and its kin, which Debian keeps in its own module folder.
  find_path(WEDDING_NODE_MODULES NAMES acorn/package.json
            PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT WEDDING_NODE_MODULES)
    message(FATAL_ERROR "the Node.js modules emscripten runs on (acorn) are missing: scripts/install-deps installs them")
  endif()
endmacro()

# WEDDING_NODE and WEDDING_CHROMIUM, or their -NOTFOUND values for the test to report.
macro(wedding_find_browser_tools)
  find_program(WEDDING_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
  find_program(WEDDING_CHROMIUM NAMES chromium chromium-browser PATHS /usr/lib/chromium
               NO_CMAKE_FIND_ROOT_PATH)
endmacro()
