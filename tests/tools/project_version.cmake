# The version lives in CMakeLists.txt's project() alone: the npm package
# and its lock file must say the same, pyproject.toml must not say one
# (setup.py reads project()), and every "Matrix3D x.y.z" or "matrix3d-x.y.z"
# in the documents must be it.
# cmake -DVERSION=<project version> -DSOURCE_DIR=<source tree> -P project_version.cmake
set(failures "")
macro(differs what value)
  string(APPEND failures "${what} says ${value}, CMakeLists.txt's project() ${VERSION}\n")
endmacro()

foreach(file package.json package-lock.json)
  file(READ ${SOURCE_DIR}/js/${file} json)
  string(JSON value ERROR_VARIABLE error GET "${json}" version)
  if(error)
    string(APPEND failures "js/${file}: no version (${error})\n")
  elseif(NOT value STREQUAL VERSION)
    differs("js/${file}" "${value}")
  endif()
  if(file STREQUAL "package-lock.json")
    # The root package's own entry (lockfileVersion 2 and 3).
    string(JSON value ERROR_VARIABLE error GET "${json}" packages "" version)
    if(error)
      string(APPEND failures "js/${file}: no packages[\"\"].version (${error})\n")
    elseif(NOT value STREQUAL VERSION)
      differs("js/${file} (packages[\"\"])" "${value}")
    endif()
  endif()
endforeach()

file(STRINGS ${SOURCE_DIR}/pyproject.toml lines REGEX "^[ \t]*version[ \t]*=")
if(lines)
  string(APPEND failures "pyproject.toml states a version (${lines}); setup.py takes "
                         "CMakeLists.txt's project() ${VERSION}\n")
endif()

file(GLOB documents RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.md ${SOURCE_DIR}/docs/*.md
     ${SOURCE_DIR}/js/*.md ${SOURCE_DIR}/python/*.md ${SOURCE_DIR}/bench/*.md
     ${SOURCE_DIR}/tools/*/*.md)
foreach(document IN LISTS documents)
  file(STRINGS ${SOURCE_DIR}/${document} lines REGEX "[Mm]atrix3[Dd][ -][0-9]+\\.[0-9]+\\.[0-9]+")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[Mm]atrix3[Dd][ -][0-9]+\\.[0-9]+\\.[0-9]+" found "${line}")
    foreach(name IN LISTS found)
      string(REGEX REPLACE "^[Mm]atrix3[Dd][ -]" "" value "${name}")
      if(NOT value STREQUAL VERSION)
        differs("${document} (\"${name}\")" "${value}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "js/package.json, js/package-lock.json and the documents: version ${VERSION}")
