# Cross-compiles for the UEFI x64 target: PE32+ images, Microsoft calling convention,
# no red zone (interrupt handlers in firmware write below the stack pointer) and no host headers.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_ASM_COMPILER clang-19)
set(CMAKE_AR llvm-ar-19)
set(CMAKE_RANLIB llvm-ranlib-19)
set(CMAKE_LINKER lld-link-19)
set(CMAKE_RC_COMPILER llvm-rc-19)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(LUMO_FIRMWARE ON)
set(LUMO_TARGET_FLAGS
  "--target=x86_64-unknown-windows-gnu -ffreestanding -nostdlibinc -mno-red-zone -mno-stack-arg-probe \
-fno-stack-protector -fno-threadsafe-statics -fno-exceptions -fno-asynchronous-unwind-tables \
-ffunction-sections -fdata-sections -U_WIN32 -U_WIN64 -U__MINGW32__ -U__MINGW64__ -U_MSC_VER -U__WIN32__ -U__WIN64__")
set(CMAKE_C_FLAGS_INIT "${LUMO_TARGET_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${LUMO_TARGET_FLAGS} -fno-rtti")
set(CMAKE_ASM_FLAGS_INIT "--target=x86_64-unknown-windows-gnu")

# Images are linked by lld-link directly; libraries are plain archives of COFF objects.
set(CMAKE_C_LINK_EXECUTABLE "<CMAKE_LINKER> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> /out:<TARGET>")
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_LINKER> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> /out:<TARGET>")
set(CMAKE_EXECUTABLE_SUFFIX ".efi")
set(CMAKE_STATIC_LIBRARY_PREFIX "lib")
set(CMAKE_STATIC_LIBRARY_SUFFIX ".a")
set(CMAKE_LINK_LIBRARY_FLAG "")
set(CMAKE_LINK_LIBRARY_SUFFIX ".a")
