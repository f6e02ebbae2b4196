# Refuses any include that runs against the arrows between the program's libraries:
#   app -> controls -> platform -> platform/richtext -> platform/pictures -> platform/base
# A file may include its own library and any library below it; nothing reaches upwards or sideways,
# and no include climbs out of its folder with "..". Run with -DSOURCE_DIR=<repository root>.
cmake_minimum_required(VERSION 3.25)

# Each library by the folder its files live in, with the folders it may include from.
set(allowed_platform/base     "platform/base")
set(allowed_platform/pictures "platform/pictures;platform/base")
set(allowed_platform/richtext "platform/richtext;platform/pictures;platform/base")
set(allowed_platform          "platform;platform/richtext;platform/pictures;platform/base")
set(allowed_controls          "controls;platform;platform/richtext;platform/pictures;platform/base")
set(allowed_app               "app;controls;platform;platform/richtext;platform/pictures;platform/base;resources")
set(libraries platform/base platform/pictures platform/richtext platform controls app)

# The library that a path from the repository root belongs to, or "" for anything else.
function(library_of path result)
  get_filename_component(folder "${path}" DIRECTORY)
  if(folder IN_LIST libraries)
    set(${result} "${folder}" PARENT_SCOPE)
  elseif(folder MATCHES "^(platform|controls|app|resources)(/|$)")
    set(${result} "${folder}" PARENT_SCOPE)  # a folder outside the graph: never allowed
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
foreach(library IN LISTS libraries)
  file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${library}/*.h" "${SOURCE_DIR}/${library}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" target "${line}")
      if(target MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND violations "${source}: ${target} (climbs out of its folder)")
        continue()
      endif()
      library_of("${target}" target_library)
      if(target_library STREQUAL "")
        continue()  # a system, Qt or generated header, or one beside the file in its own folder
      endif()
      if(NOT target_library IN_LIST allowed_${library})
        list(APPEND violations "${source}: ${target} (${library} may not include ${target_library})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the library arrows:\n  ${text}")
endif()
list(LENGTH libraries count)
message(STATUS "Layering: every include in the ${count} libraries follows the arrows")
