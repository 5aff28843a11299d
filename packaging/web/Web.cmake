# The page: the game as WebAssembly on WebGL 2, its data in one package, and the files that make
# it an app a phone can add to its home screen and open offline. scripts/web.sh drives this.
#
#   index.html             the page: loading bar, messages, the canvas
#   solopool.js / .wasm    the game (a callback frame loop, no threads, no shared memory)
#   solopool.data          the pictures, sounds and fonts, compressed
#   manifest.webmanifest, icons/, sw.js, files.json
set(SOLOPOOL_WEB_ASSETS "" CACHE PATH "The generated assets to package (a desktop build's assets/)")
set(SOLOPOOL_WEB_FONTS "" CACHE STRING "Font files to package at their system paths, ';'-separated")
set(SOLOPOOL_WEB_ICONS "" CACHE PATH "The generated icons (a desktop build's icons/hicolor)")

set(page ${PROJECT_SOURCE_DIR}/packaging/web)
# (SHELL: keeps each repeated --preload-file; CMake would merge them.)
set(data_args "SHELL:--preload-file ${SOLOPOOL_WEB_ASSETS}@/assets")
if(EXISTS ${PROJECT_SOURCE_DIR}/assets)
    list(APPEND data_args "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets-override")
endif()
# The Chinese font cut to the game's texts (tools/fontcut), where the game looks for it.
if(SOLOPOOL_CUT_FONT)
    list(APPEND data_args "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets/fonts@/assets/fonts")
endif()
foreach(font ${SOLOPOOL_WEB_FONTS})
    list(APPEND data_args "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(solopool PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=1
    -sLZ4=1 ${data_args}
    -lidbfs.js
    # SDL's sound starts its audio context through this helper once the player touches the page.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/sound-helpers.json
    "-sEXPORTED_RUNTIME_METHODS=['FS']"
    --pre-js ${page}/pre.js)
set_property(TARGET solopool APPEND PROPERTY LINK_DEPENDS ${page}/pre.js)

# Everything beside the game: copied, then listed with sizes (the loading bar) and a version
# (the service worker keeps the files of one version and drops the old ones).
add_custom_command(TARGET solopool POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=${CMAKE_BINARY_DIR} -DICONS=${SOLOPOOL_WEB_ICONS}
        -P ${page}/page.cmake
    VERBATIM)
