# cmake -DCORE=matrix3d_core.js -DSRC=js/src -DMODULES=errors,core,...,index
#       -DTYPES=matrix3d.d.ts -DVERSION=x.y.z -DOUT=dir -P assemble.cmake
# Writes OUT/matrix3d.mjs (an ES module) and OUT/matrix3d.cjs (CommonJS): the
# emscripten module factory, then the package's modules, one file each:
# a page or a bundler loads one file, and the WebAssembly module inside it
# starts once. The modules (SRC/NAME.js) are ES modules that import from
# each other; MODULES lists them so that each comes after those it imports
# from, the last (index) re-exporting the API. In the one file their
# imports go, their "export " words go, and the index's names are
# exported: "export { ... }" in the ES module, module.exports in CommonJS.
# OUT/matrix3d.node.mjs, node's import, re-exports the CommonJS module: a
# process that both imports and requires the package gets one WebAssembly
# instance, whose Transforms and ModuleArrays work with every call. The
# declarations go beside them as .d.mts and .d.cts.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode
file(READ "${CORE}" core)
# The factory's own CommonJS and AMD export lines would name only itself.
string(REGEX REPLACE "\nif \\(typeof exports === 'object' && typeof module === 'object'\\)[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n" "\n" core "${core}")
if(core MATCHES "module\\.exports")
  message(FATAL_ERROR "${CORE}: its export lines were not recognised")
endif()

string(REPLACE "," ";" MODULES "${MODULES}")
set(_declaration "(async function|function|class|const|let)")
set(api "")
set(done "")       # the modules assembled so far
set(declared "")   # every top-level name, which one file must hold once
set(names "")      # the API: what the index re-exports
foreach(module IN LISTS MODULES)
  set(file "${SRC}/${module}.js")
  file(READ "${file}" text)
  set(text "\n${text}")  # each statement after a line end, the first too
  string(REPLACE "@MATRIX3D_VERSION@" "${VERSION}" text "${text}")
  # Imports from modules before this one; in one file they are in scope.
  # (Matches without the semicolon, which would split CMake's list.)
  string(REGEX MATCHALL "\nimport {[^}]*} from \"\\./[a-z_]+\\.js\"" imports "${text}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE ".*from \"\\./([a-z_]+)\\.js\"" "\\1" from "${import}")
    if(NOT from IN_LIST done)
      message(FATAL_ERROR "${file} imports from ${from}, which MODULES does not list before it")
    endif()
  endforeach()
  string(REGEX REPLACE "\nimport {[^}]*} from \"\\./[a-z_]+\\.js\";" "" text "${text}")
  if(text MATCHES "\nimport[ {*(]")
    message(FATAL_ERROR "${file}: an import of another kind than { names } from a module of the package")
  endif()
  if(module STREQUAL "index")
    string(REGEX MATCHALL "\nexport {[^}]*} from \"\\./[a-z_]+\\.js\"" reexports "${text}")
    foreach(reexport IN LISTS reexports)
      string(REGEX REPLACE "\nexport {([^}]*)}.*" "\\1" list "${reexport}")
      string(REGEX REPLACE ".*from \"\\./([a-z_]+)\\.js\"" "\\1" from "${reexport}")
      string(REGEX REPLACE "[ \n]" "" list "${list}")
      string(REPLACE "," ";" list "${list}")
      foreach(name IN LISTS list)
        if(NOT name IN_LIST exported_${from})
          message(FATAL_ERROR "${file}: ${from}.js exports no ${name}")
        endif()
        list(APPEND names "${name}")
      endforeach()
    endforeach()
    string(REGEX REPLACE "\nexport {[^}]*} from \"\\./[a-z_]+\\.js\";" "" text "${text}")
  else()
    string(REGEX MATCHALL "\nexport ${_declaration} [A-Za-z_$][A-Za-z0-9_$]*" exports "${text}")
    set(exported_${module} "")
    foreach(line IN LISTS exports)
      string(REGEX REPLACE ".* " "" name "${line}")
      list(APPEND exported_${module} "${name}")
    endforeach()
    string(REGEX REPLACE "\nexport ${_declaration} " "\n\\1 " text "${text}")
  endif()
  if(text MATCHES "\nexport ")
    message(FATAL_ERROR "${file}: an export that one file cannot take")
  endif()
  string(REGEX MATCHALL "\n${_declaration} [A-Za-z_$][A-Za-z0-9_$]*" declarations "${text}")
  foreach(line IN LISTS declarations)
    string(REGEX REPLACE ".* " "" name "${line}")
    if(name IN_LIST declared)
      message(FATAL_ERROR "${file}: ${name} is declared by another module too")
    endif()
    list(APPEND declared "${name}")
  endforeach()
  string(STRIP "${text}" text)
  string(APPEND api "\n// ${module}.js\n${text}\n")
  list(APPEND done "${module}")
endforeach()
if(NOT done MATCHES "index$")
  message(FATAL_ERROR "MODULES must end with index, which names the API")
endif()
list(JOIN names ", " names)

set(header "// matrix3d ${VERSION}: exact single-precision 3-D transforms (WebAssembly).\n")
file(WRITE "${OUT}/matrix3d.mjs" "${header}${core}\n${api}\nexport { ${names} };\n")
file(WRITE "${OUT}/matrix3d.cjs"
     "${header}'use strict';\n${core}\n${api}\nmodule.exports = { ${names} };\n")
file(WRITE "${OUT}/matrix3d.node.mjs"
     "${header}import matrix3d from \"./matrix3d.cjs\";\nexport const { ${names} } = matrix3d;\n")

file(READ "${TYPES}" types)
file(WRITE "${OUT}/matrix3d.d.mts" "${types}")
file(WRITE "${OUT}/matrix3d.d.cts" "${types}")
file(WRITE "${OUT}/matrix3d.d.ts" "${types}")
