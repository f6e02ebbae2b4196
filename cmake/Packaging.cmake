# A Debian package of whatever this build installs, made by CPack's DEB generator:
#   cpack --config CPackConfig.cmake -G DEB   (scripts/package.sh does it, with lintian)
# The package puts the program under /usr; the install folders come from GNUInstallDirs, so the
# packaging script chooses Debian's places for games without a change here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR "Tarvik Games")
set(CPACK_PACKAGE_CONTACT "Tarvik Games <info@tarvik-games.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice betting game with a Russian interface")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvik is a dice game for one player. You start with $1000, pick a number
from 2 to 12 and a bet, and roll two dice: an exact hit pays four times the
bet, a sum on the same side of seven as the number gives the bet back, and
any other sum loses it. The game is played with play money only.
.
The interface, with its Help and About windows, is in Russian.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarvik-games.example/")
# Library dependencies are read off the binary by dpkg-shlibdeps; Qt's own texts in Russian come
# from a data package that no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
if(TARVIK_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripLikeDebian.cmake)
include(CPack)
