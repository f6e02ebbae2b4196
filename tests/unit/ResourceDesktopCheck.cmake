# Installs the desktop integration files into a scratch prefix and lets appstreamcli check them
# together: the software-centre data, the menu entry it launches, and the icons.
# Usage: cmake -DBUILD_DIR=... -DSCRATCH=... -DAPPSTREAMCLI=... -P ResourceDesktopCheck.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix ${SCRATCH}/usr
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "installing the desktop files failed")
endif()
foreach(file share/applications/tarvik.desktop share/icons/hicolor/32x32/apps/tarvik.png
             share/icons/hicolor/128x128/apps/tarvik.png)
  if(NOT EXISTS ${SCRATCH}/usr/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${SCRATCH} RESULT_VARIABLE valid)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "appstreamcli rejects the installed desktop files")
endif()
