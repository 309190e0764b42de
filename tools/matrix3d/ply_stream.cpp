// The body of a PLY file, streamed through a buffer of a few blocks: records
// are taken whole (a record that is not yet whole waits for the next read),
// the vertex records a batch at a time, their x y z and nx ny nz gathered,
// mapped by the library's array calls and put back where they were. Binary
// records are changed in place and written from the buffer; ascii lines are
// copied to the output with the mapped numbers' text in place of the old.
#include "ply_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "StringModule.h"
#include "number_range.h"
#include "tool.h"

#if MATRIX3D_PLY_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

const size_t kCapacity = 3 * kPlyBlock;
const size_t kBatch = 8192;            // vertices mapped in one call
const size_t kRead = size_t{1} << 19;  // bytes a read asks for

bool bigEndianHost() {
  const uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 0;
}

void reverseBytes(unsigned char* p, size_t n) {
  for (size_t i = 0; i < n / 2; i++) std::swap(p[i], p[n - 1 - i]);
}

// A number of type `type` at p, in the file's byte order.
double loadNumber(const char* p, PlyType type, bool swap) {
  unsigned char b[8];
  const size_t n = plyTypeSize(type);
  std::memcpy(b, p, n);
  if (swap) reverseBytes(b, n);
  switch (type) {
    case PlyType::kInt8: {
      int8_t v;
      std::memcpy(&v, b, 1);
      return v;
    }
    case PlyType::kUint8:
      return b[0];
    case PlyType::kInt16: {
      int16_t v;
      std::memcpy(&v, b, 2);
      return v;
    }
    case PlyType::kUint16: {
      uint16_t v;
      std::memcpy(&v, b, 2);
      return v;
    }
    case PlyType::kInt32: {
      int32_t v;
      std::memcpy(&v, b, 4);
      return v;
    }
    case PlyType::kUint32: {
      uint32_t v;
      std::memcpy(&v, b, 4);
      return v;
    }
    case PlyType::kFloat: {
      float v;
      std::memcpy(&v, b, 4);
      return v;
    }
    case PlyType::kDouble: {
      double v;
      std::memcpy(&v, b, 8);
      return v;
    }
  }
  return 0;
}

template <typename T>
T loadAs(const char* p, bool swap) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, p, sizeof b);
  if (swap) reverseBytes(b, sizeof b);
  T v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

template <typename T>
void storeAs(char* p, T v, bool swap) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &v, sizeof b);
  if (swap) reverseBytes(b, sizeof b);
  std::memcpy(p, b, sizeof b);
}

// Three numbers of type T a record, from n records of `stride` bytes at r
// (offsets off[0..2]) to out, and back: the loops of the common case, the
// byte order a compile-time choice so that they stay tight.
template <typename T, bool kSwap>
void gatherLoop(const char* r, size_t stride, const size_t* off, size_t n, T* out) {
  const size_t o0 = off[0], o1 = off[1], o2 = off[2];
  if (!kSwap && o1 == o0 + sizeof(T) && o2 == o1 + sizeof(T)) {
    // Four numbers a copy, the fourth overwritten by the next record's:
    // one load and one store a record (the last one copies three, and a
    // record's four stay within it and the next).
    size_t i = 0;
    if (o0 + 4 * sizeof(T) <= 2 * stride)
      for (; i + 1 < n; i++, r += stride) std::memcpy(out + 3 * i, r + o0, 4 * sizeof(T));
    for (; i < n; i++, r += stride) std::memcpy(out + 3 * i, r + o0, 3 * sizeof(T));
    return;
  }
  for (size_t i = 0; i < n; i++, r += stride) {
    out[3 * i] = loadAs<T>(r + o0, kSwap);
    out[3 * i + 1] = loadAs<T>(r + o1, kSwap);
    out[3 * i + 2] = loadAs<T>(r + o2, kSwap);
  }
}
template <typename T, bool kSwap>
void scatterLoop(char* r, size_t stride, const size_t* off, size_t n, const T* in) {
  const size_t o0 = off[0], o1 = off[1], o2 = off[2];
  if (!kSwap && o1 == o0 + sizeof(T) && o2 == o1 + sizeof(T)) {
    for (size_t i = 0; i < n; i++, r += stride) std::memcpy(r + o0, in + 3 * i, 3 * sizeof(T));
    return;
  }
  for (size_t i = 0; i < n; i++, r += stride) {
    storeAs<T>(r + o0, in[3 * i], kSwap);
    storeAs<T>(r + o1, in[3 * i + 1], kSwap);
    storeAs<T>(r + o2, in[3 * i + 2], kSwap);
  }
}
template <typename T>
void gather(const char* r, size_t stride, const size_t* off, size_t n, bool swap, T* out) {
  if (swap)
    gatherLoop<T, true>(r, stride, off, n, out);
  else
    gatherLoop<T, false>(r, stride, off, n, out);
}
template <typename T>
void scatter(char* r, size_t stride, const size_t* off, size_t n, bool swap, const T* in) {
  if (swap)
    scatterLoop<T, true>(r, stride, off, n, in);
  else
    scatterLoop<T, false>(r, stride, off, n, in);
}

