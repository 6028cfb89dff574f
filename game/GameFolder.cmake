# One library per game folder, with the game folders it may use declared:
#   orvane_game_folder(ui USES common core services)
# makes game_ui of the folder's sources and links game_common, game_core and game_services (and the
# engine modules, never platform/app). A folder may use only folders listed before it in
# ORVANE_GAME_ORDER, so the folders cannot form a cycle: using a later one fails at configure time.
# Building the library first runs scripts/check-layers over the folder's files, which fails the
# build on an include of a game folder the folder does not use (or of platform/app).
function(orvane_game_folder folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
    set(name game_${folder})
    orvane_library(${name})
    target_link_libraries(${name} PUBLIC platform_core platform_data platform_store spdlog::spdlog)
    foreach(_lib platform_physics platform_nav platform_anim platform_input platform_ui platform_render platform_audio
                 platform_level platform_registry platform_web platform_serial platform_net)
        if(TARGET ${_lib})
            target_link_libraries(${name} PUBLIC ${_lib})
        endif()
    endforeach()
    foreach(_dep ${arg_USES})
        if(NOT TARGET game_${_dep})
            message(FATAL_ERROR "game/${folder} uses game/${_dep}, which is not a game folder below it: "
                                "ORVANE_GAME_ORDER lists the game folders lowest first, and a folder may use "
                                "only folders before it (a lower layer raises an event for a higher one instead)")
        endif()
        target_link_libraries(${name} PUBLIC game_${_dep})
    endforeach()
    file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_layers.stamp)
    add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layers --folder ${folder}
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_files} ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt ${PROJECT_SOURCE_DIR}/scripts/check-layers
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Checking the includes of game/${folder}"
        VERBATIM)
    add_custom_target(${name}_layers DEPENDS ${_stamp})
    add_dependencies(${name} ${name}_layers)
    set_property(GLOBAL APPEND PROPERTY ORVANE_GAME_FOLDERS ${name})
endfunction()
