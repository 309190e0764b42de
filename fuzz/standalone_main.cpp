// Runs a fuzz target over the files named on the command line (or the files
// of the directories named), without libFuzzer: the kept inputs that once
// failed become ordinary regression tests.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int runFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return 0;
}

int main(int argc, char** argv) {
  int failures = 0, inputs = 0;
  for (int i = 1; i < argc; i++) {
    struct stat info;
    if (stat(argv[i], &info) == 0 && S_ISDIR(info.st_mode)) {
      DIR* dir = opendir(argv[i]);
      while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        failures += runFile(std::string(argv[i]) + "/" + entry->d_name);
        inputs++;
      }
      closedir(dir);
    } else {
      failures += runFile(argv[i]);
      inputs++;
    }
  }
  std::printf("%d inputs run, %d unreadable\n", inputs, failures);
  return failures == 0 ? 0 : 1;
}
