# Installs the whole program into scratch prefixes other than the configured one, and checks what the
# desktop sees there: the tarvik command must start the installed program in the folder of the
# installed help text, handing on its arguments untouched; the menu entry must run that command and
# name the class of the program's windows; the software-centre data must carry keywords in English
# and Russian; desktop-file-validate and appstreamcli must find nothing to say beyond the known notes.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH=... -DAPPSTREAMCLI=... -DDESKTOP_FILE_VALIDATE=...
#              -P ResourceDesktopCheck.cmake
set(id example.tarvik_games.tarvik)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Reads "Key=value" from the entry's main group, undoing the escapes of a desktop-entry string.
function(read_key entry key variable)
  file(STRINGS "${entry}" lines REGEX "^${key}=")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    fail("${entry}: ${count} lines with ${key}=")
  endif()
  string(REGEX REPLACE "^${key}=" "" value "${lines}")
  string(REPLACE "\\\\" "\\" value "${value}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# Runs a validator; its output may hold only the listed notes (regular expressions, one a line).
function(validate allowed)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "\n$" "" said "${out}${err}")
  if(said)
    string(REPLACE "\n" ";" lines "${said}")
  else()
    set(lines)
  endif()
  foreach(line IN LISTS lines)
    set(known FALSE)
    foreach(pattern IN LISTS allowed)
      if(line MATCHES "${pattern}")
        set(known TRUE)
      endif()
    endforeach()
    if(NOT known)
      fail("${ARGV1} says:\n${said}")
    endif()
  endforeach()
  if(NOT result EQUAL 0)
    fail("${ARGV1} failed (${result}):\n${said}")
  endif()
  message(STATUS "${ARGV1}: ${said}")
endfunction()

# Runs the installed tarvik command from another folder with the program swapped for a script that
# tells where it runs and what it was handed: the help text's folder, and the arguments unchanged.
function(check_launcher prefix)
  set(launcher "${prefix}/bin/tarvik")
  set(program "${prefix}/libexec/tarvik/Tarvik")
  if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
    fail("the program the tarvik command starts is not installed at ${program}")
  endif()
  file(RENAME "${program}" "${program}.real")
  file(WRITE "${program}" "#!/bin/sh\npwd\nprintf '%s\\n' \"$@\"\n")
  file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_EXECUTE)
  set(arguments "two words" "$(touch pwned)" "'quoted'" "*")
  execute_process(COMMAND "${launcher}" ${arguments} WORKING_DIRECTORY "${SCRATCH}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(RENAME "${program}.real" "${program}")
  string(JOIN "\n" expected "${prefix}/share/tarvik" ${arguments})
  if(NOT result EQUAL 0 OR NOT out STREQUAL "${expected}\n" OR EXISTS "${SCRATCH}/pwned")
    fail("the tarvik command under ${prefix} gave (${result}):\n${out}${err}expected:\n${expected}")
  endif()
  if(NOT EXISTS "${prefix}/share/tarvik/Readme.rtf")
    fail("no help text in the folder the tarvik command starts the game in")
  endif()
endfunction()

# Two prefixes, the second with characters that the entry's Exec key has to quote.
foreach(prefix "${SCRATCH}/usr" "${SCRATCH}/opt/Tarvik's games 1$")
  file(REMOVE_RECURSE "${SCRATCH}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE installed OUTPUT_QUIET)
  if(NOT installed EQUAL 0)
    fail("installing under ${prefix} failed")
  endif()
  set(entry "${prefix}/share/applications/${id}.desktop")
  foreach(file "${entry}" "${prefix}/share/metainfo/${id}.metainfo.xml"
               "${prefix}/share/icons/hicolor/scalable/apps/${id}.svg"
               "${prefix}/share/man/man6/tarvik.6.gz" "${prefix}/share/man/ru/man6/tarvik.6.gz")
    if(NOT EXISTS "${file}")
      fail("${file} is not installed")
    endif()
  endforeach()
  foreach(size 16 22 24 32 48 64 128 256)
    if(NOT EXISTS "${prefix}/share/icons/hicolor/${size}x${size}/apps/${id}.png")
      fail("no ${size}x${size} icon")
    endif()
  endforeach()

  check_launcher("${prefix}")
  file(STRINGS "${entry}" path_lines REGEX "^Path=")
  if(path_lines)
    fail("the entry sets a folder of its own (${path_lines}); the tarvik command chooses it")
  endif()
  read_key("${entry}" Exec command)
  if(prefix MATCHES " ")
    # Quoted, with '$' escaped inside the quotes.
    string(REPLACE "$" "\\$" escaped "${prefix}/bin/tarvik")
    set(expected "\"${escaped}\"")
  else()
    set(expected "${prefix}/bin/tarvik")
  endif()
  if(NOT command STREQUAL expected)
    fail("Exec is '${command}', expected '${expected}'")
  endif()
  # Qt names a window's class after the executable; the dock matches the entry by it.
  read_key("${entry}" StartupWMClass class)
  if(NOT class STREQUAL "Tarvik")
    fail("StartupWMClass is '${class}', not the class of the program's windows, Tarvik")
  endif()

  validate("" ${DESKTOP_FILE_VALIDATE} "${entry}")
  # Notes that only a real domain and a newer AppStream clear (see README.md).
  validate("^I: ${id}:[0-9]+: cid-maybe-not-rdns ${id}$;^I: ${id}:[0-9]+: unknown-tag developer$;^$;Validation was successful"
    ${APPSTREAMCLI} validate --pedantic --no-net "${prefix}/share/metainfo/${id}.metainfo.xml")
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net "${prefix}" RESULT_VARIABLE valid OUTPUT_VARIABLE out)
  if(NOT valid EQUAL 0)
    fail("appstreamcli rejects the installed tree:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")

file(READ "${SOURCE_DIR}/resources/desktop/${id}.metainfo.xml" metainfo)
# The software centre finds the game by these words, in either language.
foreach(keyword "<keyword>dice</keyword>" "<keyword>gambling</keyword>" "<keyword xml:lang=\"ru\">кости</keyword>"
                "<keyword xml:lang=\"ru\">азарт</keyword>")
  string(FIND "${metainfo}" "${keyword}" at)
  if(at LESS 0)
    fail("the metainfo has no keyword ${keyword}")
  endif()
endforeach()

# The software centre's screenshots are the pictures under docs/, at their sizes, wide enough for
# its thumbnails (624 pixels).
string(REGEX MATCHALL "<image [^>]*>[^<]*</image>" images "${metainfo}")
if(NOT images)
  fail("the metainfo shows no screenshot")
endif()
foreach(image IN LISTS images)
  string(REGEX MATCH "width=\"([0-9]+)\" height=\"([0-9]+)\">https://[^<]*/([^/<]+)<" found "${image}")
  set(width ${CMAKE_MATCH_1})
  set(height ${CMAKE_MATCH_2})
  set(png "${SOURCE_DIR}/docs/${CMAKE_MATCH_3}")
  if(NOT found OR NOT EXISTS "${png}")
    fail("screenshot ${image} is not a picture under docs/")
  endif()
  # A PNG keeps its width and height as big-endian numbers at bytes 16 and 20.
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    fail("${png} is ${w}x${h}, the metainfo says ${width}x${height}")
  endif()
  if(w LESS 624)
    fail("${png} is ${w} pixels wide, under the software centre's 624")
  endif()
endforeach()
