# The check of public_headers_only.cmake fails where it should, naming the
# file: run on a small tree of callers that reach inside, and ones that
# only seem to.
#   cmake -DCHECK=public_headers_only.cmake -DWORK=<empty folder> -P public_headers_only_fails.cmake
set(_tree "${WORK}/tree")
file(REMOVE_RECURSE "${_tree}")
set(_library "${_tree}/src/Objects/General/Matrix3D")
foreach(_n RANGE 9)
  file(WRITE "${_library}/src/private${_n}.h" "")
endforeach()
file(WRITE "${_library}/src/matrix3DFileLines.h" "")
file(WRITE "${_library}/inc/Matrix3D.h" "")
file(WRITE "${_tree}/tools/matrix3d/bad.cpp" "#include \"Matrix3D.h\"\n  #  include <matrix3DFileLines.h>\n")
file(WRITE "${_tree}/js/src/path.c" "#include \"../../src/Objects/General/Matrix3D/inc/Matrix3D.h\"\n")
# A header of a caller's own that shares a private header's name.
file(WRITE "${_tree}/examples/private1.h" "")
file(WRITE "${_tree}/examples/own.c" "#include \"private1.h\"\n#include \"Matrix3D.h\"\n")
file(WRITE "${_tree}/examples/CMakeLists.txt" "# not matrix3d_lib_internal\nadd_executable(x own.c)\n")
file(WRITE "${_tree}/fuzz/CMakeLists.txt"
     "target_link_libraries(f PRIVATE Matrix3D::Modules\n  matrix3d_string_internal)\n")
file(WRITE "${_tree}/tools/matrix3d/CMakeLists.txt"
     "target_link_libraries(matrix3d_tool PRIVATE $<$<BOOL:1>:m> matrix3d_lib_internal)\n")
file(WRITE "${_tree}/tests/CMakeLists.txt" "target_link_libraries(t PRIVATE matrix3d_lib_internal)\n")
file(WRITE "${_tree}/tests/t.cpp" "#include \"matrix3DFileLines.h\"\n")

function(run_check expected_status)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${_tree} ${ARGN} -P "${CHECK}"
                  RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_said "${_out}${_err}" PARENT_SCOPE)
  if(expected_status EQUAL 0 AND NOT _status EQUAL 0)
    message(FATAL_ERROR "the check failed where it should not:\n${_out}${_err}")
  elseif(NOT expected_status EQUAL 0 AND _status EQUAL 0)
    message(FATAL_ERROR "the check passed where it should fail:\n${_out}${_err}")
  endif()
endfunction()

run_check(1)
foreach(_named "tools/matrix3d/bad.cpp: includes matrix3DFileLines.h"
               "js/src/path.c: includes ../../src/Objects/General/Matrix3D/inc/Matrix3D.h"
               "fuzz/CMakeLists.txt: links matrix3d_string_internal"
               "tools/matrix3d/CMakeLists.txt: links matrix3d_lib_internal")
  string(FIND "${_said}" "${_named}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "the check does not say \"${_named}\":\n${_said}")
  endif()
endforeach()
if(_said MATCHES "examples/own|examples/CMakeLists|tests/t\\.cpp|tests/CMakeLists")
  message(FATAL_ERROR "the check names a caller that does not reach inside, or a test:\n${_said}")
endif()

# Allowed, they pass; an allowance no longer needed fails, named.
run_check(0 "-DALLOWED=tools/matrix3d/bad.cpp\\;tools/matrix3d/CMakeLists.txt\\;js/src/path.c\\;fuzz/CMakeLists.txt")
run_check(1 "-DALLOWED=tools/matrix3d/bad.cpp\\;tools/matrix3d/CMakeLists.txt\\;js/src/path.c\\;fuzz/CMakeLists.txt\\;examples/own.c")
string(FIND "${_said}" "examples/own.c: uses the public API alone now" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "the check does not name the allowance no longer needed:\n${_said}")
endif()
message(STATUS "the check fails where callers reach inside, naming them")
