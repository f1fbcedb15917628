# The engine's own layers: core (the node tree, the loop, the services and the interfaces
# drawing sits behind) includes nothing of draw; neither includes a backend. Run with
# -DENGINE=<engine folder>; fails naming each include that points the wrong way.
set(rules
  "core:draw|headless|sdl|web|jni|nowindow"
  "draw:headless|sdl|web|jni|nowindow")
set(wrong "")
foreach(rule ${rules})
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  file(GLOB files "${ENGINE}/${folder}/*.h" "${ENGINE}/${folder}/*.cpp" "${ENGINE}/${folder}/*/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden})/")
    foreach(line ${lines})
      string(APPEND wrong "\n  ${file}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "includes that point up the engine's layers:${wrong}")
endif()
