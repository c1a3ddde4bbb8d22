# Fails when a source file includes a header of a folder above its own, or
# when the back ends (the folders inside platform/) mix.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
# The layers, bottom-up; a folder may include its own headers and those of
# the folders before it. The tools build on the display layer and
# nothing else.
#
# Each folder inside platform/ is one back end. No back end includes the
# headers of another, and platform/start.cpp, which picks among them, is the
# only file that includes the headers of more than one.
set(LAYERS platform core toolkit plot numeric experiment demo records app)
# The numerical core draws nothing: though the screen's lower layers are
# below it, it includes none of their drawing, window or key headers.
set(SCREENLESS numeric)
set(SCREEN_HEADERS "^toolkit/" "^platform/graphics" "^platform/keyboard" "^platform/console"
  "^plot/plot_window")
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

set(CHOOSER platform/start.cpp)
file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/platform/*)
set(backends "")
foreach(entry ${entries})
  if(IS_DIRECTORY ${entry})
    get_filename_component(name ${entry} NAME)
    list(APPEND backends ${name})
  endif()
endforeach()

foreach(folder ${LAYERS} tools)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
    ${SOURCE_DIR}/${folder}/*.inc)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    # The back end the file belongs to, if any, and those it includes.
    set(own_backend "")
    if(rel MATCHES "^platform/([^/]+)/")
      set(own_backend ${CMAKE_MATCH_1})
    endif()
    set(included_backends "")
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^platform/([^/]+)/")
        set(backend ${CMAKE_MATCH_1})
        list(FIND backends ${backend} is_backend)
        if(NOT is_backend EQUAL -1)
          list(APPEND included_backends ${backend})
          if(NOT own_backend STREQUAL "" AND NOT backend STREQUAL own_backend)
            list(APPEND failures
              "${rel} includes ${header}: the back end ${own_backend} reaches into ${backend}")
          endif()
        endif()
      endif()
      if(header MATCHES "^([a-z_]+)/")
        set(target_folder ${CMAKE_MATCH_1})
        list(FIND LAYERS ${target_folder} known)
        if(known EQUAL -1 AND NOT target_folder STREQUAL "tools")
          continue()
        endif()
        list(FIND allowed_${folder} ${target_folder} ok)
        if(ok EQUAL -1)
          list(APPEND failures "${rel} includes ${header}, a layer above ${folder}/")
        endif()
        list(FIND SCREENLESS ${folder} screenless)
        if(NOT screenless EQUAL -1)
          foreach(pattern ${SCREEN_HEADERS})
            if(header MATCHES "${pattern}")
              list(APPEND failures "${rel} includes ${header}: ${folder}/ has no screen code")
            endif()
          endforeach()
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES included_backends)
    list(LENGTH included_backends count)
    if(count GREATER 1 AND own_backend STREQUAL "" AND NOT rel STREQUAL CHOOSER)
      list(JOIN included_backends ", " names)
      list(APPEND failures
        "${rel} includes the headers of the back ends ${names}: only ${CHOOSER} picks among them")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
message(STATUS "Layering holds: every include is of its own layer or below, and the back ends "
  "meet only in ${CHOOSER}.")
