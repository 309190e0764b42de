# cmake -DCOMPILER=... -DOPTIONS=... -DINCLUDES=... -DSOURCE=... -DOBJECT=...
#       [-DUNSAFE_EXTRA=...] -P exact_guard.cmake
# The library's guard against unsafe float options: SOURCE compiles with
# COMPILER and OPTIONS, and stops, naming the reason, with each unsafe
# option set added after them (as a user's flags placed last would be).
# Lists are separated by "|" (CTest's command line would split ";"); each
# entry of UNSAFE_EXTRA is one option set, its options separated by spaces.
foreach(_var COMPILER OPTIONS INCLUDES UNSAFE_EXTRA)
  string(REPLACE "|" ";" _${_var} "${${_var}}")
endforeach()
set(_compile ${_COMPILER} ${_OPTIONS})
foreach(_dir IN LISTS _INCLUDES)
  list(APPEND _compile "-I${_dir}")
endforeach()
list(APPEND _compile -c "${SOURCE}" -o "${OBJECT}")

execute_process(COMMAND ${_compile} RESULT_VARIABLE _status OUTPUT_VARIABLE _output
                ERROR_VARIABLE _output)
if(NOT _status EQUAL 0)
  string(REPLACE ";" " " _shown "${_compile}")
  message(FATAL_ERROR "${_shown}\nfails without unsafe options:\n${_output}")
endif()

set(_unsafe -ffast-math -ffinite-math-only -fno-signed-zeros -freciprocal-math
            "-fassociative-math -fno-signed-zeros -fno-trapping-math" ${_UNSAFE_EXTRA})
foreach(_set IN LISTS _unsafe)
  separate_arguments(_flags UNIX_COMMAND "${_set}")
  execute_process(COMMAND ${_compile} ${_flags} RESULT_VARIABLE _status
                  OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  if(_status EQUAL 0 OR NOT _output MATCHES "Matrix3D must not be compiled")
    message(SEND_ERROR "${_set}: not stopped by the guard (status ${_status})\n${_output}")
  else()
    message(STATUS "${_set}: stopped")
  endif()
endforeach()
file(REMOVE "${OBJECT}")