#if MATRIX3D_PLY_THREADS
// Float x y z of `count` records at r, mapped kBatch at a time through
// the scratch in and out: how many were mapped before a refusal (count if
// none); the records from there on are as they came.
size_t mapRecords(Matrix3D m, char* r, size_t stride, const size_t* off, size_t count, bool swap,
                  float* in, float* out) {
  char message[MATRIX3D_MESSAGE_SIZE];
  for (size_t i = 0; i < count; i += kBatch) {
    const size_t n = std::min(kBatch, count - i);
    char* const at = r + i * stride;
    gather(at, stride, off, n, swap, in);
    if (matrix3DMultiplyPointsChecked(m, in, out, n, message, sizeof message) != 0) return i;
    scatter(at, stride, off, n, swap, out);
  }
  return count;
}

// Below this many vertices a second thread saves less than it costs.
const uint64_t kSharedMin = uint64_t{1} << 16;
#endif

// The largest length a list's count type holds.
uint64_t countMax(PlyType type) {
  switch (type) {
    case PlyType::kInt8:
      return 127;
    case PlyType::kUint8:
      return 255;
    case PlyType::kInt16:
      return 32767;
    case PlyType::kUint16:
      return 65535;
    case PlyType::kInt32:
      return 2147483647;
    default:
      return 4294967295u;
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number (from 1) of the word that starts at `at` on a line.
long wordNumber(const char* line, size_t at) {
  long words = 0;
  for (size_t i = 0; i < at; i++)
    if (!isBlank(line[i]) && (i == 0 || isBlank(line[i - 1]))) words++;
  return words + 1;
}

// A number as the tool writes it without loss, without the padding.
std::string trimmed(const char* text, size_t length) {
  size_t a = 0;
  while (a < length && text[a] == ' ') a++;
  while (length > a && text[length - 1] == ' ') length--;
  return std::string(text + a, length - a);
}
std::string floatText(float x) {
  char text[MATRIX3D_REAL_TEXT_SIZE];
  return trimmed(text, matrix3DRealText(text, x, 1));
}
std::string doubleText(double x) {
  char text[MATRIX3D_DOUBLE_TEXT_SIZE];
  return trimmed(text, matrix3DDoubleText(text, x));
}

}  // namespace

// Fixed float vertex records, many of them: this thread and a helper each
// read a block, map its whole records and write them, in turn, blocks 0 2
// 4 ... on one and 1 3 5 ... on the other. The reads and writes keep the
// file's order; the maps run side by side, each block in the cache of the
// core that read it. The bytes a block leaves of its last record go to
// the next block's front. The block where the vertices end, or the input
// does, goes back to the one-thread path as if read there.
#if MATRIX3D_PLY_THREADS
class PlyHelper {
 public:
  static const size_t kCarryMax = 4096;  // a record's bytes, at most, here
  enum Stop { kRunning, kHandBack, kEnded, kMapFailed, kWriteFailed };

  explicit PlyHelper(PlyMapper* mapper) : mapper_(mapper) {
    block.resize(kCarryMax + kRead);
    for (int t = 0; t < 2; t++) in[t].resize(3 * kBatch), out[t].resize(3 * kBatch);
    thread_ = std::thread([this] { loop(); });
  }
  ~PlyHelper() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit_ = true;
    }
    changed.notify_all();
    thread_.join();
  }
  // The helper's half of sharedChunks, until the run stops.
  void start() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      running_ = true;
    }
    changed.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !running_; });
  }

  // Under mutex: the turns, and what goes to the next block.
  std::mutex mutex;
  std::condition_variable changed;
  long readTurn = 0, writeTurn = 0;
  Stop stop = kRunning;
  long stopBlock = 0;
  char carry[kCarryMax];
  size_t carryLength = 0;
  unsigned long long offset = 0;  // the input offset of carry
  uint64_t left = 0, record = 0;  // vertices not yet in a block, and the next one's number
  // The block the run stopped at: its thread, length, input offset, first
  // record, whole records and those mapped before a refusal.
  int stopThread = 0;
  size_t stopStart = 0, stopLength = 0, stopWhole = 0, stopDone = 0;
  unsigned long long stopBase = 0;
  uint64_t stopRecord = 0;
  // The vertices' layout, set before a run.
  size_t stride = 0;
  size_t off[3] = {0, 0, 0};
  PlyScratch<char> block;  // the helper's block; this thread's is the mapper's buffer
  PlyScratch<float> in[2], out[2];

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return running_ || quit_; });
      if (quit_) return;
      lock.unlock();
      mapper_->sharedChunks(1);
      lock.lock();
      running_ = false;
      changed.notify_all();
    }
  }
  bool running_ = false, quit_ = false;
  std::thread thread_;
  PlyMapper* mapper_;
};
#else
class PlyHelper {};  // never made: one thread does it all
#endif

PlyMapper::~PlyMapper() = default;

PlyMapper::PlyMapper(PlySource& in, PlySink& out, Matrix3D m, const double* origin,
                     RangeWarnings* ranges)
    : in_(in), out_(out), haveOrigin_(origin != nullptr), ranges_(ranges) {
  buffer_.resize(kCapacity + 1);
  std::memcpy(m_, m, sizeof(Matrix3D));
  for (int k = 0; k < 3; k++) origin_[k] = origin != nullptr ? origin[k] : 0;
}

