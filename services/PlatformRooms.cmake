# Fails the build when a file of the program outside the window systems'
# rooms includes their code: services/x11/ and services/wayland/ are
# reached only through PresenterChoice.cpp and NativeWindow.cpp, so the rest
# of the program never depends on one window system. Tests may look in.
#   cmake -DROOT=<source dir> -P PlatformRooms.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed services/PresenterChoice.cpp services/NativeWindow.cpp)
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/app/*" "${ROOT}/accessibility/*" "${ROOT}/services/*" "${ROOT}/state/*" "${ROOT}/stroke/*")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "\\.(h|cpp)$" OR source MATCHES "^services/(x11|wayland)/" OR source IN_LIST allowed)
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"services/(x11|wayland)/")
  if(includes)
    message(FATAL_ERROR "${source}: only ${allowed} include the window systems' code, but it includes:\n${includes}")
  endif()
endforeach()
