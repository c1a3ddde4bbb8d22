# Fails when a source file includes a header of a folder above its own.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
# The layers, bottom-up; a folder may include its own headers and those of
# the folders before it. The tools build on the display layer and
# nothing else.
set(LAYERS platform core toolkit plot experiment demo records app)
set(EXTRA_tools platform)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<tree>")
endif()

set(failures "")
set(rank 0)
foreach(layer ${LAYERS})
  list(SUBLIST LAYERS 0 ${rank} below)
  set(allowed_${layer} ${below} ${layer})
  math(EXPR rank "${rank} + 1")
endforeach()
set(allowed_tools tools ${EXTRA_tools})

foreach(folder ${LAYERS} tools)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
    ${SOURCE_DIR}/${folder}/*.inc)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^([a-z_]+)/")
        set(target_folder ${CMAKE_MATCH_1})
        list(FIND LAYERS ${target_folder} known)
        if(known EQUAL -1 AND NOT target_folder STREQUAL "tools")
          continue()
        endif()
        list(FIND allowed_${folder} ${target_folder} ok)
        if(ok EQUAL -1)
          file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
          list(APPEND failures "${rel} includes ${header}, a layer above ${folder}/")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
message(STATUS "Layering holds: every include is of its own layer or below.")
