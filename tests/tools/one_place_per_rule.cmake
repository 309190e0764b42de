# The library states each rule's message once: no caller (the tool, the
# Python and JavaScript bindings, the examples) holds a copy of the text of
# a library message, which would drift from the library's when it changes.
# The messages are the string literals of the library's sources that name
# the function they come from ("...: in matrix3DFoo", "... in %s"); their
# pieces between printf conversions, 20 characters or longer, are looked
# for in the callers' sources.
#   cmake -DROOT=<source tree> -P one_place_per_rule.cmake
file(GLOB_RECURSE _library "${ROOT}/src/Objects/General/Matrix3D/src/*.cpp"
     "${ROOT}/src/Objects/General/Matrix3D/src/*.h")
set(_pieces)
foreach(_file IN LISTS _library)
  file(READ "${_file}" _text)
  string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" _literals "${_text}")
  foreach(_literal IN LISTS _literals)
    if(NOT _literal MATCHES "in (matrix3D|%s)|is not |is zero|is wrong|overflow")
      continue()
    endif()
    string(REGEX REPLACE "^\"|\"$" "" _literal "${_literal}")
    string(REGEX REPLACE "\\\\[n\"]" "" _literal "${_literal}")
    string(REGEX REPLACE "%[-0-9.]*[a-z]+" ";" _split "${_literal}")
    foreach(_piece IN LISTS _split)
      string(STRIP "${_piece}" _piece)
      string(LENGTH "${_piece}" _length)
      if(_length GREATER_EQUAL 20)
        list(APPEND _pieces "${_piece}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _pieces)
list(LENGTH _pieces _count)
if(_count LESS 10)
  message(FATAL_ERROR "only ${_count} message pieces found in the library: has it moved?")
endif()

file(GLOB_RECURSE _callers "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/python/src/*.cpp"
     "${ROOT}/python/src/*.h" "${ROOT}/python/matrix3d/*.py" "${ROOT}/js/src/*.js"
     "${ROOT}/js/src/*.c" "${ROOT}/examples/*.c")
set(_copies)
foreach(_file IN LISTS _callers)
  file(READ "${_file}" _text)
  foreach(_piece IN LISTS _pieces)
    string(FIND "${_text}" "${_piece}" _at)
    if(NOT _at EQUAL -1)
      file(RELATIVE_PATH _name "${ROOT}" "${_file}")
      list(APPEND _copies "${_name}: \"${_piece}\"")
    endif()
  endforeach()
endforeach()
if(_copies)
  list(JOIN _copies "\n  " _list)
  message(FATAL_ERROR "library messages copied into callers (call the checked form instead):\n  ${_list}")
endif()
message(STATUS "${_count} pieces of library messages, none copied into a caller")
