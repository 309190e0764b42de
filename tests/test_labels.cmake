# Included by CTest after the GoogleTest programs' tests are discovered (at
# test time, so their labels cannot be set when CMake configures): gives
# each test the label gtest and those its name calls for (tests/CMakeLists.txt
# says what each label means and who selects by it).
set(_matrix3d_labels
    death "DeathTest"
    fp_mode "FloatingPointMode"
    nan_operand "ProductAndSumRoundEachLaneInOperandOrder|Keeps?TheGroupFirst|CombinationsSumInTheirOrder|^SumOrder\\.")
get_cmake_property(_matrix3d_lists VARIABLES)
list(FILTER _matrix3d_lists INCLUDE REGEX "_TESTS$")
foreach(_matrix3d_list IN LISTS _matrix3d_lists)
  foreach(_matrix3d_test IN LISTS ${_matrix3d_list})
    set(_matrix3d_test_labels gtest)
    set(_matrix3d_pairs ${_matrix3d_labels})
    while(_matrix3d_pairs)
      list(POP_FRONT _matrix3d_pairs _matrix3d_label _matrix3d_regex)
      if(_matrix3d_test MATCHES "${_matrix3d_regex}")
        list(APPEND _matrix3d_test_labels ${_matrix3d_label})
      endif()
    endwhile()
    set_tests_properties("${_matrix3d_test}" PROPERTIES LABELS "${_matrix3d_test_labels}")
  endforeach()
endforeach()
