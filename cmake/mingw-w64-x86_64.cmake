# Cross-builds the Windows program (x86-64) with Debian's MinGW-w64 compiler of the POSIX thread
# model: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DIRWEAVE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DIRWEAVE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DIRWEAVE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DIRWEAVE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DIRWEAVE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained program: the C++ runtime, the GCC runtime and the thread library are
# linked in, so the program needs no DLL beyond those of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and other programs built here run under wine on the build machine.
find_program(DIRWEAVE_WINE NAMES wine wine64)
if(DIRWEAVE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIRWEAVE_WINE})
endif()
