# Refuses any include that runs against the arrows between the program's libraries:
#   app -> controls -> platform/widgets -> platform/richtext -> platform/pictures -> platform/base
#   app -> platform/application -> platform/accessibility -> platform/widgets
# A file may include its own library and any library below it; nothing reaches upwards or sideways,
# and no include climbs out of its folder with "..". Run with -DSOURCE_DIR=<repository root>.
cmake_minimum_required(VERSION 3.25)

# Each library by the folder its files live in, with the folders it may include from.
set(allowed_platform/base          "platform/base")
set(allowed_platform/pictures      "platform/pictures;platform/base")
set(allowed_platform/richtext      "platform/richtext;platform/pictures;platform/base")
set(allowed_platform/widgets       "platform/widgets;${allowed_platform/richtext}")
set(allowed_platform/accessibility "platform/accessibility;${allowed_platform/widgets}")
set(allowed_platform/application   "platform/application;${allowed_platform/accessibility}")
set(allowed_controls               "controls;${allowed_platform/widgets}")
set(allowed_app                    "app;resources;${allowed_controls};${allowed_platform/application}")
set(libraries platform/base platform/pictures platform/richtext platform/widgets platform/accessibility
  platform/application controls app)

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
# Every source of the program's folders lives in a library the arrows know.
file(GLOB_RECURSE program_sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
  "${SOURCE_DIR}/controls/*.h" "${SOURCE_DIR}/controls/*.cpp" "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp")
foreach(source IN LISTS program_sources)
  get_filename_component(folder "${source}" DIRECTORY)
  if(NOT folder IN_LIST libraries)
    list(APPEND violations "${source}: ${folder} is no library of the arrows")
  endif()
endforeach()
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
