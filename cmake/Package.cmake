# What a Debian user installs: the program, its menu entry and icon, the manual
# page and the copyright file, as brevane_<version>_<arch>.deb (`make package`).

include(GNUInstallDirs)

# Debian keeps manual pages compressed, reproducibly (no name or time stamp).
# Its version line comes from the project's version.
configure_file(app/resources/brevane.1 ${CMAKE_CURRENT_BINARY_DIR}/brevane.1 @ONLY)
set(BREVANE_MANPAGE ${CMAKE_CURRENT_BINARY_DIR}/brevane.1.gz)
add_custom_command(OUTPUT ${BREVANE_MANPAGE}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/brevane.1 > ${BREVANE_MANPAGE}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/brevane.1
    VERBATIM)
add_custom_target(brevane_manpage ALL DEPENDS ${BREVANE_MANPAGE})

# The changelog, compressed the same way. The package is Brevane's own (a native
# package, version without a Debian revision), so it is changelog.gz.
set(BREVANE_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${BREVANE_CHANGELOG}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/app/resources/changelog > ${BREVANE_CHANGELOG}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/resources/changelog
    VERBATIM)
add_custom_target(brevane_changelog ALL DEPENDS ${BREVANE_CHANGELOG})

install(FILES ${BREVANE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES app/resources/copyright ${BREVANE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevane)

# Debian's control files are 0644 (0755 for scripts) whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware updater for the Arvella over MIDI")
set(CPACK_PACKAGE_DESCRIPTION
"Brevane loads new firmware into the Arvella through a standard MIDI
interface, as SysEx messages sent one by one with a fixed pause, while a
window shows the progress. The Arvella's firmware 1.2 is built in; a SysEx
file can be sent instead. An unattended mode (--autoupdate) does the same
from a script, with an exit status it can trust.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brevane maintainers <maintainers@users.noreply.c-seed-a2e06a4f.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program is linked with; these are the
# ones JUCE opens itself while it runs (the X11 libraries, XScreenSaver for
# keeping the screen awake), which no linker records. Without a font JUCE's
# window shows no text at all; DejaVu Sans is among the faces it looks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxss1, fonts-dejavu-core")

include(CPack)
