# Cross build for 64-bit Arm (the phones' processor) with Debian's cross toolchain
# (crossbuild-essential-arm64) and the arm64 multiarch libraries; its programs run under qemu-aarch64.
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DQV_WEBKIT=OFF
# Libraries Debian cannot install beside their amd64 build (not Multi-Arch: same) are unpacked into a
# root of their own, QV_ARM64_ROOT (scripts/install-deps.sh puts it in /opt/qv-arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QV_ARM64_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QV_ARM64_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QV_ARM64_TRIPLE}-g++)

if(NOT QV_ARM64_ROOT)
  if(DEFINED ENV{QV_ARM64_ROOT})
    set(QV_ARM64_ROOT $ENV{QV_ARM64_ROOT})
  else()
    set(QV_ARM64_ROOT /opt/qv-arm64)
  endif()
endif()
set(QV_ARM64_ROOT ${QV_ARM64_ROOT} CACHE PATH "arm64 libraries unpacked outside the multiarch tree")
# try_compile projects see the toolchain file again: hand the root on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QV_ARM64_ROOT)
set(qv_extra_lib ${QV_ARM64_ROOT}/usr/lib/${QV_ARM64_TRIPLE})

# Headers and libraries: the multiarch tree (/usr/include, /usr/lib/aarch64-linux-gnu) and the extra
# root; programs (code generators and such) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QV_ARM64_TRIPLE} ${QV_ARM64_ROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${QV_ARM64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads only arm64 .pc files (the install script points the extra root's at where they lie).
set(ENV{PKG_CONFIG_LIBDIR}
    "${qv_extra_lib}/pkgconfig:/usr/lib/${QV_ARM64_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_C_FLAGS_INIT "-isystem ${QV_ARM64_ROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${QV_ARM64_ROOT}/usr/include")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-L${qv_extra_lib} -Wl,-rpath,${qv_extra_lib}")
endforeach()

# Test discovery, CTest and the content builder start arm64 programs through user-mode emulation. The
# arm64 libraries' root is the system's own: the multiarch libc6:arm64 puts the arm64 loader in /lib and
# its libraries in /usr/lib/aarch64-linux-gnu, beside those of the build machine.
find_program(QV_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QV_QEMU_AARCH64} -L /)
