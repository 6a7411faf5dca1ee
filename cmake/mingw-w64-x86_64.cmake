# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant,
# whose C++ runtime has std::thread). Libraries built for Windows (tools/windows/
# build_deps.sh) live under DFKIT_WINDOWS_DEPS; pkg-config looks only there, and always
# for static linking, so that the programs need no DLL but the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DFKIT_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DFKIT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DFKIT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DFKIT_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${DFKIT_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${DFKIT_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT DFKIT_WINDOWS_DEPS)
  get_filename_component(DFKIT_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps/prefix ABSOLUTE)
endif()
# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DFKIT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${DFKIT_MINGW_TRIPLET} ${DFKIT_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} ${DFKIT_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/pkg-config-static CACHE FILEPATH "")

# The toolchain's own runtime (libgcc, libstdc++, winpthread) linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# After project(): libraries found by name are the static ones (the platform's default
# would take a DLL's import library first).
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static-libraries.cmake)
