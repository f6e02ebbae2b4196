# An install folder as the install scripts take it: relative to the prefix the files are installed to
# now, or absolute.
function(tarvik_absolute variable folder)
  if(IS_ABSOLUTE "${folder}")
    set(${variable} "${folder}" PARENT_SCOPE)
  else()
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()