bool PlyMapper::refuse(const std::string& what) {
  if (message_.empty()) message_ = what;
  return false;
}

std::string PlyMapper::where(uint64_t at) const {
  if (header_.format == PlyFormat::kAscii) return "line " + std::to_string(at);
  return "byte " + std::to_string(at);
}

std::string PlyMapper::comment() const {
  // The matrix file's twelve numbers in its order: the rows of the block,
  // then the translation.
  std::string line = "comment matrix3d apply:";
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) line += " " + floatText(m_[c][r]);
  for (int k = 0; k < 3; k++) line += " " + floatText(m_[3][k]);
  if (header_.doubles && haveOrigin_) {
    line += " origin:";
    for (int k = 0; k < 3; k++) line += " " + doubleText(origin_[k]);
  }
  const std::string& text = header_.text;
  const bool crlf = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
  return line + (crlf ? "\r\n" : "\n");
}

bool PlyMapper::emit(const char* bytes, size_t length) {
  if (writeFailed_) return false;
  if (!headerSent_) {
    headerSent_ = true;
    const std::string& text = header_.text;
    const std::string added = comment();
    if (!out_.write(text.data(), header_.endLine) || !out_.write(added.data(), added.size()) ||
        !out_.write(text.data() + header_.endLine, text.size() - header_.endLine)) {
      writeFailed_ = true;
      return false;
    }
  }
  if (length > 0 && !out_.write(bytes, length)) {
    writeFailed_ = true;
    return false;
  }
  return true;
}

bool PlyMapper::flush() {
  if (header_.format == PlyFormat::kAscii) {
    const bool ok = emit(output_.data(), output_.size());
    output_.clear();
    return ok;
  }
  const bool ok = emit(buffer_.data() + sent_, pos_ - sent_);
  sent_ = pos_;
  return ok;
}

bool PlyMapper::refill(bool* more) {
  *more = false;
  if (ended_) return true;
  const bool binary = header_.format != PlyFormat::kAscii;  // (ascii until the header is read)
  const size_t room = buffer_.size() - 1 - held_;
  if (binary && !headerSent_ && originPending() && sent_ > 0) {
    // Held until the first vertex gives the origin: only the header's
    // bytes (kept in header_.text) leave the buffer.
    std::memmove(buffer_.data(), buffer_.data() + sent_, held_ - sent_);
    base_ += sent_;
    held_ -= sent_;
    pos_ -= sent_;
    sent_ = 0;
  } else if (pos_ > 0 && (!binary || headerSent_ ||
                          (!originPending() && (pos_ - sent_ >= kPlyBlock || room < kRead)))) {
    // What is taken goes out (binary: in place; ascii lines are copied
    // out as they are taken) and the rest moves to the front, where the
    // next read lands: the same memory, hot in the cache, read after read.
    // Until a block of the body is taken the header is held, and the
    // records with it.
    if (header_.format != PlyFormat::kAscii && pos_ > sent_ && !flush()) return false;
    std::memmove(buffer_.data(), buffer_.data() + pos_, held_ - pos_);
    base_ += pos_;
    held_ -= pos_;
    pos_ = sent_ = 0;
  }
  const size_t got = in_.read(buffer_.data() + held_, std::min(kRead, buffer_.size() - 1 - held_));
  if (got == 0) {
    ended_ = true;
    const std::string why = in_.failure();
    if (!why.empty())
      return refuse(where(header_.format == PlyFormat::kAscii && line_ > 0
                              ? static_cast<uint64_t>(line_ + 1)
                              : base_ + held_) +
                    ": cannot read: " + why);
    return true;
  }
  held_ += got;
  *more = true;
  return true;
}

bool PlyMapper::readHeader() {
  PlyHeaderReader reader;
  std::string error;
  for (;;) {
    char* const start = buffer_.data() + pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', held_ - pos_));
    size_t length = lf != nullptr ? static_cast<size_t>(lf - start) + 1 : held_ - pos_;
    PlyHeaderReader::Status status = PlyHeaderReader::kMore;
    if (lf != nullptr || length > kPlyHeaderLineMax || (ended_ && length > 0)) {
      // A whole line, one too long to wait for, or the input's last bytes.
      length = std::min(length, kPlyHeaderLineMax + 1);
      status = reader.line(start, length, &error);
      pos_ += length;
      line_++;
    } else if (ended_) {
      status = reader.end(&error);
    } else {
      bool more;
      if (!refill(&more)) return false;
      continue;
    }
    if (status == PlyHeaderReader::kBad) return refuse(error);
    if (status == PlyHeaderReader::kDone) break;
  }
  header_ = reader.header();
  swap_ = header_.format != PlyFormat::kAscii &&
          (header_.format == PlyFormat::kBinaryBigEndian) != bigEndianHost();
  sent_ = pos_;  // the header goes out from header_.text
  bodyStart_ = base_ + pos_;
  return true;
}

bool PlyMapper::originPending() const { return header_.doubles && !haveOrigin_; }

