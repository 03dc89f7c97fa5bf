#pragma once
// TWADEditor_1: builds a QVPAK archive in memory and writes it in one pass.
//
// Names are UTF-8 here and stored as Windows-1251 bytes in the archive (the game reads them so); the
// conversion happens when a record is added.
//
// Use: construct, AddSection / AddResource as often as needed (GetLastErrorStr after a false
// result), SaveTo once. Every resource is compressed when it is added, as one complete zlib stream
// (deflate level 9, 32 KiB window, memory level 8, default strategy), so the archive's whole
// compressed content lives in memory until SaveTo.
//
// Reading and compressing a file does not touch the builder: CompressResourceFile can run for many
// files at once on other threads, and AddCompressed then adds the results in the order wanted. An
// archive built that way is byte for byte the one AddResource would build.
//
// TArchiveWriter writes the same archive without holding it: records in table order, each stream
// written as it comes (from a TResourceCompressor, a piece at a time).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/WADSTRUCT.h"

namespace vesmer {

// Failures the builder does not turn into an error code: the compressor failed (text "Error"), or
// a source file's size could not be taken. Memory exhaustion arrives as std::bad_alloc and a failed
// archive write as EWriteError (platform/FileIO.h).
class EArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Error codes of a failed add, as LastError holds them.
enum : std::int32_t {
  kQvpakOk = 0,
  kQvpakFileNotFound = -1,
  kQvpakCantOpen = -2,  // a source file is missing or cannot be opened
  kQvpakResourceNotFound = -3,
  kQvpakNotQvpak = -4,
  kQvpakNotLoaded = -5,
  kQvpakReadResource = -6,
  kQvpakReadError = -7,  // a source file opened but did not read in full
  // The format's limits; without them the count or an offset would silently wrap.
  kQvpakTooManyRecords = -8,
  kQvpakTooLarge = -9,
  // A section or resource name that Windows-1251, and so the archive, cannot hold.
  kQvpakNameNotCp1251 = -10,
};

// The fixed text of an error code ("" for 0).
std::string QvpakErrorText(std::int32_t code);

// One source file, read whole and compressed; no builder involved.
struct TCompressedResource {
  std::int32_t Error = kQvpakOk;  // kQvpakCantOpen or kQvpakReadError when the file failed
  std::string Stream;             // the complete zlib stream when Error is 0
};

// Reads the file (UTF-8 path, found through the platform resolver, so letter case does not matter
// on a case-sensitive file system) and compresses it. Throws EArchiveError or std::bad_alloc.
TCompressedResource CompressResourceFile(std::string_view fileName);

// The zlib stream of bytes with the archive's settings. Throws EArchiveError("Error") or std::bad_alloc.
std::string CompressResource(std::string_view bytes);

// Compresses one input after another with the archive's settings, holding a piece of the input and
// of the stream at a time: each stream is byte for byte the one CompressResource makes of the whole
// input (zlib's output does not depend on how its input is split). zlib's state and the buffers are
// kept from one input to the next. Not for two threads at once.
class TResourceCompressor {
 public:
  // The stream is handed over in pieces of this size, the last one shorter.
  static constexpr std::size_t kPieceSize = std::size_t(256) << 10;
  using Sink = std::function<void(std::string_view piece)>;

  // Throws EArchiveError("Error") or std::bad_alloc.
  TResourceCompressor();
  ~TResourceCompressor();
  TResourceCompressor(const TResourceCompressor&) = delete;
  TResourceCompressor& operator=(const TResourceCompressor&) = delete;

  // Reads the file (as CompressResourceFile finds it) in pieces and hands its stream to sink, in
  // order. Returns kQvpakOk, or kQvpakCantOpen / kQvpakReadError, when what was handed over is no
  // complete stream. Throws EArchiveError, std::bad_alloc and what sink throws.
  std::int32_t CompressFile(std::string_view fileName, const Sink& sink);
  // The stream of bytes, handed to sink in pieces.
  void CompressBytes(std::string_view bytes, const Sink& sink);

 private:
  void Feed(std::string_view bytes, bool last, const Sink& sink);

  struct Deflater;  // zlib's stream, kept out of this header
  std::unique_ptr<Deflater> z_;
  std::string input_;
  std::string output_;
  std::size_t filled_ = 0;  // bytes of output_ made and not yet handed over
};

class TWADEditor_1 {
 public:
  // sizeLimit caps the archive file's size (tests lower it; it cannot exceed the format's limit).
  explicit TWADEditor_1(std::int64_t sizeLimit = kMaxArchiveFileSize);
  virtual ~TWADEditor_1();
  TWADEditor_1(const TWADEditor_1&) = delete;
  TWADEditor_1& operator=(const TWADEditor_1&) = delete;

