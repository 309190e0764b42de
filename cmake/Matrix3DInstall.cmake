# Install rules: the libraries, their headers, a CMake package and a
# pkg-config file. Consumers link Matrix3D::Matrix3D; the float-vector and
# string modules it calls are their own targets (Matrix3D::FloatVector,
# Matrix3D::String, Matrix3D::Array) so that a program can bring others.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS Matrix3D FloatVector String Array
        EXPORT Matrix3DTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES
          src/Objects/General/Matrix3D/inc/Matrix3D.h
          src/Objects/General/FloatVector/inc/FloatVector.h
          src/Objects/General/Array/inc/Array.h
          src/Objects/General/String/inc/StringModule.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Matrix3D)
install(EXPORT Matrix3DTargets NAMESPACE Matrix3D:: DESTINATION ${_cmake_dir})
configure_package_config_file(cmake/Matrix3DConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/Matrix3DConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/Matrix3DConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Matrix3DConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/Matrix3DConfigVersion.cmake
        DESTINATION ${_cmake_dir})

# Relocatable: the prefix is found from where the .pc file lies.
file(RELATIVE_PATH MATRIX3D_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(cmake/matrix3d.pc.in ${CMAKE_CURRENT_BINARY_DIR}/matrix3d.pc @ONLY)
configure_file(cmake/matrix3d-modules.pc.in ${CMAKE_CURRENT_BINARY_DIR}/matrix3d-modules.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/matrix3d.pc ${CMAKE_CURRENT_BINARY_DIR}/matrix3d-modules.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