// Double x y z and no origin given: the output waits for the first vertex,
// whose origin the comment records, so the elements before it may take at
// most one block. The vertex element's start decides, not the reads.
bool PlyMapper::originWithinReach(uint64_t taken) {
  if (!originPending() || taken <= kPlyBlock) return true;
  return refuse("element vertex starts more than " + std::to_string(kPlyBlock >> 20) +
                " MiB into the body: its first vertex, the origin of double x y z, comes too "
                "late to be recorded in the header; give --origin X Y Z");
}

bool PlyMapper::needMore(const PlyElement& e, uint64_t record, const char* what) {
  const uint64_t at =
      header_.format == PlyFormat::kAscii ? static_cast<uint64_t>(line_ + 1) : base_ + pos_;
  if (held_ - pos_ >= kPlyRecordMax)
    return refuse(where(at) + ": element " + shortPrintable(e.name) + ", record " +
                  std::to_string(record + 1) + ": " + what + " is longer than " +
                  std::to_string(kPlyRecordMax >> 20) + " MiB");
  bool more;
  if (!refill(&more)) return false;
  if (!more)
    return refuse(where(at) + ": the input ends in element " + shortPrintable(e.name) +
                  ", record " + std::to_string(record + 1) + " of " + std::to_string(e.count) +
                  ": the file is cut short, or its header counts more records than it holds");
  return true;
}

// The size of the binary record at p (avail bytes there), its mapped
// numbers' offsets in offsets[] for the vertex element; 0 if it is not yet
// whole, SIZE_MAX after a refusal.
size_t PlyMapper::binaryRecord(const PlyElement& e, uint64_t record, const char* p, size_t avail,
                               size_t offsets[6]) {
  size_t at = 0;
  const bool vertex = &e == &header_.elements[header_.vertex];
  for (size_t i = 0; i < e.properties.size(); i++) {
    const PlyProperty& q = e.properties[i];
    if (!q.list) {
      if (vertex)
        for (int k = 0; k < 3; k++) {
          if (header_.xyz[k] == static_cast<int>(i)) offsets[k] = at;
          if (header_.normals[k] == static_cast<int>(i)) offsets[3 + k] = at;
        }
      at += plyTypeSize(q.type);
      continue;
    }
    const size_t countSize = plyTypeSize(q.countType);
    if (at + countSize > avail) return 0;
    const double count = loadNumber(p + at, q.countType, swap_);
    at += countSize;
    const std::string what = where(base_ + (p - buffer_.data())) + ": element " +
                             shortPrintable(e.name) + ", record " + std::to_string(record + 1) +
                             ": list " + shortPrintable(q.name);
    if (count < 0) {
      refuse(what + " has a negative length");
      return SIZE_MAX;
    }
    // At most 2^32 entries of 8 bytes: no overflow in 64 bits.
    const uint64_t bytes = static_cast<uint64_t>(count) * plyTypeSize(q.type);
    if (bytes > kPlyRecordMax - at) {
      refuse(what + " of " + std::to_string(static_cast<uint64_t>(count)) + " entries (" +
             std::to_string(bytes) + " bytes) makes a record longer than " +
             std::to_string(kPlyRecordMax >> 20) + " MiB");
      return SIZE_MAX;
    }
    at += static_cast<size_t>(bytes);
  }
  return at <= avail ? at : 0;
}

bool PlyMapper::mapBatch(size_t count, uint64_t firstRecord) {
  if (count == 0) return true;
  in_.mapped(count);
  char message[MATRIX3D_MESSAGE_SIZE];
  // A refusal names the record: the batch's first refused point, mapped
  // alone, gives the library's line (the same whatever the batches).
  auto refused = [&](int (*map)(PlyMapper*, size_t, size_t, char*, size_t)) {
    for (size_t i = 0; i < count; i++)
      if (map(this, i, 1, message, sizeof message) != 0)
        return refuse("element vertex, record " + std::to_string(firstRecord + i + 1) + ": " +
                      printable(message));
    return refuse("element vertex: " + printable(message));
  };
  if (!header_.doubles) {
    auto map = [](PlyMapper* self, size_t from, size_t n, char* text, size_t size) {
      float* p = self->floats_.data() + 3 * from;
      return matrix3DMultiplyPointsChecked(self->m_, p, p, n, text, size);
    };
    if (map(this, 0, count, message, sizeof message) != 0) return refused(map);
  } else {
    if (!haveOrigin_) {
      // The file's first vertex (firstRecord is 0 here): the same origin
      // however the file is cut into reads.
      if (matrix3DPointsOriginChecked(points_.data(), 1, origin_, message, sizeof message) != 0)
        return refuse("element vertex, record 1: " + printable(message));
      haveOrigin_ = true;
    }
    auto map = [](PlyMapper* self, size_t from, size_t n, char* text, size_t size) {
      double* p = self->points_.data() + 3 * from;
      return matrix3DMultiplyPointsFromOriginChecked(self->m_, self->origin_, p, p, n, text, size);
    };
    if (map(this, 0, count, message, sizeof message) != 0) return refused(map);
  }
  // A refusal of normals is one of the transform's, whatever the records.
  if (header_.normals[0] >= 0 &&
      matrix3DMultiplyNormalsChecked(m_, normals_.data(), normals_.data(), count, message,
                                     sizeof message) != 0)
    return refuse("element vertex: normals: " + printable(message));
  return true;
}

