// Whole lines of a file or of standard input, read in large blocks.
#ifndef MATRIX3D_TOOL_LINE_INPUT_H
#define MATRIX3D_TOOL_LINE_INPUT_H

#include <cstddef>
#include <string>
#include <vector>

class LineInput {
 public:
  // Reads from fd, named `name` in messages; closes fd at the end if owned.
  LineInput(int fd, std::string name, bool owned);
  ~LineInput();
  LineInput(const LineInput&) = delete;
  LineInput& operator=(const LineInput&) = delete;

  // The next line, of any length up to kMaxLine, without its LF, at *line
  // with a NUL after it; valid until the next call. False at the end of the
  // input, and on a read error or a longer line (see failed()).
  bool next(char** line, size_t* length);

  // The same for a line of which only the first `keep` bytes matter: the
  // rest is skipped as it is read, so the line may be of any length, and
  // *longer tells whether there was more.
  bool nextPrefix(char** line, size_t* length, size_t keep, bool* longer);

  // Up to `size` of the unread bytes, lines or not (binary input), into
  // dst: what is buffered, else one read straight into dst. The count, 0 at
  // the end or on a read error (see failed()).
  size_t readBytes(char* dst, size_t size);

  // Whether the unread bytes start with `prefix`: reads only while those
  // read agree with it, so that an input that does not start so is not
  // waited on.
  bool startsWith(const char* prefix);

  // Whether next() can answer without reading, so without waiting for more
  // input: a whole line is buffered, or the input has ended or failed.
  bool lineReady();

  // After next() returned false: whether it failed rather than ended, and why.
  bool failed() const { return error_ != 0 || tooLong_; }
  std::string failure() const;
  // Lines returned so far, and whether the last one ended in LF (the last
  // of an input may not).
  long lineCount() const { return lines_; }
  bool endedWithNewline() const { return newline_; }
  // Points read so far, for the progress line (the readers count them).
  void countPoints(size_t n) { points_ += n; }
  const std::string& name() const { return name_; }

  static const size_t kMaxLine = size_t{64} << 20;

 private:
  bool fill();      // reads one more block; false at the end or on a failure
  void progress();  // after a read: the progress line, when it is due

  int fd_;
  std::string name_;
  bool owned_;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;  // the unread bytes
  size_t scanned_ = 0;          // unread bytes known to hold no LF
  const char* lf_ = nullptr;    // the LF ending the next line, once found
  bool atEnd_ = false;
  int error_ = 0;
  bool tooLong_ = false;
  long lines_ = 0;
  bool newline_ = false;
  unsigned long long points_ = 0, bytes_ = 0;
  long long size_ = -1;              // of a regular file, else -1
  double started_ = -1, shown_ = 0;  // seconds: the start (-1: no progress), the last line
};

// Progress on standard error, for inputs that take longer than about a
// second: bytes read of the input's size (a file), or points so far (a
// pipe), on one line rewritten in place. Only when standard error is a
// terminal (and the input is not one), and not after quietProgress()
// (--quiet). The line is cleared at the end of the input and before any
// message.
void quietProgress();

// The input a command line names: kStandardInput (one reader for the
// whole run, so that a second use reads on where the first stopped), any
// other argument a path. Null after reporting why it cannot be opened.
LineInput* openInput(const char* path);
void closeInput(LineInput* input);

#endif
