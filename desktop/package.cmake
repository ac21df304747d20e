# The Debian package, from the install rules. Its dependencies are those of the shared
# libraries the program links (dpkg-shlibdeps), plus what it loads or uses at run time:
# libmpv, opened once the window is up (the package of its soname, libmpv.so.<major of
# the client API>: every release of it has the functions the program calls), the
# Japanese font the dialog metrics are made for and Qt's X11 platform plugin; Qt's
# Wayland plugin serves a desktop without XWayland.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vierro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vierro developers")
set(CPACK_PACKAGE_CONTACT ${VIERRO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plays up to four media files side by side")
# Its lines as the control file holds them, each within 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Vierro plays up to four media files side by side in one window and drives"
       "the four players together: drop a file on a pane to load it, then play,"
       "pause, stop, mute and turn the sound back on for all four at once.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VIERRO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX MATCH "^[0-9]+" VIERRO_MPV_MAJOR "${MPV_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmpv${VIERRO_MPV_MAJOR}, fonts-ipafont-gothic, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
