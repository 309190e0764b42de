/* Not in MSVC (mingw-w64 has it): POSIX code needs a _WIN32 branch. */
#error "<dlfcn.h> is POSIX: MSVC has none"
