// matrix3d: matrix files from the command line.
#include <cstdio>
#include <cstring>

#include "tool.h"

namespace {

void printUsage(FILE* out) {
  std::fprintf(out,
               "usage: matrix3d COMMAND [ARGS]\n"
               "Reads and writes 3-D transform matrix files (see 'matrix3d format').\n\n"
               "Commands:\n");
  for (int i = 0; i < kCommandCount; i++) std::fprintf(out, "  %s\n", kCommands[i].synopsis);
  std::fprintf(out, "\n'matrix3d COMMAND --help' describes one command.\n");
}

bool isHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail(kExitUsage, "no command given (see 'matrix3d --help')");
  if (isHelp(argv[1]) || std::strcmp(argv[1], "help") == 0) {
    printUsage(stdout);
    return 0;
  }
  for (int i = 0; i < kCommandCount; i++) {
    const Command& command = kCommands[i];
    if (std::strcmp(argv[1], command.name) != 0) continue;
    if (argc > 2 && isHelp(argv[2])) {
      std::printf("usage: matrix3d %s\n%s", command.synopsis, command.help);
      return 0;
    }
    int status = command.run(argc - 2, argv + 2);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      status = fail(kExitFailure, "cannot write the output");
    }
    return status;
  }
  return fail(kExitUsage, "unknown command '%s' (see 'matrix3d --help')", printable(argv[1]));
}
