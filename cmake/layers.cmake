include(${CMAKE_CURRENT_LIST_DIR}/install_dirs.cmake)

# The game's source folders as layers, bottom to top. Each folder is one static
# library linking only the layers below it, and a file may include headers only
# from its own folder or from a layer below (tests/layers/check_layers.py checks
# every include against this list, which the build hands it).
set(VORNHELD_LAYERS core resources anim render input world player rules records screens game app)

# The list of data files the game uses is plain text beside the code, so that the
# data generator and the tests read the very same list; the resources library gets
# it compiled in as the string DATA_MANIFEST_TEXT.
function(vornheld_embed_data_manifest target source_dir)
  set(manifest ${source_dir}/resources/data_manifest.txt)
  file(READ ${manifest} VORNHELD_DATA_MANIFEST)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${target}_data_manifest.cpp)
  configure_file(${source_dir}/cmake/data_manifest_text.cpp.in ${out} @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${out})
endfunction()

# One library per layer, named <prefix>_<folder>; the top one brings the whole
# game with it. app/main.cpp is the executable's alone.
function(vornheld_add_layers prefix source_dir)
  set(below "")
  foreach(layer IN LISTS VORNHELD_LAYERS)
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/${layer}/*.cpp)
    list(REMOVE_ITEM sources ${source_dir}/app/main.cpp)
    add_library(${prefix}_${layer} STATIC ${sources})
    if(layer STREQUAL "resources")
      vornheld_embed_data_manifest(${prefix}_${layer} ${source_dir})
    endif()
    # Where an installed game finds its translations: from its binary's folder, so that
    # any prefix, or one moved since, has them; the build folder has its own beside Data.
    if(layer STREQUAL "app")
      file(RELATIVE_PATH binary_to_locale /prefix/${VORNHELD_LIBEXECDIR} /prefix/${VORNHELD_LOCALEDIR})
      target_compile_definitions(${prefix}_${layer} PRIVATE
        VORNHELD_LOCALE_FROM_BINARY="${binary_to_locale}")
    endif()
    target_include_directories(${prefix}_${layer} PUBLIC ${source_dir})
    target_link_libraries(${prefix}_${layer} PUBLIC PkgConfig::ALLEGRO ${below})
    if(COMMAND vornheld_build_settings)
      vornheld_build_settings(${prefix}_${layer})
    endif()
    set(below ${prefix}_${layer})
  endforeach()
endfunction()
