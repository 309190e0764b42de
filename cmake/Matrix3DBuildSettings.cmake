# matrix3d_build_settings: what every target built here from the project's
# own sources uses (libraries, tool, tests, fuzz targets), linked PRIVATE:
#   - C++17 at least (a parent project's newer standard stays);
#   - -Wall -Wextra with GCC and Clang;
#   - libm (fegetround / fesetround live there on some systems);
#   - the exact-math options of Matrix3DExactMath.cmake. Target options come
#     after CMAKE_<LANG>_FLAGS on the command line, so they undo a user's
#     -ffast-math. A program linked with -ffast-math also starts with
#     flush-to-zero on (crtfastmath.o); -fno-fast-math on the link line keeps
#     our own programs in the default mode.
# A static library's link interface names what it links PRIVATE, so the
# target is exported; there it holds libm alone, everything else being for
# this build only.
include(${CMAKE_CURRENT_LIST_DIR}/Matrix3DExactMath.cmake)

# Warnings, for C and C++ (also used alone by the one test program that
# keeps the compiler's default float options).
# clang-cl: /W4, which is clang's -Wall -Wextra there (its -Wall is -Weverything).
if(MSVC AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(MATRIX3D_WARNING_OPTIONS $<$<COMPILE_LANGUAGE:C,CXX>:/W4>)
else()
  set(MATRIX3D_WARNING_OPTIONS
      $<$<COMPILE_LANG_AND_ID:C,GNU,Clang,AppleClang>:-Wall$<SEMICOLON>-Wextra>
      $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-Wall$<SEMICOLON>-Wextra>)
endif()

add_library(matrix3d_build_settings INTERFACE)
set_target_properties(matrix3d_build_settings PROPERTIES EXPORT_NAME BuildSettings)
target_compile_features(matrix3d_build_settings INTERFACE $<BUILD_INTERFACE:cxx_std_17>)
target_compile_options(matrix3d_build_settings INTERFACE
  $<BUILD_INTERFACE:${MATRIX3D_WARNING_OPTIONS};${MATRIX3D_EXACT_MATH_OPTIONS}>)
# Only programs that link the target themselves: through a static library's
# link interface it would reach a parent project's programs and the examples.
if("-fno-fast-math" IN_LIST MATRIX3D_EXACT_MATH_OPTIONS)
  set(_matrix3d_own_program
      "$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<IN_LIST:matrix3d_build_settings,$<TARGET_PROPERTY:LINK_LIBRARIES>>>")
  target_link_options(matrix3d_build_settings INTERFACE
    $<BUILD_INTERFACE:$<${_matrix3d_own_program}:-fno-fast-math>>)
endif()
find_library(MATRIX3D_LIBM m)
if(MATRIX3D_LIBM)
  target_link_libraries(matrix3d_build_settings INTERFACE m)
endif()
