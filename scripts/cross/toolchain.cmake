# Cross-compiling on Debian 12 with its cross toolchains and multiarch
# libraries, for the architecture whose variables `dpkg-architecture -a ARCH
# -c` puts in the environment (DEB_HOST_GNU_TYPE, DEB_HOST_GNU_CPU,
# DEB_HOST_MULTIARCH). Programs run on the build machine are the build
# machine's own: Qt's moc and rcc (QT_HOST_PATH), and make_icons, which
# desktop/ builds for it. The tests run under MOFU_CROSS_EMULATOR (qemu-user),
# or natively where it is empty (i386 on amd64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $ENV{DEB_HOST_GNU_CPU})
set(CMAKE_C_COMPILER $ENV{DEB_HOST_GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER $ENV{DEB_HOST_GNU_TYPE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE $ENV{DEB_HOST_MULTIARCH})
set(PKG_CONFIG_EXECUTABLE /usr/bin/$ENV{DEB_HOST_GNU_TYPE}-pkg-config)
set(QT_HOST_PATH /usr)

# Target libraries live both in the cross toolchain's folder and in the
# multiarch folders under /; programs are only ever the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/$ENV{DEB_HOST_GNU_TYPE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT "$ENV{MOFU_CROSS_EMULATOR}" STREQUAL "")
  set(CMAKE_CROSSCOMPILING_EMULATOR $ENV{MOFU_CROSS_EMULATOR})
endif()
