# The Debian package of the whole install (scripts/package builds it). Its dependencies come
# from the libraries the programs actually link (dpkg-shlibdeps), plus the font the windows
# draw with.

set(DRAVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/dravik)
add_custom_command(OUTPUT ${DRAVIK_DESKTOP_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog
          > ${DRAVIK_DESKTOP_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
add_custom_target(package_changelog ALL DEPENDS ${DRAVIK_DESKTOP_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
              ${DRAVIK_DESKTOP_DIR}/changelog.gz
        DESTINATION ${DRAVIK_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "dravik developers <dravik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rip DVD-Video for the PSP and convert videos for portable devices")
set(CPACK_PACKAGE_DESCRIPTION
    "dravik rips DVD-Video discs, from a drive or a folder, into movies a PSP\n"
    "plays, each with its thumbnail, and manages the movies on a PSP connected\n"
    "over USB. pellox converts ordinary video files for iPod, PSP, 3GP phones,\n"
    "Xbox, Pocket PC and PMP players by running per-device conversion profiles\n"
    "step by step.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Qt's own catalogues translate the standard file and message dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
