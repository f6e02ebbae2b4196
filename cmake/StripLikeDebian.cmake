# Run by CPack after installing into its staging folder: the program loses the compiler's notes
# (.comment, .note) as Debian's own packages do; CPack's stripping has already taken the symbols.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/Tarvik")
foreach(program IN LISTS staged)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "strip failed on ${program}")
  endif()
endforeach()
