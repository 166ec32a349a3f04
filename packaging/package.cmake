# Installing the game as Debian lays out games, and the Debian package.
#   cmake --install build --prefix /usr    the layout below, under any prefix
#   scripts/package.sh                     builds canopy_<version>_amd64.deb and tries it
#
#   <prefix>/games/canopy                         the program
#   <prefix>/share/games/canopy/                  its assets (the program finds them there)
#   <prefix>/share/applications/canopy.desktop    the menu entry
#   <prefix>/share/icons/hicolor/NxN/apps/        the icon, drawn by tools/artgen
#   <prefix>/share/metainfo/canopy.metainfo.xml   AppStream metainfo
#   <prefix>/share/man/man6/canopy.6.gz           the manual page
#   <prefix>/share/doc/canopy/                    copyright and changelog

set(CANOPY_PACKAGE_MAINTAINER "The Canopy developers <canopy@example.org>" CACHE STRING
    "Name <address> of whoever builds and answers for the package")

# The release date is the date of the newest changelog entry.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in canopy_changelog_dates REGEX "^ -- ")
list(GET canopy_changelog_dates 0 canopy_newest)
if(NOT canopy_newest MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry has no date like \"Wed, 23 Dec 2026 12:00:00 +0000\"")
endif()
set(canopy_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND canopy_months ${CMAKE_MATCH_2} canopy_month)
math(EXPR canopy_month "${canopy_month} + 1" OUTPUT_FORMAT DECIMAL)
set(canopy_day ${CMAKE_MATCH_1})
string(LENGTH "${canopy_day}" canopy_len)
if(canopy_len EQUAL 1)
  set(canopy_day 0${canopy_day})
endif()
if(canopy_month LESS 10)
  set(canopy_month 0${canopy_month})
endif()
set(CANOPY_RELEASE_DATE ${CMAKE_MATCH_3}-${canopy_month}-${canopy_day})

# Documents made from templates; manual page and changelog are compressed
# without a time stamp, as Debian wants.
set(canopy_doc ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/canopy.6.in ${canopy_doc}/canopy.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${canopy_doc}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/canopy.metainfo.xml.in ${canopy_doc}/canopy.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${canopy_doc}/canopy.6.gz ${canopy_doc}/changelog.gz
  COMMAND gzip -9 -n -k -f canopy.6 changelog
  DEPENDS ${canopy_doc}/canopy.6 ${canopy_doc}/changelog
  WORKING_DIRECTORY ${canopy_doc} VERBATIM)
add_custom_target(canopy_docs ALL DEPENDS ${canopy_doc}/canopy.6.gz ${canopy_doc}/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS canopy RUNTIME DESTINATION games)
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/canopy\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
# The generator's contact sheet and the icons are not the game's to load.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/canopy
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN icons EXCLUDE
  PATTERN contact_sheet.png EXCLUDE)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/canopy_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME canopy.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/canopy.desktop DESTINATION share/applications)
install(FILES ${canopy_doc}/canopy.metainfo.xml DESTINATION share/metainfo)
install(FILES ${canopy_doc}/canopy.6.gz DESTINATION share/man/man6)
install(FILES ${canopy_doc}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/canopy)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME canopy)
set(CPACK_PACKAGE_VENDOR "The Canopy developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CANOPY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "side-scrolling jungle action platformer
A hero crosses jungle levels: runs, jumps and double-jumps, punches,
shoots arrows that cost mana and fights the creatures of the jungle.
Coins buy permanent upgrades of life and mana, and a save file keeps them.
Play with a keyboard, a joystick or a touch screen.")
# Library dependencies come from what the program links (dpkg-shlibdeps);
# the font is read at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