bool PlyMapper::faultAfter(size_t count, uint64_t firstRecord) {
  // The records before the fault are mapped first: a refusal of one of
  // them comes first in the file, whatever the batch held.
  std::string fault;
  fault.swap(message_);
  if (!mapBatch(count, firstRecord)) return false;
  message_.swap(fault);
  return false;
}

#if MATRIX3D_PLY_THREADS
bool PlyMapper::sharedVertices(const PlyElement& e, uint64_t* left, uint64_t* record,
                               const size_t* off) {
  // What is taken goes out, as refill would send it; the rest of the
  // buffer (less than a record) starts the first block.
  if (pos_ > sent_ && !flush()) return false;
  PlyHelper& h = *helper_;
  h.readTurn = h.writeTurn = 0;
  h.stop = PlyHelper::kRunning;
  h.carryLength = held_ - pos_;
  std::memcpy(h.carry, buffer_.data() + pos_, h.carryLength);
  h.offset = base_ + pos_;
  h.left = *left;
  h.record = *record;
  h.stride = e.fixedSize;
  std::memcpy(h.off, off, sizeof h.off);
  h.start();
  sharedChunks(0);
  h.wait();
  if (h.stop == PlyHelper::kWriteFailed) return false;
  char* const b = (h.stopThread == 0 ? buffer_.data() : h.block.data()) + h.stopStart;
  if (h.stop == PlyHelper::kMapFailed) {
    // The batch of the refused record, mapped again alone for its message.
    const size_t at = h.stopDone, n = std::min(kBatch, h.stopWhole - at);
    gather(b + at * h.stride, h.stride, h.off, n, swap_, floats_.data());
    if (mapBatch(n, h.stopRecord + at)) return refuse("element vertex: not mapped");
    return false;
  }
  // The last block, as if refill had read it.
  std::memmove(buffer_.data(), b, h.stopLength);
  base_ = h.stopBase;
  held_ = h.stopLength;
  pos_ = sent_ = 0;
  *left = h.left;
  *record = h.record;
  if (h.stop == PlyHelper::kEnded) {
    ended_ = true;
    const std::string why = in_.failure();
    if (!why.empty()) return refuse(where(base_ + held_) + ": cannot read: " + why);
  }
  return true;
}

void PlyMapper::sharedChunks(int thread) {
  PlyHelper& h = *helper_;
  char* const block = thread == 0 ? buffer_.data() : h.block.data();
  const size_t stride = h.stride;
  // A stop at block k: the first to come in the file's order counts.
  auto stopAt = [&h, thread](long k, PlyHelper::Stop why) {
    if (h.stop == PlyHelper::kRunning || k < h.stopBlock) {
      h.stop = why;
      h.stopBlock = k;
      h.stopThread = thread;
    }
  };
  for (long k = thread;; k += 2) {
    {
      std::unique_lock<std::mutex> lock(h.mutex);
      h.changed.wait(lock, [&] { return h.readTurn == k || h.stop != PlyHelper::kRunning; });
      if (h.stop != PlyHelper::kRunning) return;
    }
    // The read's turn: the input, the carry and the counts are this
    // thread's until it passes the turn on (no lock held while it waits
    // on the input, so the other thread's block goes out meanwhile).
    // The read lands at a fixed, aligned place, the carry just before it.
    char* const records = block + PlyHelper::kCarryMax - h.carryLength;
    std::memcpy(records, h.carry, h.carryLength);
    const size_t got = in_.read(block + PlyHelper::kCarryMax, kRead);
    const size_t length = h.carryLength + got;
    const unsigned long long base = h.offset;
    const size_t whole = length / stride;
    const uint64_t first = h.record;
    const bool last = got == 0 || whole >= h.left;
    if (!last) {
      h.carryLength = length - whole * stride;
      std::memcpy(h.carry, records + whole * stride, h.carryLength);
      h.offset = base + whole * stride;
      h.left -= whole;
      h.record += whole;
      in_.mapped(whole);
    }
    {
      std::lock_guard<std::mutex> lock(h.mutex);
      if (last) {
        stopAt(k, got == 0 ? PlyHelper::kEnded : PlyHelper::kHandBack);
        h.stopLength = length;
        h.stopBase = base;
        h.stopStart = static_cast<size_t>(records - block);
      } else {
        h.readTurn = k + 1;
      }
    }
    h.changed.notify_all();
    if (last) return;
    const size_t done = mapRecords(m_, records, stride, h.off, whole, swap_, h.in[thread].data(),
                                   h.out[thread].data());
    {
      std::unique_lock<std::mutex> lock(h.mutex);
      h.changed.wait(lock, [&] {
        return h.writeTurn == k || (h.stop != PlyHelper::kRunning && h.stopBlock < k);
      });
      if (h.writeTurn != k) return;
      if (done < whole) {
        stopAt(k, PlyHelper::kMapFailed);
        h.stopWhole = whole;
        h.stopDone = done;
        h.stopRecord = first;
        h.stopStart = static_cast<size_t>(records - block);
        lock.unlock();
        h.changed.notify_all();
        return;
      }
    }
    const bool written = emit(records, whole * stride);
    {
      std::lock_guard<std::mutex> lock(h.mutex);
      if (written)
        h.writeTurn = k + 1;
      else
        stopAt(k, PlyHelper::kWriteFailed);
    }
    h.changed.notify_all();
    if (!written) return;
  }
}

