// A PLY file mapped through a transform as it streams: the header checked
// and kept (one comment line added), the vertex positions and normals
// mapped, every other byte passed as it came. No file or message here: the
// tool (ply_apply.cpp) and the fuzz target give the bytes and take them.
#ifndef MATRIX3D_TOOL_PLY_STREAM_H
#define MATRIX3D_TOOL_PLY_STREAM_H

#include <cstddef>
#include <memory>
#include <string>

// Threads where the toolchain has them: not emscripten without -pthread,
// nor a libstdc++ (mingw's win32 thread model) without gthreads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define MATRIX3D_PLY_THREADS 0
#elif defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define MATRIX3D_PLY_THREADS 0
#elif defined(_LIBCPP_HAS_NO_THREADS) || (defined(_LIBCPP_HAS_THREADS) && !_LIBCPP_HAS_THREADS)
#define MATRIX3D_PLY_THREADS 0
#else
#define MATRIX3D_PLY_THREADS 1
#endif

#include "Matrix3D.h"
#include "ply_header.h"

class RangeWarnings;

class PlySource {
 public:
  virtual ~PlySource() = default;
  // Up to `size` bytes into dst; 0 at the end or on a failure.
  virtual size_t read(char* dst, size_t size) = 0;
  // After read gave 0: why it failed, or empty at the end.
  virtual std::string failure() const = 0;
  // Vertices mapped since the last call (for a progress line).
  virtual void mapped(size_t) {}
};

class PlySink {
 public:
  virtual ~PlySink() = default;
  // False after the sink reported a failure: the mapper stops.
  virtual bool write(const char* bytes, size_t length) = 0;
};

// The memory the mapper holds, whatever the input's size: its buffer of
// three blocks (a record may take one) and one block of output.
const size_t kPlyBlock = size_t{1} << 20;
const size_t kPlyRecordMax = kPlyBlock;  // bytes of a record (a line, in ascii)

// An array left uninitialized: its pages are not touched until used.
template <typename T>
class PlyScratch {
 public:
  void resize(size_t n) {
    data_.reset(new T[n]);
    size_ = n;
  }
  T* data() { return data_.get(); }
  T& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
};

enum class PlyResult { kDone, kRefused, kWriteFailed };

class PlyHelper;

class PlyMapper {
 public:
  // The origin of double x y z if given (else null: that of the file's
  // first vertex, matrix3DPointsOrigin of it alone). Ascii numbers that a
  // float x y z or normal cannot hold go to `ranges`, if given.
  PlyMapper(PlySource& in, PlySink& out, Matrix3D m, const double* origin,
            RangeWarnings* ranges = nullptr);
  ~PlyMapper();
  friend class PlyHelper;
  PlyMapper(const PlyMapper&) = delete;
  PlyMapper& operator=(const PlyMapper&) = delete;

  // Output goes out in whole records, the header with the first block of
  // the body (or at the end, for less): a refusal in the header or the
  // first block leaves nothing written, a later one what went before.
  PlyResult run();
  // After kRefused: what is wrong and where (header line, body line or byte).
  const std::string& message() const { return message_; }

 private:
  bool readHeader();
  bool binaryBody();
  bool asciiBody();
  bool trailing();
  bool refill(bool* more);
  bool emit(const char* bytes, size_t length);
  bool flush();
  bool refuse(const std::string& what);
  bool needMore(const PlyElement& e, uint64_t record, const char* what);
  bool originPending() const;
  bool originWithinReach(uint64_t taken);
  bool startVertices(const PlyElement& e);
  size_t binaryRecord(const PlyElement& e, uint64_t record, const char* p, size_t avail,
                      size_t offsets[6]);
  bool binaryVertices(const PlyElement& e, uint64_t* left, uint64_t* record);
  bool asciiRecord(const PlyElement& e, uint64_t record, char* line, size_t length,
                   size_t spans[6][2]);
  bool asciiVertices(const PlyElement& e, uint64_t* left, uint64_t* record);
  bool mapBatch(size_t count, uint64_t firstRecord);
  bool faultAfter(size_t count, uint64_t firstRecord);
  bool sharedVertices(const PlyElement& e, uint64_t* left, uint64_t* record, const size_t* off);
  void sharedChunks(int thread);
  std::string where(uint64_t byteOrLine) const;
  std::string comment() const;

  PlySource& in_;
  PlySink& out_;
  Matrix3D m_;
  bool haveOrigin_;
  double origin_[3];
  RangeWarnings* ranges_;
  PlyHeader header_;
  bool swap_ = false;        // the file's byte order is not this machine's
  PlyScratch<char> buffer_;  // [0, held_) read, [0, pos_) taken, [0, sent_) written
  size_t held_ = 0, pos_ = 0, sent_ = 0;
  unsigned long long base_ = 0;       // the input offset of buffer_[0]
  unsigned long long bodyStart_ = 0;  // the input offset of the body
  long line_ = 0;                     // ascii: body lines before buffer_[pos_], header included
  bool ended_ = false;
  std::string output_;  // ascii: lines made, not yet written
  bool headerSent_ = false;
  bool writeFailed_ = false;
  std::string message_;
  // A batch of vertices: where each record's mapped numbers are, and them.
  PlyScratch<size_t> starts_, lineEnds_;
  std::vector<size_t>
      offsets_;  // x y z nx ny nz: 6 offsets a binary record, 12 span ends an ascii one
  PlyScratch<double> points_;
  PlyScratch<float> floats_, normals_;
  PlyScratch<double> normalDoubles_;
  // Float x y z of many vertices: two threads read and map alternate blocks.
  std::unique_ptr<PlyHelper> helper_;
};

#endif
