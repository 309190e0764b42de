# Install rules in two components:
#   Development: the libraries, their headers in include/matrix3d/, the CMake
#                package and the pkg-config files;
#   Runtime:     the matrix3d tool and its manual page (and a shared
#                libMatrix3D when BUILD_SHARED_LIBS is on);
# both with the documents (README.md, docs/, LICENSE) in CMAKE_INSTALL_DOCDIR.
# Consumers link Matrix3D::Matrix3D, with Matrix3D::Modules for the
# float-vector and string modules installed with it (or their own modules).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MATRIX3D_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/matrix3d)
set(MATRIX3D_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Matrix3D)

install(TARGETS matrix3d_lib matrix3d_modules matrix3d_floatvector matrix3d_string matrix3d_array
                matrix3d_build_settings
        EXPORT Matrix3DTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
        INCLUDES DESTINATION ${MATRIX3D_INSTALL_INCLUDEDIR})
install(FILES
          src/Objects/General/Matrix3D/inc/Matrix3D.h
          src/Objects/General/Matrix3D/inc/Matrix3DRotation.h
          src/Objects/General/Matrix3D/inc/Matrix3DArrays.h
          src/Objects/General/Matrix3D/inc/Matrix3DDescribe.h
          src/Objects/General/Matrix3D/inc/Matrix3DDraw.h
          src/Objects/General/Matrix3D/inc/Matrix3DExport.h
          ${PROJECT_BINARY_DIR}/src/Objects/General/Matrix3D/inc/Matrix3DVersion.h
          src/Objects/General/FloatVector/inc/FloatVector.h
          src/Objects/General/Array/inc/Array.h
          src/Objects/General/String/inc/StringModule.h
        DESTINATION ${MATRIX3D_INSTALL_INCLUDEDIR} COMPONENT Development)

install(EXPORT Matrix3DTargets NAMESPACE Matrix3D:: DESTINATION ${MATRIX3D_INSTALL_CMAKEDIR}
        COMPONENT Development)
configure_package_config_file(cmake/Matrix3DConfig.cmake.in
  ${PROJECT_BINARY_DIR}/Matrix3DConfig.cmake INSTALL_DESTINATION ${MATRIX3D_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Matrix3DConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Matrix3DConfig.cmake
              ${PROJECT_BINARY_DIR}/Matrix3DConfigVersion.cmake
        DESTINATION ${MATRIX3D_INSTALL_CMAKEDIR} COMPONENT Development)

# pkg-config files, written when installing: they hold plain absolute paths
# of the prefix being installed to (cmake --install --prefix, CPack), which
# pkgconf can recognise as system folders and leave out.
# libMatrix3D needs libm. A shared library records that itself, so only a
# static link (--static) needs it listed; an archive records nothing.
get_target_property(_matrix3d_type matrix3d_lib TYPE)
if(_matrix3d_type STREQUAL "STATIC_LIBRARY")
  set(MATRIX3D_PC_LIBS "-lMatrix3D -lm")
  set(MATRIX3D_PC_LIBS_PRIVATE "# libMatrix3D.a: Libs holds all that a static link needs.")
else()
  set(MATRIX3D_PC_LIBS "-lMatrix3D")
  set(MATRIX3D_PC_LIBS_PRIVATE "Libs.private: -lm")
endif()
# The float-vector module calls dlopen (libdl before glibc 2.34).
set(MATRIX3D_PC_DL "")
foreach(_dl IN LISTS CMAKE_DL_LIBS)
  string(APPEND MATRIX3D_PC_DL " -l${_dl}")
endforeach()
configure_file(cmake/Matrix3DWritePkgConfig.cmake.in
  ${PROJECT_BINARY_DIR}/Matrix3DWritePkgConfig.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/Matrix3DWritePkgConfig.cmake COMPONENT Development)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/matrix3d.pc
              ${PROJECT_BINARY_DIR}/pkgconfig/matrix3d-modules.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# The documents, in the source tree's folders so that their links hold, go
# with the library and with the tool: each Debian package carries them in
# its own /usr/share/doc folder (cmake/Matrix3DDebianDocs.cmake.in).
foreach(_component IN ITEMS Development Runtime)
  install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT ${_component})
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT ${_component}
          FILES_MATCHING PATTERN "*.md")
  foreach(_guide IN ITEMS python js bench)
    install(FILES ${_guide}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/${_guide}
            COMPONENT ${_component})
  endforeach()
endforeach()

if(TARGET matrix3d_tool)
  install(TARGETS matrix3d_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  # The manual page, with the project's version filled in, goes in compressed
  # (gzip -n: no time stamp) where gzip is found.
  set(_man_source ${PROJECT_BINARY_DIR}/man/matrix3d.1)
  configure_file(tools/matrix3d/matrix3d.1 ${_man_source} @ONLY)
  find_program(MATRIX3D_GZIP gzip)
  if(MATRIX3D_GZIP)
    set(_man_page ${PROJECT_BINARY_DIR}/man/matrix3d.1.gz)
    add_custom_command(OUTPUT ${_man_page}
      COMMAND ${MATRIX3D_GZIP} -9nkf ${_man_source}
      DEPENDS ${_man_source} VERBATIM)
    add_custom_target(matrix3d_man_page ALL DEPENDS ${_man_page})
  else()
    set(_man_page ${_man_source})
  endif()
  install(FILES ${_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
endif()
