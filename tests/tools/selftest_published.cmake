# The digests that examples/matrix3d_selftest.c compares with are the ones
# the documents publish: every {"name", "digest"} of the program appears in
# DOCUMENT (docs/exactness.md, its section Self-test) as a line
# "    name   digest ok".
# cmake -DSOURCE=examples/matrix3d_selftest.c -DDOCUMENT=docs/exactness.md -P selftest_published.cmake
file(READ ${SOURCE} source)
file(READ ${DOCUMENT} document)
string(REGEX MATCHALL "{\"matrix3D[A-Za-z]+\", \"[0-9a-f]+\"}" entries "${source}")
list(LENGTH entries count)
if(count LESS 20)
  message(FATAL_ERROR "${SOURCE}: found only ${count} published digests")
endif()
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "{\"([A-Za-z0-9]+)\", \"([0-9a-f]+)\"}" "\\1;\\2" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 digest)
  if(NOT document MATCHES "\n    ${name} +${digest} ok\n")
    message(FATAL_ERROR "${DOCUMENT} does not publish ${name} ${digest} (as ${SOURCE} does)")
  endif()
endforeach()
message(STATUS "${DOCUMENT} publishes the ${count} digests of ${SOURCE}")
