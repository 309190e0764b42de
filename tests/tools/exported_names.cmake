# The names a shared libMatrix3D exports are the functions that the public
# headers declare with MATRIX3D_API, no more and no fewer.
#   cmake -DLIBRARY=libMatrix3D.so -DNM=nm -DHEADERS=<inc folder> -P exported_names.cmake
# Run by tests/consumers/run on the shared library it builds and installs
# (the test programs link the static one: many reach inside).
file(GLOB _headers "${HEADERS}/*.h")
set(_declared)
foreach(_header IN LISTS _headers)
  file(READ "${_header}" _text)
  string(REGEX MATCHALL "extern MATRIX3D_API [^;(]*[ *]matrix3D[A-Za-z0-9_]+\\(" _declarations "${_text}")
  foreach(_declaration IN LISTS _declarations)
    string(REGEX MATCH "matrix3D[A-Za-z0-9_]+\\($" _name "${_declaration}")
    string(REPLACE "(" "" _name "${_name}")
    list(APPEND _declared ${_name})
  endforeach()
endforeach()
list(SORT _declared)
list(LENGTH _declared _count)
if(_count LESS 50)
  message(FATAL_ERROR "only ${_count} public declarations found in ${HEADERS}: is the export macro gone?")
endif()

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE _symbols
                RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${NM} -D ${LIBRARY} failed")
endif()
string(REGEX MATCHALL "[^\n]+" _lines "${_symbols}")
set(_exported)
foreach(_line IN LISTS _lines)
  # "address type name": the names of code and data, not the linker's own.
  if(_line MATCHES "^[0-9a-fA-F]* *[TDRBVWi] ([^ @]+)")
    list(APPEND _exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(FILTER _exported EXCLUDE REGEX "^(_init|_fini|_edata|_end|__bss_start)$")
list(SORT _exported)

set(_extra ${_exported})
list(REMOVE_ITEM _extra ${_declared})
set(_missing ${_declared})
list(REMOVE_ITEM _missing ${_exported})
if(_extra OR _missing)
  message(FATAL_ERROR "${LIBRARY}:\n  exported but not public: ${_extra}\n  public but not exported: ${_missing}")
endif()
message(STATUS "${LIBRARY} exports the ${_count} public functions and nothing else")
