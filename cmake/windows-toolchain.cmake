# Cross-compiling for 64-bit Windows with Debian's mingw-w64, in its POSIX threads flavour:
# the Win32 one lacks std::thread and std::mutex. Libraries are looked for in mingw-w64's own
# root and in whatever CMAKE_FIND_ROOT_PATH adds, such as build/source-libs/windows; programs
# on the machine itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program is linked statically, C++ library and threads too, so that it needs only
# Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
