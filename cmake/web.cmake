# The browser build (emcmake): the SDL family from the cache scripts/web_sdl.sh fills, the game as
# a .js and .wasm pair for the page in web/, and the engine's tests that need no desktop, for node.
set(WEB_SDL_PREFIX "${CMAKE_SOURCE_DIR}/.cache/web-sdl/prefix" CACHE PATH
  "the SDL family and JSON headers built for the web")
set(web_lib ${WEB_SDL_PREFIX}/lib)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_SDL_PREFIX}/include)

add_library(glimmerlo_sdl INTERFACE)
target_include_directories(glimmerlo_sdl INTERFACE ${WEB_SDL_PREFIX}/include/SDL2)
# By path: emscripten 3.1.6 turns -lSDL2_mixer into its own port, which downloads.
target_link_libraries(glimmerlo_sdl INTERFACE ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a
  ${web_lib}/libfreetype.a ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2.a)
add_library(glimmerlo_platform INTERFACE)

# What every program of this build links with: a growing heap, the audio context resumed on the
# first touch (opening audio fails without it). The list goes in a file: a "$" on the command line
# does not survive make and the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json)

# The page's program: the data folder on IndexedDB, the page's own script before the game's.
function(web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString"
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
endfunction()

# The engine's tests that need no desktop (no window, server, second process or terminal), run
# by node on the real file system.
set(WEB_NODE_TESTS alert audio clock data_folder device display easing engine fake_http
  frame_record json particle_system scene scope scroll_view services stage storage timer
  transition)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(node_sources "")
foreach(name ${WEB_NODE_TESTS})
  list(APPEND node_sources ${CMAKE_SOURCE_DIR}/tests/engine/${name}_test.cpp)
endforeach()
add_executable(engine_node_tests EXCLUDE_FROM_ALL ${node_sources})
target_include_directories(engine_node_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(engine_node_tests PRIVATE glimmerlo_game gtest_main gmock glimmerlo_sdl)
target_compile_definitions(engine_node_tests PRIVATE
  GLIMMERLO_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources"
  GLIMMERLO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(engine_node_tests PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=node
  -sNODERAWFS=1 -sEXIT_RUNTIME=1)
