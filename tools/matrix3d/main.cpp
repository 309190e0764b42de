// matrix3d: matrix files from the command line.
#include <cstdio>
#include <cstring>
#include <new>

#include "tool.h"

namespace {

void printUsage() {
  std::printf(
      "usage: matrix3d COMMAND [ARGS]\n"
      "       matrix3d --version\n"
      "Reads and writes 3-D transform matrix files (see 'matrix3d format').\n\n"
      "Commands:\n");
  for (int i = 0; i < kCommandCount; i++) std::printf("  %s\n", kCommands[i].synopsis);
  std::printf(
      "\nA FILE or POINTS given as '-' is standard input; '--' ends the options, so\n"
      "that the names after it may start with '-'. Results go to standard output,\n"
      "after whatever it holds already. Numbers are written without loss: as\n"
      "\"%%15.6f \" where six decimals read back as the same float, with the fewest\n"
      "more decimals that do elsewhere; '--fixed' after any command writes six\n"
      "decimals always (matrix3DFileWrite's bytes; export stays lossless).\n"
      "A 4x4 matrix row by row where a matrix file is read is refused (see\n"
      "'matrix3d import'); '--as-written' after any command reads its first\n"
      "three numbers a line, with a warning.\n"
      "'matrix3d COMMAND --help' describes one command.\n");
}

bool isHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// The status of a run whose output has been written: 1 if it could not be.
int finished(int status) { return flushOut() ? status : kExitFailure; }

}  // namespace

// Takes the options every command accepts out of its arguments (up to a
// "--"): --fixed, the library's six decimals for every number written;
// --as-written, a 4x4 matrix read as a matrix file.
static int withoutCommonOptions(int argc, char** argv) {
  int kept = 0;
  bool ended = false;
  for (int i = 0; i < argc; i++) {
    ended = ended || std::strcmp(argv[i], "--") == 0;
    if (!ended && std::strcmp(argv[i], "--fixed") == 0)
      useFixedOutput();
    else if (!ended && std::strcmp(argv[i], "--as-written") == 0)
      readMatricesAsWritten();
    else
      argv[kept++] = argv[i];
  }
  return kept;
}

static int runCommandLine(int argc, char** argv) {
  if (argc < 2) return fail(kExitUsage, "no command given (see 'matrix3d --help')");
  if (isHelp(argv[1]) || std::strcmp(argv[1], "help") == 0) {
    printUsage();
    return finished(0);
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("matrix3d %s\n", MATRIX3D_VERSION_STRING);
    return finished(0);
  }
  for (int i = 0; i < kCommandCount; i++) {
    const Command& command = kCommands[i];
    if (std::strcmp(argv[1], command.name) != 0) continue;
    if (argc > 2 && isHelp(argv[2])) {
      std::printf("usage: matrix3d %s\n%s", command.synopsis, command.help);
      return finished(0);
    }
    return finished(command.run(withoutCommonOptions(argc - 2, argv + 2), argv + 2));
  }
  return fail(kExitUsage, "unknown command '%s' (see 'matrix3d --help')",
              printable(argv[1]).c_str());
}

int main(int argc, char** argv) {
  // Memory that cannot be had: one line and status 1, from operator new
  // itself (a handler, not an exception). Nothing is written before a
  // result is whole, but for the images of apply, which go out line by line.
  std::set_new_handler(outOfMemory);
  useBinaryStreams();
  return runCommandLine(argc, argv);
}
