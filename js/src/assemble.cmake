# cmake -DCORE=matrix3d_core.js -DAPI=api.js -DVERSION=x.y.z -DOUT=dir -P assemble.cmake
# Writes OUT/matrix3d.mjs (an ES module) and OUT/matrix3d.cjs (CommonJS): the
# emscripten module factory, then the API. api.js is written as an ES module;
# for CommonJS its top-level "export " words go and module.exports names
# what they exported. OUT/matrix3d.node.mjs, node's import, re-exports the
# CommonJS module: a process that both imports and requires the package
# gets one WebAssembly instance, whose Transforms and ModuleArrays work
# with every call. The declarations go beside them as .d.mts and .d.cts.
file(READ "${CORE}" core)
file(READ "${API}" api)
string(REPLACE "@MATRIX3D_VERSION@" "${VERSION}" api "${api}")
# The factory's own CommonJS and AMD export lines would name only itself.
string(REGEX REPLACE "\nif \\(typeof exports === 'object' && typeof module === 'object'\\)[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n" "\n" core "${core}")
if(core MATCHES "module\\.exports")
  message(FATAL_ERROR "${CORE}: its export lines were not recognised")
endif()
set(header "// matrix3d ${VERSION}: exact single-precision 3-D transforms (WebAssembly).\n")
file(WRITE "${OUT}/matrix3d.mjs" "${header}${core}\n${api}")

string(REGEX MATCHALL "\nexport (async function|function|class|const) [A-Za-z_$][A-Za-z0-9_$]*" exports "${api}")
set(names "")
foreach(line IN LISTS exports)
  string(REGEX REPLACE ".* " "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(JOIN names ", " names)
string(REGEX REPLACE "\nexport (async function|function|class|const) " "\n\\1 " cjs "${api}")
if(cjs MATCHES "\nexport ")
  message(FATAL_ERROR "${API}: an export that CommonJS cannot take")
endif()
file(WRITE "${OUT}/matrix3d.cjs" "${header}'use strict';\n${core}\n${cjs}\nmodule.exports = { ${names} };\n")
file(WRITE "${OUT}/matrix3d.node.mjs"
     "${header}import matrix3d from \"./matrix3d.cjs\";\nexport const { ${names} } = matrix3d;\n")

file(READ "${TYPES}" types)
file(WRITE "${OUT}/matrix3d.d.mts" "${types}")
file(WRITE "${OUT}/matrix3d.d.cts" "${types}")
file(WRITE "${OUT}/matrix3d.d.ts" "${types}")
