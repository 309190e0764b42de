/*
 * Lends the tool's input and output to PlyMapper through two thin adapters that forward its reads,
 * point counts and writes, then turns the mapper's result into a reported failure or a bool.
 */
#include "ply_apply.h"

#include "line_input.h"
#include "number_range.h"
#include "ply_stream.h"
#include "tool.h"

namespace {

class InputSource : public PlySource {
 public:
  explicit InputSource(LineInput& in) : in_(in) {}
  size_t read(char* dst, size_t size) override { return in_.readBytes(dst, size); }
  std::string failure() const override { return in_.failed() ? in_.failure() : ""; }
  void mapped(size_t count) override { in_.countPoints(count); }

 private:
  LineInput& in_;
};

class OutputSink : public PlySink {
 public:
  bool write(const char* bytes, size_t length) override { return writeOut(bytes, length); }
};

}  // namespace

bool isPlyInput(LineInput& in) { return in.startsWith("ply\n") || in.startsWith("ply\r\n"); }

bool applyToPly(LineInput& in, Matrix3D m, bool f32Output, const double* origin) {
  if (f32Output) {
    fail(kExitFailure, "%s: a PLY file is written as PLY: --output f32 takes text points",
         in.name().c_str());
    return false;
  }
  InputSource source(in);
  OutputSink sink;
  RangeWarnings ranges(in.name());
  PlyMapper mapper(source, sink, m, origin, &ranges);
  const PlyResult result = mapper.run();
  // Runs before the result is looked at, so a refused file gets it as well.
  ranges.finish();
  if (result == PlyResult::kRefused) {
    fail(kExitFailure, "%s: %s", in.name().c_str(), mapper.message().c_str());
    return false;
  }
  // kWriteFailed gives false with no message from here, and the && then skips flushOut. A finished
  // run still counts as a success only if the flush succeeds.
  return result == PlyResult::kDone && flushOut();
}