#endif

bool PlyMapper::binaryVertices(const PlyElement& e, uint64_t* left, uint64_t* record) {
  const bool normals = header_.normals[0] >= 0;
  const bool normalDoubles = header_.normalDoubles;
  size_t fixed[6] = {0, 0, 0, 0, 0, 0};
  if (!e.hasList && binaryRecord(e, 0, buffer_.data(), SIZE_MAX / 2, fixed) == SIZE_MAX)
    return false;
#if MATRIX3D_PLY_THREADS
  // Fixed float records without normals, many of them, more than one
  // core: two threads (sharedVertices).
  if (!e.hasList && !header_.doubles && !normals && e.count >= kSharedMin &&
      e.fixedSize <= PlyHelper::kCarryMax && !helper_ && std::thread::hardware_concurrency() > 1) {
    try {
      helper_.reset(new PlyHelper(this));
    } catch (const std::exception&) {
      helper_.reset();  // no thread: one does it all
    }
  }
#endif
  while (*left > 0) {
    char* const b = buffer_.data();
    size_t n = 0, p = pos_;
    if (!e.hasList) {
      // Records of one size: the numbers at fixed offsets.
      n = static_cast<size_t>(std::min<uint64_t>({kBatch, *left, (held_ - p) / e.fixedSize}));
      p += n * e.fixedSize;
    } else {
      // The whole records in the buffer, each one's offsets found.
      while (n < kBatch && n < *left) {
        const size_t size = binaryRecord(e, *record + n, b + p, held_ - p, &offsets_[6 * n]);
        if (size == SIZE_MAX) return faultAfter(n, *record);
        if (size == 0) break;
        starts_[n++] = p;
        p += size;
      }
    }
#if MATRIX3D_PLY_THREADS
    if (n == 0 && helper_ && headerSent_ && !ended_ && *left > kSharedMin) {
      if (!sharedVertices(e, left, record, fixed)) return false;
      continue;
    }
#endif
    if (n == 0) {
      if (!needMore(e, *record, "a record")) return false;
      continue;
    }
    // Gathered, mapped, put back: a record at a time where the offsets vary.
    const size_t runs = e.hasList ? n : 1;
    const size_t each = e.hasList ? 1 : n;
    for (size_t i = 0; i < runs; i++) {
      const char* r = b + (e.hasList ? starts_[i] : pos_);
      const size_t* off = e.hasList ? &offsets_[6 * i] : fixed;
      if (header_.doubles)
        gather(r, e.fixedSize, off, each, swap_, &points_[3 * i]);
      else
        gather(r, e.fixedSize, off, each, swap_, &floats_[3 * i]);
      if (normals && normalDoubles) {
        gather(r, e.fixedSize, off + 3, each, swap_, &normalDoubles_[3 * i]);
        for (size_t j = 0; j < 3 * each; j++)
          normals_[3 * i + j] = matrix3DRealFromDouble(normalDoubles_[3 * i + j]);
      } else if (normals) {
        gather(r, e.fixedSize, off + 3, each, swap_, &normals_[3 * i]);
      }
    }
    if (!mapBatch(n, *record)) return false;
    for (size_t i = 0; i < runs; i++) {
      char* r = b + (e.hasList ? starts_[i] : pos_);
      const size_t* off = e.hasList ? &offsets_[6 * i] : fixed;
      if (header_.doubles)
        scatter(r, e.fixedSize, off, each, swap_, &points_[3 * i]);
      else
        scatter(r, e.fixedSize, off, each, swap_, &floats_[3 * i]);
      if (normals && normalDoubles) {
        for (size_t j = 0; j < 3 * each; j++)
          normalDoubles_[3 * i + j] = static_cast<double>(normals_[3 * i + j]);
        scatter(r, e.fixedSize, off + 3, each, swap_, &normalDoubles_[3 * i]);
      } else if (normals) {
        scatter(r, e.fixedSize, off + 3, each, swap_, &normals_[3 * i]);
      }
    }
    pos_ = p;
    *left -= n;
    *record += n;
  }
  return true;
}

bool PlyMapper::binaryBody() {
  size_t unused[6];
  for (size_t i = 0; i < header_.elements.size(); i++) {
    const PlyElement& e = header_.elements[i];
    uint64_t left = e.count, record = 0;
    if (i == header_.vertex) {
      if (!startVertices(e) || !binaryVertices(e, &left, &record)) return false;
      continue;
    }
    while (left > 0) {
      uint64_t n = 0;
      if (!e.hasList) {
        n = std::min<uint64_t>(left, (held_ - pos_) / e.fixedSize);
        pos_ += static_cast<size_t>(n) * e.fixedSize;
      } else {
        while (n < left) {
          const size_t size =
              binaryRecord(e, record + n, buffer_.data() + pos_, held_ - pos_, unused);
          if (size == SIZE_MAX) return false;
          if (size == 0) break;
          pos_ += size;
          n++;
        }
      }
      left -= n;
      record += n;
      // Before any wait for more: what a cut file is refused for does not
      // depend on where the reads ended.
      if (i < header_.vertex && !originWithinReach(base_ + pos_ - bodyStart_)) return false;
      if (left > 0 && !needMore(e, record, "a record")) return false;
    }
  }
  return true;
}

