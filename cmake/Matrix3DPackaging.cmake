# CPack: `cpack -G DEB` in the build folder makes two Debian packages from the
# install components, for /usr:
#   libmatrix3d-dev  Development: static libraries, headers, CMake package,
#                    pkg-config files;
#   matrix3d         Runtime: the tool and its manual page;
#   python3-matrix3d Python (with MATRIX3D_BUILD_PYTHON): the package matrix3d
#                    in Debian's /usr/lib/python3/dist-packages.
# Each gets the copyright file and changelog Debian asks for (added by
# cmake/Matrix3DDebianDocs.cmake as the packages are put together).
set(MATRIX3D_PACKAGE_CONTACT "The Matrix3D developers <matrix3d@example.org>"
    CACHE STRING "Maintainer of the packages: name <address>")

set(CPACK_PACKAGE_NAME matrix3d)
# Empty: each package's synopsis is the first line of its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VENDOR "The Matrix3D developers")
set(CPACK_PACKAGE_CONTACT "${MATRIX3D_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(MATRIX3D_DPKG_DEB dpkg-deb)
if(MATRIX3D_DPKG_DEB)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_COMPONENTS_ALL Development)
if(TARGET matrix3d_tool)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
endif()
if(TARGET matrix3d_python)
  list(APPEND CPACK_COMPONENTS_ALL Python)
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "Matrix3D library and headers")
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "matrix3d tool")
set(CPACK_COMPONENT_PYTHON_DISPLAY_NAME "matrix3d Python package")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The tool's dependencies come from dpkg-shlibdeps; the static archives
# record none, and need the C library's development files (libm, pthread,
# libdl) to link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libc6-dev | libc-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmatrix3d-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME matrix3d)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-matrix3d)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
if(TARGET matrix3d_python)
  # The Python it was built for (python/CMakeLists.txt); the libraries it
  # needs come from dpkg-shlibdeps.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${MATRIX3D_PYTHON_DEPENDS}, python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
  # Byte-compiled at install and removed before removal, as Debian's own
  # Python packages are.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
      ${PROJECT_SOURCE_DIR}/cmake/debian/python3-matrix3d/postinst
      ${PROJECT_SOURCE_DIR}/cmake/debian/python3-matrix3d/prerm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
# The first line is the synopsis, the rest the extended description.
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "exact single-precision 3-D affine transforms (development files)
Matrix3D is a small C library of three-dimensional affine transforms
y = A.x + b as 4x4 single-precision matrices: identity, copy, translation,
composition, vector transform, rigid inverse, rotation import and a
four-line text file. Every product and sum is rounded in one fixed order,
so results are the same bits with every compiler and flag set.
.
This package holds the static libraries, the headers, the CMake package
and the pkg-config files.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "command-line tool for 3-D transform matrix files
matrix3d reads, inverts, composes and applies the matrix files of the
Matrix3D library (four lines: rotation rows, then translation), with
results that are the same bits on every machine (but for the sign and
payload of NaNs that arithmetic makes, which differ between instruction
sets).")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "exact single-precision 3-D affine transforms for numpy (Python 3)
The Python package matrix3d maps numpy arrays of float32 points, directions
and 4-vectors through 3-D affine transforms, and composes stacks of
transforms, with the arithmetic of the Matrix3D C library: the same result
bits as the C library and the matrix3d tool on every machine, without
copying the arrays. A Transform type builds rotations from axis and angle,
quaternions (w first) and Euler sequences in scipy's convention, reads and
writes matrix files, and pickles as its 64 bytes; matrix3d.dask maps dask
arrays chunk by chunk.")

# Debian documentation files, added to each package's staging folder.
set(MATRIX3D_DEBIAN_DOCS_DIR ${PROJECT_BINARY_DIR}/debian-docs)
if(IS_ABSOLUTE "${CMAKE_INSTALL_DOCDIR}")
  set(MATRIX3D_PACKAGE_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
else()
  set(MATRIX3D_PACKAGE_DOCDIR "${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}")
endif()
configure_file(cmake/debian/copyright.in ${MATRIX3D_DEBIAN_DOCS_DIR}/copyright @ONLY)
# The date of the build, or of SOURCE_DATE_EPOCH for a reproducible one.
string(TIMESTAMP MATRIX3D_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(cmake/debian/changelog.in ${MATRIX3D_DEBIAN_DOCS_DIR}/changelog @ONLY)
configure_file(cmake/Matrix3DDebianDocs.cmake.in ${PROJECT_BINARY_DIR}/Matrix3DDebianDocs.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/Matrix3DDebianDocs.cmake)

include(CPack)
