# Where an installed game lives.
# cmake --install build --prefix P puts:
#   P/games/vornheld                      the launcher (runs the game in the player's folder)
#   P/lib/games/vornheld/vornheld         the binary
#   P/share/games/vornheld/               Data and the default Settings.ini
#   P/share/applications, icons, metainfo, man/man6
#   P/share/locale/<code>/LC_MESSAGES     the translations (cmake/translations.cmake)
# debian/ splits the same install into the packages vornheld and vornheld-data.

# The folders under the prefix: cmake/install_dirs.cmake.
set(VORNHELD_APPSTREAM_ID org.vornheld.vornheld CACHE STRING "AppStream component id")
# The game has no home page yet: without one, the AppStream metadata names none and
# lists no screenshots, rather than pointing at an address that does not exist.
set(VORNHELD_HOMEPAGE "" CACHE STRING
    "Home page; the AppStream screenshots are looked for under <homepage>/screenshots/")
# The game's own licence, as an SPDX expression (its text: packaging/license.txt,
# quoted in debian/copyright).
set(VORNHELD_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game")

set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The launcher finds the installed files relative to its own folder.
file(RELATIVE_PATH LAUNCHER_TO_PREFIX /prefix/${VORNHELD_BINDIR} /prefix)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vornheld.in ${PACKAGING_OUT}/vornheld @ONLY)
set(VORNHELD_METAINFO_WEB "")
if(VORNHELD_HOMEPAGE)
  string(CONFIGURE [=[
  <url type="homepage">@VORNHELD_HOMEPAGE@</url>
  <screenshots>
    <screenshot type="default">
      <caption>The tank fighting jeeps in the desert</caption>
      <image>@VORNHELD_HOMEPAGE@/screenshots/play.png</image>
    </screenshot>
    <screenshot>
      <caption>The Game Over panel with the final score</caption>
      <image>@VORNHELD_HOMEPAGE@/screenshots/gameover.png</image>
    </screenshot>
  </screenshots>]=] VORNHELD_METAINFO_WEB @ONLY)
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/vornheld.metainfo.xml.in
               ${PACKAGING_OUT}/${VORNHELD_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vornheld.6.in ${PACKAGING_OUT}/vornheld.6 @ONLY)

# The manual page goes compressed, without a time stamp, so rebuilds are identical.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT ${PACKAGING_OUT}/vornheld.6.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${PACKAGING_OUT}/vornheld.6
  DEPENDS ${PACKAGING_OUT}/vornheld.6
  COMMENT "Compressing the manual page")
add_custom_target(packaging_files ALL DEPENDS ${PACKAGING_OUT}/vornheld.6.gz)

install(TARGETS vornheld RUNTIME DESTINATION ${VORNHELD_LIBEXECDIR})
install(PROGRAMS ${PACKAGING_OUT}/vornheld DESTINATION ${VORNHELD_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/Settings.ini DESTINATION ${VORNHELD_DATADIR})
# The font is Debian's own (fonts-league-spartan, a dependency of the package): the
# installed Data links to the file the data generator copies, rather than carrying a
# second copy.
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/datagen/fonts.py
  OUTPUT_VARIABLE VORNHELD_SYSTEM_FONT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
install(DIRECTORY ${GAME_DIR}/Data DESTINATION ${VORNHELD_DATADIR}
        PATTERN GameFont.ttf EXCLUDE PATTERN GameFont-LICENSE.txt EXCLUDE)
# Under /usr the link must be relative (Debian policy); elsewhere it stays absolute.
install(CODE "
  set(fonts_dir \"\${CMAKE_INSTALL_PREFIX}/${VORNHELD_DATADIR}/Data/Fonts\")
  set(font_target ${VORNHELD_SYSTEM_FONT})
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(RELATIVE_PATH font_target \"\${fonts_dir}\" ${VORNHELD_SYSTEM_FONT})
  endif()
  message(STATUS \"Linking: \$ENV{DESTDIR}\${fonts_dir}/GameFont.ttf -> \${font_target}\")
  file(CREATE_LINK \"\${font_target}\" \"\$ENV{DESTDIR}\${fonts_dir}/GameFont.ttf\" SYMBOLIC)")
# The menu entry names the launcher by its full path: /usr/games is not on every PATH
# (root's, for one). The path is known only when installing, under the prefix given then.
install(CODE "
  set(VORNHELD_EXEC \"\${CMAKE_INSTALL_PREFIX}/${VORNHELD_BINDIR}/vornheld\")
  if(VORNHELD_EXEC MATCHES \" \")
    set(VORNHELD_EXEC \"\\\"\${VORNHELD_EXEC}\\\"\")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/vornheld.desktop.in
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/vornheld.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/vornheld.desktop\")")
install(FILES ${PACKAGING_OUT}/${VORNHELD_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS ICON_SIZES)
  install(FILES ${ICON_DIR}/vornheld-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vornheld.png)
endforeach()
install(FILES ${PACKAGING_OUT}/vornheld.6.gz DESTINATION share/man/man6)
