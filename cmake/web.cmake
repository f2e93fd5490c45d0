# The game for the browser: emscripten, WebGL 2 and Dear ImGui built from its source (./run web
# fetches Debian's source package into GW_IMGUI_SOURCE_DIR). The page, its script, the module and
# the packed assets land in build/web/.
set(GW_IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui's source folder (imgui.cpp and backends/)")
if(NOT EXISTS "${GW_IMGUI_SOURCE_DIR}/imgui.cpp")
  message(FATAL_ERROR "the web build needs Dear ImGui's source: set GW_IMGUI_SOURCE_DIR "
                      "(./run web fetches it)")
endif()

# nlohmann-json is header-only: its folder alone, so that no other host header reaches the build.
set(GW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${GW_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${GW_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${GW_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# TinyGLTF is a shared library on the host: its one header is compiled into the module here,
# without its image loaders (the models carry vertex colours, no pictures).
file(CREATE_LINK /usr/include/tiny_gltf.h ${GW_WEB_INCLUDE}/tiny_gltf.h SYMBOLIC)
set(GW_WEB_TINYGLTF ${CMAKE_BINARY_DIR}/tiny_gltf_implementation.cpp)
file(WRITE ${GW_WEB_TINYGLTF} "#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n")
add_library(tinygltf STATIC ${GW_WEB_TINYGLTF})
target_compile_definitions(tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
                                           TINYGLTF_NO_EXTERNAL_IMAGE)
target_compile_options(tinygltf PRIVATE -w -fwasm-exceptions)
target_link_libraries(tinygltf PUBLIC nlohmann_json)
add_library(TinyGLTF::TinyGLTF ALIAS tinygltf)

# What Debian's emscripten lacks of the standard library, given to every source. The game throws
# and catches: WebAssembly's own exceptions (Chrome 95, Firefox 100, Safari 15.2 on), as the
# JavaScript ones send every call that may throw out through a JavaScript trampoline.
set(GW_WEB_COMPAT ${CMAKE_SOURCE_DIR}/src/app/web/compat)
target_include_directories(gw_platform SYSTEM PUBLIC ${GW_WEB_COMPAT})
# Its coroutines are still std::experimental, which clang 14 reports. Optimised across sources at
# the link, as a call costs more in WebAssembly than natively: the logic frames by a twelfth.
target_compile_options(gw_platform PUBLIC -fwasm-exceptions -flto -Wno-deprecated-experimental-coroutine
                                          "SHELL:-include ${GW_WEB_COMPAT}/libcxx_compat.h")
target_link_options(gw_platform PUBLIC -fwasm-exceptions -flto)
target_compile_definitions(gw_app PUBLIC GW_SOURCE_DIR="/")
# Dear ImGui with its OpenGL ES 3 backend, which draws on WebGL 2.
add_library(gw_imgui STATIC
            ${GW_IMGUI_SOURCE_DIR}/imgui.cpp ${GW_IMGUI_SOURCE_DIR}/imgui_draw.cpp
            ${GW_IMGUI_SOURCE_DIR}/imgui_tables.cpp ${GW_IMGUI_SOURCE_DIR}/imgui_widgets.cpp
            ${GW_IMGUI_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(gw_imgui SYSTEM PUBLIC ${GW_IMGUI_SOURCE_DIR})
# 32-bit indices: ES 3 has no base vertex, so a draw list past 64k vertices needs them.
target_compile_definitions(gw_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3 "ImDrawIdx=unsigned int")
target_compile_options(gw_imgui PRIVATE -w)

# The client's host-free parts: the renderer, the interface painter, pointer and key reach, the
# on-screen driving controls, the frame pacer, the sound mixer, ads and the store notice. The SDL
# host stays on the desktop.
set(GW_CLIENT_SHARED ad_placeholders button_focus camera_source draw_list driving_controls
                     frame_pacer frame_view
                     gl_api gl_program mesh_shapes pattern_images pointer_input scene_renderer
                     sound_mixer sound_synth store_notice ui_painter)
list(TRANSFORM GW_CLIENT_SHARED PREPEND ${CMAKE_SOURCE_DIR}/src/app/client/)
list(TRANSFORM GW_CLIENT_SHARED APPEND .cpp)
# Only the OpenGL typedefs of the host's <GL/glcorearb.h>; WebGL provides the functions.
file(MAKE_DIRECTORY ${GW_WEB_INCLUDE}/GL)
file(CREATE_LINK /usr/include/GL/glcorearb.h ${GW_WEB_INCLUDE}/GL/glcorearb.h SYMBOLIC)

file(GLOB GW_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(groundworks ${GW_WEB_SOURCES} ${GW_CLIENT_SHARED})
target_link_libraries(groundworks PRIVATE gw_platform gw_game gw_app gw_imgui)
set(GW_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(GW_WEB_PAGE ${CMAKE_SOURCE_DIR}/src/app/web/index.html)
set(GW_WEB_PRE_JS ${CMAKE_SOURCE_DIR}/src/app/web/persist.js)
set(GW_WEB_AUDIO_JS ${CMAKE_SOURCE_DIR}/src/app/web/audio.js)
# index.html loads index.js, which loads index.wasm and index.data (the assets and the font).
# The page is our own file: Debian's emscripten cannot minify a generated one.
set_target_properties(groundworks PROPERTIES OUTPUT_NAME index SUFFIX .js)
target_link_options(
  groundworks PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -lidbfs.js "SHELL:--pre-js ${GW_WEB_PRE_JS}"
  "SHELL:--pre-js ${GW_WEB_AUDIO_JS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${GW_WEB_FONT}@${GW_WEB_FONT}")
add_custom_command(TARGET groundworks POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${GW_WEB_PAGE}
                           ${CMAKE_BINARY_DIR}/index.html)
file(GLOB_RECURSE GW_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET groundworks APPEND PROPERTY LINK_DEPENDS ${GW_WEB_PAGE} ${GW_WEB_PRE_JS}
                                                ${GW_WEB_AUDIO_JS} ${GW_WEB_ASSETS})

# The headless game on node's WebAssembly engine (V8, as in chromium), reading the source tree's
# files, so that the benchmark times the same logic frames as the native build.
add_executable(groundworks_node src/app/main.cpp)
target_link_libraries(groundworks_node PRIVATE gw_platform gw_game gw_app)
target_link_options(groundworks_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/app/web/node_env.js"
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
