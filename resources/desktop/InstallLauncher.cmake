# Writes the `tarvik` command at install time: a shell script that starts the installed program in the
# folder of the installed help text, under the prefix the files are installed to now.
# Expects TARVIK_LAUNCHER_TEMPLATE and the install folders TARVIK_BINDIR, TARVIK_PROGRAMDIR and
# TARVIK_HELPDIR (relative to the prefix, or absolute).

include(${CMAKE_CURRENT_LIST_DIR}/InstallFolder.cmake)

# One shell word that the shell takes literally: in single quotes, each ' written as '\''.
function(tarvik_shell_word variable text)
  string(REPLACE "'" "'\\''" quoted "${text}")
  set(${variable} "'${quoted}'" PARENT_SCOPE)
endfunction()

tarvik_absolute(program "${TARVIK_PROGRAMDIR}/Tarvik")
tarvik_absolute(help "${TARVIK_HELPDIR}")
tarvik_absolute(bindir "${TARVIK_BINDIR}")
# The script runs what it names whatever folder it is started from: only absolute paths will do.
if(NOT IS_ABSOLUTE "${program}" OR NOT IS_ABSOLUTE "${help}")
  message(FATAL_ERROR "the launcher needs an absolute install prefix, not '${CMAKE_INSTALL_PREFIX}'")
endif()
tarvik_shell_word(TARVIK_LAUNCH_PROGRAM "${program}")
tarvik_shell_word(TARVIK_LAUNCH_FOLDER "${help}")

set(launcher "$ENV{DESTDIR}${bindir}/tarvik")
message(STATUS "Installing: ${launcher}")
configure_file("${TARVIK_LAUNCHER_TEMPLATE}" "${launcher}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${launcher}")
