# How dravik and pellox are installed, and the Debian package made from the install.
#
#   bin/                      dravik, pellox, dravik-engine, pmp-mux
#   share/dravik, share/pellox  each program's read-only data, as staged in the build tree
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man1
#
# The programs find their data in ../share/<program>/ beside their own folder, so the staged
# build tree and an installed prefix look alike. Included by the top CMakeLists.txt after
# every target is defined.

include(GNUInstallDirs)

set(DRAVIK_DESKTOP_SOURCE_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
set(DRAVIK_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
set(DRAVIK_APP_IDS org.dravik.Dravik org.dravik.Pellox)
set(DRAVIK_ICON_SIZES 48 256)

# The project is free software under the GNU GPL, version 2 or later (COPYING), which the GPL
# build of the media libraries it links also asks for.
set(DRAVIK_PROJECT_LICENSE "GPL-2.0-or-later")
set(DRAVIK_SCREENSHOT_URL "https://dravik.example.org/screenshots" CACHE STRING
    "Where the screenshots named in the AppStream metainfo (docs/screenshots/) are published")

# Help pages, staged beside the other data of each program.
set(staged_help_pages)
foreach(program dravik pellox)
  set(page ${DRAVIK_STAGE_DIR}/${program}/help/help.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DRAVIK_STAGE_DIR}/${program}/help
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${program}/help/help.html
            ${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${program}/help/help.html
    VERBATIM)
  list(APPEND staged_help_pages ${page})
endforeach()
add_custom_target(program_help_pages ALL DEPENDS ${staged_help_pages})

# Menu icons: PNGs rendered from the SVG art, and the AppStream metainfo.
set(desktop_outputs)
foreach(id ${DRAVIK_APP_IDS})
  foreach(size ${DRAVIK_ICON_SIZES})
    set(png ${DRAVIK_DESKTOP_DIR}/icons/${size}x${size}/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${DRAVIK_DESKTOP_DIR}/icons/${size}x${size}
      COMMAND render-icon ${DRAVIK_DESKTOP_SOURCE_DIR}/${id}.svg ${size} ${png}
      DEPENDS render-icon ${DRAVIK_DESKTOP_SOURCE_DIR}/${id}.svg
      VERBATIM)
    list(APPEND desktop_outputs ${png})
  endforeach()
  configure_file(${DRAVIK_DESKTOP_SOURCE_DIR}/${id}.metainfo.xml.in
                 ${DRAVIK_DESKTOP_DIR}/${id}.metainfo.xml @ONLY)
endforeach()

# Manual pages, compressed as Debian installs them.
set(DRAVIK_MAN_PAGES dravik pellox dravik-engine pmp-mux)
foreach(page ${DRAVIK_MAN_PAGES})
  set(gz ${DRAVIK_DESKTOP_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DRAVIK_DESKTOP_DIR}/man
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/resources/man/${page}.1 > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/${page}.1)
  list(APPEND desktop_outputs ${gz})
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${desktop_outputs})

install(TARGETS dravik pellox dravik-engine pmp-mux RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${DRAVIK_STAGE_DIR}/dravik ${DRAVIK_STAGE_DIR}/pellox
        DESTINATION ${CMAKE_INSTALL_DATADIR})
foreach(id ${DRAVIK_APP_IDS})
  install(FILES ${DRAVIK_DESKTOP_SOURCE_DIR}/${id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${DRAVIK_DESKTOP_DIR}/${id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${DRAVIK_DESKTOP_SOURCE_DIR}/${id}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${DRAVIK_ICON_SIZES})
    install(FILES ${DRAVIK_DESKTOP_DIR}/icons/${size}x${size}/${id}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
foreach(page ${DRAVIK_MAN_PAGES})
  install(FILES ${DRAVIK_DESKTOP_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

include(cmake/DravikPackage.cmake)