// The words of an ascii record (a line, without its line end) against its
// element's properties: each scalar one word, a list its length then as
// many words; the spans of the mapped words into spans[] for vertices.
bool PlyMapper::asciiRecord(const PlyElement& e, uint64_t record, char* line, size_t length,
                            size_t spans[6][2]) {
  const bool vertex = &e == &header_.elements[header_.vertex];
  const std::string at = where(static_cast<uint64_t>(line_ + 1)) + ": element " +
                         shortPrintable(e.name) + ", record " + std::to_string(record + 1);
  if (std::memchr(line, '\0', length) != nullptr) return refuse(at + ": a NUL byte, not text");
  size_t i = 0, words = 0;
  auto nextWord = [&](size_t* a, size_t* b) {
    while (i < length && isBlank(line[i])) i++;
    if (i == length) return false;
    *a = i;
    while (i < length && !isBlank(line[i])) i++;
    *b = i;
    words++;
    return true;
  };
  for (size_t p = 0; p < e.properties.size(); p++) {
    const PlyProperty& q = e.properties[p];
    size_t a, b;
    if (!nextWord(&a, &b))
      return refuse(at + ": " + std::to_string(words) + " numbers, fewer than its properties " +
                    "take (property " + shortPrintable(q.name) + " is missing)");
    if (!q.list) {
      if (vertex)
        for (int k = 0; k < 3; k++) {
          if (header_.xyz[k] == static_cast<int>(p)) spans[k][0] = a, spans[k][1] = b;
          if (header_.normals[k] == static_cast<int>(p)) spans[3 + k][0] = a, spans[3 + k][1] = b;
        }
      continue;
    }
    uint64_t count = 0;
    bool digits = b - a <= 10;
    for (size_t j = a; j < b && digits; j++) {
      digits = line[j] >= '0' && line[j] <= '9';
      count = 10 * count + static_cast<uint64_t>(line[j] - '0');
    }
    if (!digits || count > countMax(q.countType))
      return refuse(at + ": list " + shortPrintable(q.name) + " has length '" +
                    shortPrintable(std::string(line + a, b - a)) + "', not a whole number a " +
                    plyTypeName(q.countType) + " holds");
    for (uint64_t j = 0; j < count; j++)
      if (!nextWord(&a, &b))
        return refuse(at + ": list " + shortPrintable(q.name) + " of " + std::to_string(count) +
                      " entries, fewer on the line");
  }
  size_t a, b;
  if (nextWord(&a, &b))
    return refuse(at + ": more numbers than its properties take ('" +
                  shortPrintable(std::string(line + a, b - a)) + "' is one too many)");
  return true;
}

bool PlyMapper::asciiVertices(const PlyElement& e, uint64_t* left, uint64_t* record) {
  const bool normals = header_.normals[0] >= 0;
  const int mapped = normals ? 6 : 3;
  for (;;) {
    size_t n = 0, p = pos_;
    PlyScratch<size_t>& ends = lineEnds_;
    while (n < kBatch && n < *left) {
      char* const start = buffer_.data() + p;
      const char* lf = static_cast<const char*>(std::memchr(start, '\n', held_ - p));
      if (lf == nullptr && (!ended_ || held_ == p)) break;
      size_t length = lf != nullptr ? static_cast<size_t>(lf - start) : held_ - p;
      const size_t next = p + length + (lf != nullptr);
      if (length > 0 && start[length - 1] == '\r') length--;
      size_t spans[6][2];
      line_ += static_cast<long>(n);  // for the message
      const bool ok = asciiRecord(e, *record + n, start, length, spans);
      line_ -= static_cast<long>(n);
      if (!ok) return faultAfter(n, *record);
      for (int k = 0; k < mapped; k++) {
        char* word = start + spans[k][0];
        const char kept = start[spans[k][1]];
        start[spans[k][1]] = '\0';
        double value;
        const int found = stringParseNthRealData(word, 1, "", &value);
        // The word's text, for a message: a refusal, or a number a float
        // cannot hold (the tool's range warnings, as for text points).
        const bool toFloat = k >= 3 || !header_.doubles;
        const float single = toFloat ? matrix3DRealFromDouble(value) : 0;
        std::string text;
        if (found != STRING_FIELD_OK || (toFloat && (std::isinf(single) || single == 0)))
          text = word;
        start[spans[k][1]] = kept;
        const int property = k < 3 ? header_.xyz[k] : header_.normals[k - 3];
        if (found != STRING_FIELD_OK) {
          refuse(where(static_cast<uint64_t>(line_ + 1) + n) + ": element vertex, record " +
                 std::to_string(*record + n + 1) + ": property " +
                 shortPrintable(e.properties[static_cast<size_t>(property)].name) + " is '" +
                 shortPrintable(text) + "', not a number");
          return faultAfter(n, *record);
        }
        if (ranges_ != nullptr && !text.empty())
          ranges_->check(line_ + 1 + static_cast<long>(n), wordNumber(start, spans[k][0]), text,
                         single);
        if (k >= 3)
          normals_[3 * n + k - 3] = single;
        else if (header_.doubles)
          points_[3 * n + k] = value;
        else
          floats_[3 * n + k] = single;
        offsets_[12 * n + 2 * k] = p + spans[k][0];
        offsets_[12 * n + 2 * k + 1] = p + spans[k][1];
      }
      starts_[n] = p;
      ends[n++] = next;
      p = next;
    }
    if (*left == 0) return true;
    if (n == 0) {
      if (!needMore(e, *record, "a line")) return false;
      continue;
    }
    if (!mapBatch(n, *record)) return false;
    const char* const b = buffer_.data();
    for (size_t i = 0; i < n; i++) {
      // The line with each mapped word replaced, in the line's order.
      int order[6] = {0, 1, 2, 3, 4, 5};
      const size_t* span = &offsets_[12 * i];
      for (int j = 1; j < mapped; j++)
        for (int t = j; t > 0 && span[2 * order[t]] < span[2 * order[t - 1]]; t--)
          std::swap(order[t], order[t - 1]);
      size_t from = starts_[i];
      for (int j = 0; j < mapped; j++) {
        const int k = order[j];
        output_.append(b + from, span[2 * k] - from);
        if (k >= 3)
          output_ += header_.normalDoubles
                         ? doubleText(static_cast<double>(normals_[3 * i + k - 3]))
                         : floatText(normals_[3 * i + k - 3]);
        else
          output_ +=
              header_.doubles ? doubleText(points_[3 * i + k]) : floatText(floats_[3 * i + k]);
        from = span[2 * k + 1];
      }
      output_.append(b + from, ends[i] - from);
    }
    pos_ = p;
    line_ += static_cast<long>(n);
    *left -= n;
    *record += n;
    if (output_.size() >= kPlyBlock && !flush()) return false;
    if (*left == 0) return true;
  }
}

