# Fails the build when a file of the drawing core includes Qt or a window
# system's headers. Qt's are not on the core's include path, so including
# one fails anyway; xcb's, Xlib's and Wayland's are in /usr/include and
# would compile, so they are looked for here.
#   cmake -DFOLDER=<dir> -P StaysPlain.cmake
file(GLOB sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q|qpa/|xcb/|X11/|wayland-)")
  if(includes)
    message(FATAL_ERROR "${source}: the drawing core stays plain C++, but it includes:\n${includes}")
  endif()
endforeach()
