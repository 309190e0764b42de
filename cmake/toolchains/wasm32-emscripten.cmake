# Cross build for WebAssembly (wasm32) with Debian's emscripten, run under
# node to test:
#   NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-wasm \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-emscripten.cmake
# (emcmake is optional: this file loads emscripten's own.) Debian's
# emscripten finds its acorn module, which it runs when it links, through
# NODE_PATH: the link step gets it here.
#
# Programs are linked for node: one .js file with the module inside (node 18
# and later refuse to fetch a separate .wasm by file URL), the host's files
# through NODERAWFS, and memory that grows on demand.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs)
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
find_path(MATRIX3D_EMSCRIPTEN_ROOT cmake/Modules/Platform/Emscripten.cmake
          HINTS $ENV{EMSCRIPTEN} PATHS /usr/share/emscripten /usr/lib/emscripten NO_DEFAULT_PATH)
include(${MATRIX3D_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=$ENV{NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=$ENV{NODE_PATH})

set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-sENVIRONMENT=node -sSINGLE_FILE=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")

# Header-only libraries of the build machine (fast_float) are found under
# /usr, as in the other cross builds; the emscripten sysroot stays first.
list(APPEND CMAKE_SYSTEM_PREFIX_PATH /usr)
