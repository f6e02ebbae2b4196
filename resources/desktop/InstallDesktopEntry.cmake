# Writes the menu entry at install time, so that it names the tarvik command under the prefix the files
# are installed to now, not the one configured; the command starts the game beside its help text.
# Expects TARVIK_DESKTOP_TEMPLATE, TARVIK_DESKTOP_ID and the install folders TARVIK_BINDIR and
# TARVIK_APPLICATIONSDIR (relative to the prefix, or absolute).

include(${CMAKE_CURRENT_LIST_DIR}/InstallFolder.cmake)

tarvik_absolute(program "${TARVIK_BINDIR}/tarvik")
tarvik_absolute(applications "${TARVIK_APPLICATIONSDIR}")

# A desktop entry escapes backslashes in every value; Exec further quotes an argument that holds a
# reserved character, escapes '"', '`', '$' and '\' inside the quotes, and doubles '%'.
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" TARVIK_DESKTOP_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${applications}/${TARVIK_DESKTOP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${TARVIK_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
