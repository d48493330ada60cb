# Install rules and the Debian package.
#
#   cmake --install build/default --prefix ~/.local     # the game under a prefix
#   cpack --config build/default/CPackConfig.cmake      # kerbside_<version>_<arch>.deb
#
# The game finds its files relative to its own folder (bin/../share/kerbside), so an
# installed tree can be moved; the build tree is laid out the same way at build time.

include(GNUInstallDirs)

set(KB_APP_ID example.kerbside.driving)
set(KB_SHARE_STAGE ${CMAKE_BINARY_DIR}/share/kerbside)

# The fonts the UI draws with travel with the game (DejaVu, free to redistribute).
find_file(KB_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(KB_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
set(KB_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright)

# The build tree's share/kerbside: the data files and the fonts, refreshed at every build.
add_custom_target(kerbside_share ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KB_SHARE_STAGE}/data ${KB_SHARE_STAGE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${KB_SHARE_STAGE}/data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KB_FONT_REGULAR} ${KB_FONT_BOLD} ${KB_SHARE_STAGE}/fonts
  COMMENT "Staging share/kerbside in the build tree"
  VERBATIM)
add_dependencies(content kerbside_share)

# The desktop icon, drawn at build time in every hicolor size.
add_executable(kerbside-icons ${KB_SRC}/tools/make_icons.cpp)
target_link_libraries(kerbside-icons PRIVATE content)
set(KB_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${KB_ICON_DIR}/256x256/apps/${KB_APP_ID}.png
  COMMAND kerbside-icons ${KB_ICON_DIR} ${KB_APP_ID}
  DEPENDS kerbside-icons
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(kerbside_icons ALL DEPENDS ${KB_ICON_DIR}/256x256/apps/${KB_APP_ID}.png)

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside/data)
install(FILES ${KB_FONT_REGULAR} ${KB_FONT_BOLD} DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside/fonts)
if(EXISTS ${KB_FONT_LICENSE})
  install(FILES ${KB_FONT_LICENSE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside/fonts
          RENAME LICENSE.DejaVu)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${KB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${KB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KB_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: the runtime libraries' packages come from dpkg-shlibdeps; OpenGL is
# opened at run time (libepoxy), so its packages are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kerbside Example Studio")
set(CPACK_PACKAGE_CONTACT "Kerbside Example Studio <games@kerbside.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Driving game of checkpoints, passengers and car chases")
set(CPACK_PACKAGE_DESCRIPTION
    "Kerbside is a single-player 3D driving game in a small city: ten career levels of\ncheckpoint chains and a car chase, and a free-drive map with jobs, coins, speed traps\nand a garage for rims and paint.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kerbside.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
