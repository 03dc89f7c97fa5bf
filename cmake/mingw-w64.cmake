# Cross-building for 64-bit Windows with Debian's MinGW-w64 (scripts/build-windows uses it).
# The POSIX thread model: std::thread and std::mutex need it with GCC 12.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VESMER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VESMER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESMER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VESMER_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross sysroot (zlib) and from the libraries built for Windows
# (VESMER_WINDOWS_DEPS: libjpeg, libpng, giflib, GoogleTest); programs from the host.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VESMER_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH ${VESMER_WINDOWS_DEPS} /usr/${VESMER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib's static library: its import library, found first otherwise, makes the programs need its DLL.
set(ZLIB_USE_STATIC_LIBS ON)

# Each program is one .exe that needs no DLL beside it: the C and C++ runtimes and winpthreads are
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