  // Appends a section record. Fails at the format's limits (LastError -8 or -9) and for a name
  // Windows-1251 cannot hold (-10).
  bool AddSection(std::string_view name);

  // Reads fileName whole, compresses it and adds a resource record named resourceName: the last
  // record, or the first when AtFront (the stream still goes to the end of the data area). False
  // with LastError -2 (cannot open), -7 (short read), -8 or -9 (limits), -10 (the name); a failed
  // add changes nothing but LastError.
  bool AddResource(std::string_view fileName, std::string_view resourceName, bool AtFront);

  // The same with a file already compressed by CompressResourceFile: its error, if any, becomes
  // LastError.
  bool AddCompressed(TCompressedResource resource, std::string_view resourceName, bool AtFront);

  // The text of LastError.
  std::string GetLastErrorStr() const { return QvpakErrorText(lastError_); }

  // Writes the archive: a temporary file beside fileName, renamed over it once complete, so a
  // failure leaves an existing file as it was. Throws EWriteError("Unable to write to <path>").
  // The builder is unchanged and can be saved again.
  void SaveTo(std::string_view fileName) const;

  // Back to the empty state, LastError 0.
  void Clear();

  // The records in table order; a resource's Offset is its position in the data area until saved.
  const std::vector<TArchiveRec>& Table() const { return table_; }
  std::int32_t DataSize() const { return dataSize_; }
  std::int32_t LastError() const { return lastError_; }

 private:
  bool Fits(std::size_t records, std::int64_t dataSize);

  std::vector<std::string> data_;  // the streams in data-area order; the data area is their concatenation
  std::int32_t dataSize_ = 0;
  std::vector<TArchiveRec> table_;
  std::int32_t lastError_ = kQvpakOk;
  std::int64_t sizeLimit_;
};

class AtomicFileWriter;

// Writes an archive of a number of records known at the start straight into its file, record by
// record in table order, as each resource's stream comes in pieces: the file is byte for byte the
// one TWADEditor_1 saves for the same adds, but no stream is held. The table precedes the data, so
// its place is kept and filled in by Commit once every length is known; the file is a temporary one
// beside the target, renamed over it by Commit, as SaveTo does.
class TArchiveWriter {
 public:
  // Starts the temporary file. A failure to write it, here or in any later call, is kept and thrown
  // by Commit: an add that fails is still reported first, as the builder's adds come before SaveTo.
  TArchiveWriter(std::string_view fileName, std::size_t records, std::int64_t sizeLimit = kMaxArchiveFileSize);
  ~TArchiveWriter();
  TArchiveWriter(const TArchiveWriter&) = delete;
  TArchiveWriter& operator=(const TArchiveWriter&) = delete;

  // As TWADEditor_1::AddSection.
  bool AddSection(std::string_view name);
  // The next piece of the next resource's stream, written now.
  void Append(std::string_view piece);
  // Ends the next resource: its stream is what Append was given since the last add, then
  // resource.Stream. Fails as TWADEditor_1::AddCompressed does (resource.Error, the name, the
  // limits). After a failed add the archive is given up: Commit throws std::logic_error.
  bool AddCompressed(TCompressedResource resource, std::string_view resourceName);

  // Writes the table and renames the file over the target. Throws the kept EWriteError, or a new one
  // ("Unable to write to <path>: <reason>"); the target is then left as it was. std::logic_error
  // when the records added are not the ones announced.
  void Commit();

  std::string GetLastErrorStr() const { return QvpakErrorText(lastError_); }
  std::int32_t LastError() const { return lastError_; }

 private:
  template <class Write>
  void Guarded(Write write);

  std::unique_ptr<AtomicFileWriter> file_;  // gone once a write failed
  std::exception_ptr writeFailure_;
  std::size_t records_;
  std::vector<TArchiveRec> table_;
  std::int64_t dataSize_ = 0;     // the data area written, the resource being streamed included
  std::int64_t recordStart_ = 0;  // where that resource's stream starts in the data area
  bool givenUp_ = false;
  std::int32_t lastError_ = kQvpakOk;
  std::int64_t sizeLimit_;
};

}  // namespace vesmer
