# The translations: po/<code>.po compiled into build/game/locale/<code>/LC_MESSAGES/
# vornheld.mo, where the game finds them beside Data, and installed into the system's
# locale folder. po/vornheld.pot is the template (scripts/update-pot.sh writes it).
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
file(GLOB VORNHELD_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(VORNHELD_MO_FILES)
foreach(po IN LISTS VORNHELD_PO_FILES)
  get_filename_component(code ${po} NAME_WE)
  set(mo_dir ${GAME_DIR}/locale/${code}/LC_MESSAGES)
  add_custom_command(
    OUTPUT ${mo_dir}/vornheld.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mo_dir}
    COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo_dir}/vornheld.mo ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} translation")
  list(APPEND VORNHELD_MO_FILES ${mo_dir}/vornheld.mo)
  install(FILES ${mo_dir}/vornheld.mo DESTINATION ${VORNHELD_LOCALEDIR}/${code}/LC_MESSAGES)
endforeach()
add_custom_target(translations ALL DEPENDS ${VORNHELD_MO_FILES})
