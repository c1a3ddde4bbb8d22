# Writes the service worker into the built page (OUT) with its VERSION
# stamped from the files it keeps: a new build of any of them is a new
# worker, which the browser installs in place of the old one.
#   cmake -DSOURCE=platform/web/sw.js -DOUT=<build>/web -P sw_version.cmake
file(READ ${SOURCE} worker)
string(REGEX MATCH "const FILES = \\[[^]]*\\]" list "${worker}")
string(REGEX MATCHALL "\"[^\"]+\"" files "${list}")
set(hashes "")
foreach(quoted ${files})
  string(REPLACE "\"" "" file ${quoted})
  if(NOT file STREQUAL "./")
    file(SHA256 ${OUT}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
string(REPLACE "@ODELAB_PAGE_VERSION@" ${version} worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
