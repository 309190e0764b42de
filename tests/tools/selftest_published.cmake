# The digests that examples/matrix3d_selftest.c compares with are the ones
# the README publishes: every {"name", "digest"} of the program appears in
# the README as a line "    name   digest ok".
# cmake -DSOURCE=examples/matrix3d_selftest.c -DREADME=README.md -P selftest_published.cmake
file(READ ${SOURCE} source)
file(READ ${README} readme)
string(REGEX MATCHALL "{\"matrix3D[A-Za-z]+\", \"[0-9a-f]+\"}" entries "${source}")
list(LENGTH entries count)
if(count LESS 20)
  message(FATAL_ERROR "${SOURCE}: found only ${count} published digests")
endif()
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "{\"([A-Za-z0-9]+)\", \"([0-9a-f]+)\"}" "\\1;\\2" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 digest)
  if(NOT readme MATCHES "\n    ${name} +${digest} ok\n")
    message(FATAL_ERROR "README.md does not publish ${name} ${digest} (as ${SOURCE} does)")
  endif()
endforeach()
message(STATUS "README.md publishes the ${count} digests of ${SOURCE}")
