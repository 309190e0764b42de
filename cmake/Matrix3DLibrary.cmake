# matrix3d_library(<target>): what every library target of the project shares.
# Position-independent code unless the user chose otherwise, so that the
# static archives link into shared objects (a plugin, a Python extension).
function(matrix3d_library target)
  if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_link_libraries(${target} PRIVATE matrix3d_build_settings)
  # C interfaces: no exceptions, no RTTI, no C++ runtime needed by users
  # (MSVC and clang-cl: no RTTI; their exception tables cost no runtime).
  if(MSVC)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:/GR->)
  else()
    target_compile_options(${target} PRIVATE
      $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-fno-exceptions -fno-rtti>)
  endif()
endfunction()
