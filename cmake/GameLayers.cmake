# The game's layers, each a library of its own: kite <- common <- {levels, screens} <- app.
# A layer sees on its include path only its own folder and the folders below it (each
# through a link in a per-layer include root), so an include that points up a layer, or
# across from levels to screens, fails to compile.

# wedding_layer(NAME FOLDER SEES folder... SOURCES file... LIBS target...)
function(wedding_layer NAME)
  cmake_parse_arguments(L "" "FOLDER" "SEES;SOURCES;LIBS" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/layers/${L_FOLDER}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder ${L_FOLDER} ${L_SEES})
    if(NOT EXISTS "${root}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  list(TRANSFORM L_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/${L_FOLDER}/")
  add_library(${NAME} STATIC ${L_SOURCES})
  # The root is PUBLIC: what links a layer may include it, as a layer above may.
  target_include_directories(${NAME} PUBLIC "${root}")
  target_link_libraries(${NAME} PUBLIC ${L_LIBS})
endfunction()
