# The web page, the browser build's back end: this folder is the display
# layer's back end there (CMakeLists.txt takes it whole; platform/start.cpp
# starts it). <build>/web/ holds index.html with the page's code (page.mjs,
# page_logic.mjs), odelab.js (the program with its side of the page,
# odelab_bridge.js), odelab.wasm and odelab.data, the data files of both
# displays (the colour set in /data, the monochrome set in /data-mono, each
# with its English edition in en/) packed by emscripten's file packager, and
# what installs the page and keeps it for use without a network: the
# service worker sw.js, manifest.webmanifest and the icon in two sizes. The
# data files and the icon are made by the native tools: they come from a
# native build.
set(ODELAB_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
  "The native build whose data files the web page packs")
foreach(dir data data-mono)
  if(NOT EXISTS ${ODELAB_NATIVE_BUILD}/${dir}/bgi_way.dat)
    message(FATAL_ERROR "no data files in ${ODELAB_NATIVE_BUILD}/${dir}: build the target "
      "odelab_data of the native build first (or set ODELAB_NATIVE_BUILD)")
  endif()
endforeach()

set(ODELAB_ICONS ${ODELAB_NATIVE_BUILD}/package/icons)
if(NOT EXISTS ${ODELAB_ICONS}/256x256/apps/odelab.png)
  message(FATAL_ERROR "no icon in ${ODELAB_ICONS}: build the target odelab_data of the native "
    "build first (or set ODELAB_NATIVE_BUILD)")
endif()

set(ODELAB_WEB_OUT ${CMAKE_BINARY_DIR}/web)
# The page: its markup, its code (page.mjs wires the document to the
# program, page_logic.mjs holds what needs no document: the program's
# arguments, the key bar's state, the legend, the picture's name, the lab
# checks and the page's texts in both languages; audio.mjs plays the
# program's tones through Web Audio) and what installs it.
set(ODELAB_PAGE_FILES index.html page.mjs page_logic.mjs audio.mjs sw.js manifest.webmanifest)
list(TRANSFORM ODELAB_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/platform/web/
  OUTPUT_VARIABLE ODELAB_PAGE_SOURCES)
# The page's side of the program's display (web_canvas.cpp calls it); its
# top comment is the contract between the page and the program.
set(ODELAB_BRIDGE ${CMAKE_SOURCE_DIR}/platform/web/odelab_bridge.js)
set_target_properties(odelab PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${ODELAB_WEB_OUT}
  LINK_DEPENDS "${ODELAB_NATIVE_BUILD}/data-mono/data.stamp;${ODELAB_PAGE_SOURCES};${ODELAB_BRIDGE}")
target_link_options(odelab PRIVATE
  # Blocking key reads and delays give the browser its turn.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createOdelab -sENVIRONMENT=web
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  "SHELL:--js-library ${ODELAB_BRIDGE}"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_odelab_check_lab,_odelab_check_rhs,_odelab_parameters,_odelab_turn_parameter
  # The page writes a lab file into the program's files and checks a lab
  # with the running program before it starts again on it.
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,HEAPU8
  "SHELL:--preload-file ${ODELAB_NATIVE_BUILD}/data@/data"
  "SHELL:--preload-file ${ODELAB_NATIVE_BUILD}/data-mono@/data-mono"
  "SHELL:--exclude-file *.stamp")
add_custom_command(TARGET odelab POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${ODELAB_PAGE_SOURCES} ${ODELAB_WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ODELAB_NATIVE_BUILD}/data/labs ${ODELAB_WEB_OUT}/labs
  COMMAND ${CMAKE_COMMAND} -E copy ${ODELAB_ICONS}/128x128/apps/odelab.png
    ${ODELAB_WEB_OUT}/icon-128.png
  COMMAND ${CMAKE_COMMAND} -E copy ${ODELAB_ICONS}/256x256/apps/odelab.png
    ${ODELAB_WEB_OUT}/icon-256.png
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/platform/web/sw.js -DOUT=${ODELAB_WEB_OUT}
    -P ${CMAKE_SOURCE_DIR}/platform/web/sw_version.cmake
  COMMENT "Copying the web page")

# The methods' speed in the browser (bench/web/run.mjs opens it).
add_executable(methods_speed ${CMAKE_SOURCE_DIR}/bench/web/methods_speed.cpp)
target_link_libraries(methods_speed PRIVATE odelab_app)
set_target_properties(methods_speed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_options(methods_speed PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
# Debian's emscripten runs its JavaScript tools with node and needs Debian's
# node modules, whichever node is first on the PATH.
if(EXISTS /usr/share/nodejs/acorn)
  set_target_properties(odelab methods_speed PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/bench/index.html
  "<!DOCTYPE html><meta charset=\"utf-8\"><title>odelab methods</title>\n"
  "<link rel=\"icon\" href=\"data:,\"><script src=\"methods_speed.js\"></script>\n")
