// Fuzzes the tool's PLY reader and writer (tools/matrix3d/ply_*.cpp) on
// bytes in memory. Every input is mapped twice, once read whole and once in
// small reads that end anywhere in a line or a record: the two give the same
// result, message and bytes. A refusal has a message and (the input being
// smaller than a block) leaves nothing written; a file mapped is a PLY file
// with the same elements, one comment line more, a binary body of the same
// size, and maps again.
#include <cstdint>
#include <cstring>
#include <string>

#include "Matrix3D.h"
#include "fuzz_support.h"
#include "ply_header.h"
#include "ply_stream.h"

namespace {

class BytesSource : public PlySource {
 public:
  BytesSource(const char* data, size_t size, size_t step) : data_(data), size_(size), step_(step) {}
  size_t read(char* dst, size_t size) override {
    size_t n = size_ - at_ < size ? size_ - at_ : size;
    if (step_ > 0 && n > step_) n = step_;
    std::memcpy(dst, data_ + at_, n);
    at_ += n;
    step_ = step_ > 0 ? step_ % 13 + 1 : 0;  // reads of 1 to 13 bytes, varying
    return n;
  }
  std::string failure() const override { return ""; }

 private:
  const char* data_;
  size_t size_, at_ = 0, step_;
};

class BytesSink : public PlySink {
 public:
  bool write(const char* bytes, size_t length) override {
    out.append(bytes, length);
    return true;
  }
  std::string out;
};

struct Mapped {
  PlyResult result;
  std::string message, out;
};

Mapped mapped(const std::string& input, size_t step) {
  // A sheared block with a large translation: normals through the inverse
  // transpose, double points far from zero.
  Matrix3D m = {{2, 0, 0.25f, 0}, {0.5f, 1.5f, 0, 0}, {0, 0, 3, 0}, {4.4e6f, -7, 12.5f, 1}};
  BytesSource source(input.data(), input.size(), step);
  BytesSink sink;
  PlyMapper mapper(source, sink, m, nullptr);
  Mapped r;
  r.result = mapper.run();
  r.message = mapper.message();
  r.out = sink.out;
  return r;
}

// The header of a file the mapper wrote, read again.
bool readHeader(const std::string& bytes, PlyHeader* header) {
  PlyHeaderReader reader;
  std::string error;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t lf = bytes.find('\n', at);
    const size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
    const PlyHeaderReader::Status s = reader.line(bytes.data() + at, end - at, &error);
    at = end;
    if (s == PlyHeaderReader::kBad) return false;
    if (s == PlyHeaderReader::kDone) {
      *header = reader.header();
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Mapped whole = mapped(input, 0);
  const Mapped pieces = mapped(input, 1);
  require(whole.result == pieces.result, "the same result in small reads");
  require(whole.message == pieces.message, "the same message in small reads");
  require(whole.out == pieces.out, "the same bytes in small reads");
  require(whole.result != PlyResult::kWriteFailed, "no write fails here");
  if (whole.result == PlyResult::kRefused) {
    require(!whole.message.empty(), "a refusal has a message");
    if (size < kPlyBlock) require(whole.out.empty(), "a refusal in the first block writes nothing");
    return 0;
  }
  require(whole.message.empty(), "a file mapped has no message");
  PlyHeader in, out;
  require(readHeader(input, &in), "the input's header reads");
  require(readHeader(whole.out, &out), "the output's header reads");
  require(out.lines == in.lines + 1, "one line more in the header");
  require(out.format == in.format && out.elements.size() == in.elements.size(), "same elements");
  for (size_t i = 0; i < in.elements.size(); i++)
    require(out.elements[i].name == in.elements[i].name &&
                out.elements[i].count == in.elements[i].count &&
                out.elements[i].properties.size() == in.elements[i].properties.size(),
            "the same element");
  if (in.format != PlyFormat::kAscii)
    require(whole.out.size() - out.text.size() == size - in.text.size(),
            "a binary body of the same size");
  const Mapped again = mapped(whole.out, 0);
  require(again.result == PlyResult::kDone, "the output maps again");
  return 0;
}
