# The icon pictures (also used by the program's own windows) and make_icons,
# which writes them as the hicolor PNGs. Included by desktop/CMakeLists.txt
# and, when the program is cross-compiled, by icon-tool/, which builds
# make_icons for the build machine.
add_library(mofu_icons STATIC
  ${CMAKE_CURRENT_LIST_DIR}/IconPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/IconPictures.h
  ${CMAKE_CURRENT_LIST_DIR}/icons/mofupare-16.xpm ${CMAKE_CURRENT_LIST_DIR}/icons/mofupare-24.xpm
  ${CMAKE_CURRENT_LIST_DIR}/icons/mofupare-32.xpm)
target_include_directories(mofu_icons PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(mofu_icons PUBLIC Qt6::Gui)

add_executable(make_icons ${CMAKE_CURRENT_LIST_DIR}/make_icons.cpp)
target_link_libraries(make_icons PRIVATE mofu_icons)