bool PlyMapper::asciiBody() {
  size_t spans[6][2];
  for (size_t i = 0; i < header_.elements.size(); i++) {
    const PlyElement& e = header_.elements[i];
    uint64_t left = e.count, record = 0;
    if (i == header_.vertex) {
      if (!startVertices(e) || !asciiVertices(e, &left, &record)) return false;
      continue;
    }
    if (i < header_.vertex && !originWithinReach(base_ + pos_ - bodyStart_)) return false;
    while (left > 0) {
      char* const start = buffer_.data() + pos_;
      const char* lf = static_cast<const char*>(std::memchr(start, '\n', held_ - pos_));
      if (lf == nullptr && (!ended_ || held_ == pos_)) {
        if (!needMore(e, record, "a line")) return false;
        continue;
      }
      size_t length = lf != nullptr ? static_cast<size_t>(lf - start) : held_ - pos_;
      const size_t whole = length + (lf != nullptr);
      if (length > 0 && start[length - 1] == '\r') length--;
      if (!asciiRecord(e, record, start, length, spans)) return false;
      output_.append(start, whole);
      pos_ += whole;
      line_++;
      left--;
      record++;
      if (i < header_.vertex && !originWithinReach(base_ + pos_ - bodyStart_)) return false;
      if (output_.size() >= kPlyBlock && !originPending() && !flush()) return false;
    }
  }
  return true;
}

bool PlyMapper::startVertices(const PlyElement& e) {
  if (!originWithinReach(base_ + pos_ - bodyStart_)) return false;
  if (e.count == 0 && originPending()) {
    // No vertex to take it from: matrix3DPointsOrigin of none, 0 0 0.
    matrix3DPointsOrigin(points_.data(), 0, origin_);
    haveOrigin_ = true;
  }
  return true;
}

bool PlyMapper::trailing() {
  // Nothing but the records: in ascii, blank space may end the file.
  for (;;) {
    if (header_.format == PlyFormat::kAscii) {
      for (; pos_ < held_; pos_++) {
        const char c = buffer_[pos_];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
          return refuse(where(static_cast<uint64_t>(line_ + 1)) +
                        ": more after the last record of the last element");
        output_ += c;
        if (c == '\n') line_++;
      }
    } else if (pos_ < held_) {
      return refuse(where(base_ + pos_) + ": more bytes after the last record of the last element");
    }
    bool more;
    if (!refill(&more)) return false;
    if (!more) return true;
  }
}

PlyResult PlyMapper::run() {
  const bool read = readHeader();
  if (read) {
    const PlyElement& v = header_.elements[header_.vertex];
    const bool ascii = header_.format == PlyFormat::kAscii;
    if (ascii || v.hasList) {
      starts_.resize(kBatch);
      offsets_.resize(12 * kBatch);
    }
    if (ascii) lineEnds_.resize(kBatch);
    if (header_.doubles)
      points_.resize(3 * kBatch);
    else
      floats_.resize(3 * kBatch);
    if (header_.normals[0] >= 0) normals_.resize(3 * kBatch);
    if (header_.normalDoubles) normalDoubles_.resize(3 * kBatch);
  }
  const bool ok = read && (header_.format == PlyFormat::kAscii ? asciiBody() : binaryBody()) &&
                  trailing() && flush();
  if (writeFailed_) return PlyResult::kWriteFailed;
  return ok ? PlyResult::kDone : PlyResult::kRefused;
}
