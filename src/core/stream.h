// Byte output streams. Every encoder and text writer of the library writes
// into a qor::ostream without knowing whether the bytes go to memory
// (qor::ostrstream) or to a file (qor::ofstream). Streams are plain objects
// without locking, used by one thread at a time.
//
// A stream that could not take a write (memory ran out, the 2^31-byte limit
// would be passed, the file refused the bytes) remembers it: failed() stays
// true until the owner clears it, so that an output built on the stream
// reports failure instead of handing out a truncated result.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/file.h"
#include "core/value_array.h"

namespace qor {

class ostream {
 public:
  virtual ~ostream() = default;

  // Appends n bytes. A negative count, or a null pointer with a positive
  // count, writes nothing and marks the stream failed.
  virtual void write(const void* bytes, int32_t n) = 0;
  // Appends a NUL-terminated text without its NUL; a null text is ignored.
  virtual ostream& puts(const char* text) = 0;
  // Appends the low 8 bits of c.
  virtual ostream& put(int c) = 0;
  // The current position: bytes written so far, or the file position.
  virtual int32_t tell() = 0;
  virtual void flush() = 0;
  // Makes room for n further bytes; false (and failed) when there is none.
  virtual bool reserve(int32_t n) = 0;

  [[nodiscard]] bool failed() const { return failed_; }
  void clearFailure() { failed_ = false; }

 protected:
  ostream() = default;
  ostream(const ostream&) = default;
  ostream& operator=(const ostream&) = default;

  void setFailed() { failed_ = true; }

 private:
  bool failed_ = false;
};

// A growing memory buffer. The buffer is allocated with the C heap (first
// 8000 bytes, then doubled, or grown by exactly what one write needs) and
// freed by the destructor. Owners read the bytes through start() and tell(),
// and reuse the stream with rewind(), which keeps the buffer.
//
// A write that cannot be taken loses only itself: the earlier bytes stay and
// the stream stays usable, but failed() reports the loss.
class ostrstream : public ostream {
 public:
  ostrstream() = default;
  // Allocates initialCapacity bytes at once; starts empty when that fails.
  explicit ostrstream(int32_t initialCapacity);
  ~ostrstream() override;

  ostrstream(const ostrstream&) = delete;
  ostrstream& operator=(const ostrstream&) = delete;
  ostrstream(ostrstream&& other) noexcept;
  ostrstream& operator=(ostrstream&& other) noexcept;

  void write(const void* bytes, int32_t n) override;
  ostrstream& puts(const char* text) override;
  ostrstream& put(int c) override;
  int32_t tell() override { return size(); }
  void flush() override {}
  bool reserve(int32_t n) override;

  // Stores a NUL at the write position without moving it, so that the bytes
  // written so far read as one text; later writes overwrite the NUL.
  virtual bool terminate();

  // The buffer (null until the first allocation) and the write position.
  [[nodiscard]] char* start() const { return start_; }
  [[nodiscard]] char* position() const { return pos_; }
  [[nodiscard]] int32_t size() const { return static_cast<int32_t>(pos_ - start_); }
  [[nodiscard]] int32_t capacity() const { return static_cast<int32_t>(end_ - start_); }

  // Empties the stream for reuse: the write position goes back to the start,
  // the buffer stays allocated and the failure mark is cleared.
  void rewind() {
    pos_ = start_;
    clearFailure();
  }

  // The bytes as one NUL-terminated text, or null when the stream failed or
  // the terminating NUL found no room. Points into the stream's buffer.
  [[nodiscard]] const char* text();
  // The bytes written, or the empty block when the stream failed.
  [[nodiscard]] zd::ByteBlock bytes() const;

 private:
  char* start_ = nullptr;  // first byte of the owned buffer
  char* end_ = nullptr;    // one past the last byte of the buffer
  char* pos_ = nullptr;    // where the next byte goes
};

inline ostrstream& ostrstream::put(int c) {
  // Encoders emit most of their output byte by byte: check the room here and
  // grow only when the buffer is full.
  if (pos_ == end_ && !reserve(1)) return *this;
  *pos_++ = static_cast<char>(c & 0xFF);
  return *this;
}

// A file written through the C library. The stream owns its handle; without
// an open file it accepts every operation, writes nothing (a write is then
// marked failed) and reports position 0.
//
// Where the file at the path can be replaced safely, the bytes go to a
// temporary file beside it, which takes its place only when close() finds
// every byte written, so that an output that fails part way leaves an older
// file as it was; elsewhere (a pipe, a device, a file with several names)
// they are written in place. See zd::openOutputFile.
class ofstream : public ostream {
 public:
  ofstream() = default;
  // Drops a file still open, as discard() does: an output its owner never
  // closed (one cut short by an exception, say) is not complete, and the
  // file at the path stays as it was.
  ~ofstream() override;

  ofstream(const ofstream&) = delete;
  ofstream& operator=(const ofstream&) = delete;

  // Opens a new output for the file at path, which replaces any file there
  // once it is closed (or is written in place). Refused while a file is open. A successful open
  // starts a new output and clears the failure mark.
  [[nodiscard]] bool open(const char* path);
  // Closes the file and puts it in place; false when closing or putting it
  // in place failed or any earlier write, put or flush did, and the file at
  // the path is then left as it was. Without an open file it reports only
  // the earlier failures.
  [[nodiscard]] bool close();
  // Closes the file and drops what was written: the file at the path is left
  // as it was. For owners whose writer failed without the stream noticing.
  void discard();
  [[nodiscard]] bool isOpen() const { return file_.handle != nullptr; }

  void write(const void* bytes, int32_t n) override;
  ofstream& puts(const char* text) override;
  ofstream& put(int c) override;
  // The bytes written since the file was opened, counted by the stream so
  // that an output written into a pipe knows its offsets too; 0 without a
  // file, -1 (and failed) past 32 bits.
  int32_t tell() override;
  void flush() override;
  // A file always has room.
  bool reserve(int32_t) override { return true; }

 private:
  zd::OutputFile file_;
  int64_t written_ = 0;  // bytes taken since open()
};

// Writes the file at path whole with write, a callable that takes the
// stream (qor::ostream&) and answers whether it wrote all it meant to. True
// when write answered true and every byte reached the file. A file replaced
// through a temporary (see zd::openOutputFile) takes the place of the old
// only then, and is otherwise left as it was; one written in place keeps
// what reached it. False also when the file cannot be opened, in which case
// write is not called.
template <class Write>
[[nodiscard]] bool writeFile(const char* path, Write&& write) {
  ofstream file;
  if (!file.open(path)) return false;
  if (!write(static_cast<ostream&>(file))) {
    file.discard();
    return false;
  }
  return file.close();
}

}  // namespace qor
