# The callers of the library (the tool, the Python and JavaScript bindings,
# the examples, the fuzz targets) use its public headers alone: none
# includes a header of a src/ folder of the library's (its private ones,
# not those of an inc/ folder), and no CMake target outside tests/ links the
# targets that reach them (matrix3d_lib_internal, matrix3d_string_internal).
# Tests may reach inside.
#   cmake -DROOT=<source tree> [-DALLOWED=<paths>] -P public_headers_only.cmake

# Callers that still reach inside, each with why, until they are converted:
# paths from ROOT. An entry that no longer reaches inside is an error too,
# so that the list only shrinks. (ALLOWED, given, stands in for it.)
if(DEFINED ALLOWED)
  set(_allowed ${ALLOWED})
else()
  set(_allowed)  # none: the Python binding too uses the public API alone
endif()

file(GLOB_RECURSE _headers RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.hpp")
set(_private)
foreach(_header IN LISTS _headers)
  if(NOT _header MATCHES "(^|/)inc/")
    get_filename_component(_name "${_header}" NAME)
    list(APPEND _private "${_name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _private)
list(LENGTH _private _count)
if(_count LESS 10)
  message(FATAL_ERROR "only ${_count} private headers found under ${ROOT}/src: has the library moved?")
endif()

set(_offences)
set(_offenders)

# Sources: an include of a private header's name (not one beside the source,
# a header of the caller's own), or of a path into src/.
file(GLOB_RECURSE _sources
     "${ROOT}/tools/*.c" "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.h"
     "${ROOT}/python/src/*.c" "${ROOT}/python/src/*.cpp" "${ROOT}/python/src/*.h"
     "${ROOT}/js/src/*.c" "${ROOT}/js/src/*.cpp" "${ROOT}/js/src/*.h"
     "${ROOT}/examples/*.c" "${ROOT}/examples/*.cpp" "${ROOT}/examples/*.h"
     "${ROOT}/fuzz/*.c" "${ROOT}/fuzz/*.cpp" "${ROOT}/fuzz/*.h")
foreach(_file IN LISTS _sources)
  file(RELATIVE_PATH _name "${ROOT}" "${_file}")
  get_filename_component(_folder "${_file}" DIRECTORY)
  file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_include IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" _path "${_include}")
    get_filename_component(_base "${_path}" NAME)
    list(FIND _private "${_base}" _at)
    if((NOT _at EQUAL -1 AND NOT EXISTS "${_folder}/${_path}") OR _path MATCHES "(^|/)src/")
      list(APPEND _offences "${_name}: includes ${_path}")
      list(APPEND _offenders "${_name}")
    endif()
  endforeach()
endforeach()

# CMake outside tests/: no target links an internal target.
file(GLOB_RECURSE _cmake_files "${ROOT}/tools/CMakeLists.txt" "${ROOT}/python/CMakeLists.txt"
     "${ROOT}/js/CMakeLists.txt" "${ROOT}/examples/CMakeLists.txt" "${ROOT}/fuzz/CMakeLists.txt"
     "${ROOT}/bench/CMakeLists.txt" "${ROOT}/src/CMakeLists.txt" "${ROOT}/cmake/*.cmake"
     "${ROOT}/tools/*.cmake" "${ROOT}/python/*.cmake" "${ROOT}/js/*.cmake"
     "${ROOT}/examples/*.cmake" "${ROOT}/fuzz/*.cmake" "${ROOT}/bench/*.cmake" "${ROOT}/src/*.cmake")
if(EXISTS "${ROOT}/CMakeLists.txt")
  list(APPEND _cmake_files "${ROOT}/CMakeLists.txt")
endif()
foreach(_file IN LISTS _cmake_files)
  file(RELATIVE_PATH _name "${ROOT}" "${_file}")
  if(_name MATCHES "(^|/)(node_modules|build[^/]*)/")
    continue()
  endif()
  file(READ "${_file}" _text)
  string(REGEX REPLACE "#[^\n]*" "" _text "${_text}")  # comments may name them
  string(REGEX MATCHALL "link_libraries[ \t]*\\([^)]*\\)" _calls "${_text}")
  foreach(_call IN LISTS _calls)
    string(REGEX MATCH "matrix3d_(lib|string)_internal" _internal "${_call}")
    if(_internal)
      list(APPEND _offences "${_name}: links ${_internal}")
      list(APPEND _offenders "${_name}")
    endif()
  endforeach()
endforeach()

set(_errors)
foreach(_offence IN LISTS _offences)
  string(REGEX REPLACE ":.*" "" _name "${_offence}")
  list(FIND _allowed "${_name}" _at)
  if(_at EQUAL -1)
    list(APPEND _errors "${_offence}")
  else()
    message(STATUS "allowed for now: ${_offence}")
  endif()
endforeach()
foreach(_name IN LISTS _allowed)
  list(FIND _offenders "${_name}" _at)
  if(_at EQUAL -1)
    list(APPEND _errors "${_name}: uses the public API alone now: take it off the allowed list")
  endif()
endforeach()
if(_errors)
  list(JOIN _errors "\n  " _list)
  message(FATAL_ERROR "callers that reach inside the library (use its public headers):\n  ${_list}")
endif()
message(STATUS "the callers use the public headers alone (${_count} private headers looked for)")
