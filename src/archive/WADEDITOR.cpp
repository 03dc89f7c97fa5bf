/*
 * Turns files and names into a QVPAK archive: a header, a table of fixed-size records, then a data
 * area of zlib streams. TResourceCompressor makes the streams piece by piece; TWADEditor_1 keeps
 * them in memory until SaveTo, while TArchiveWriter puts them straight into the file and fills in
 * the table at Commit. Both build on Record, LimitError and EncodeHead, which keeps their archives
 * alike. Offsets count from the start of the data area while records are added, and are moved past
 * the header and table only when the head is encoded, since the table's final size is not known
 * before.
 */
#include "archive/WADEDITOR.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer {

std::string QvpakErrorText(std::int32_t code) {
  switch (code) {
    case kQvpakOk: return "";
    case kQvpakFileNotFound: return "QVPAK file not found";
    case kQvpakCantOpen: return "Can't open QVPAK file";
    case kQvpakResourceNotFound: return "Resource not found";
    case kQvpakNotQvpak: return "File is not QVPAK";
    case kQvpakNotLoaded: return "QVPAK file is not loaded";
    case kQvpakReadResource: return "Read resource error";
    case kQvpakReadError: return "Read QVPAK error";
    case kQvpakTooManyRecords: return "Too many QVPAK records (at most 65535)";
    case kQvpakTooLarge: return "QVPAK file would reach 2 GiB";
    case kQvpakNameNotCp1251: return "the name holds a character Windows-1251 cannot hold";
    default: return "QVPAK error " + std::to_string(code);
  }
}

// zlib's internal state points back to its z_stream, so the struct must stay at one address from
// deflateInit to deflateEnd; the heap allocation behind z_ gives it that.
struct TResourceCompressor::Deflater {
  z_stream z{};
  ~Deflater() { deflateEnd(&z); }  // safe on a stream never initialised: its state is null
};

TResourceCompressor::TResourceCompressor() : z_(std::make_unique<Deflater>()), output_(kPieceSize, '\0') {
  if (deflateInit(&z_->z, 9) != Z_OK) throw EArchiveError("Error");
}

TResourceCompressor::~TResourceCompressor() = default;

// Runs deflate until the input is used up or, with last, until the stream has ended. On entry
// filled_ is below the size of output_, and a full buffer is handed over at once, so deflate is
// never called without output space.
void TResourceCompressor::Feed(std::string_view bytes, bool last, const Sink& sink) {
  z_stream& z = z_->z;
  // zlib counts in 32-bit units; inputs beyond that go in slices, which gives the same stream.
  constexpr std::size_t kSlice = UINT_MAX;
  for (;;) {
    // zlib keeps what it has not given out yet until the next input, or the end.
    if (bytes.empty() && !last) return;
    const auto inSlice = static_cast<uInt>(std::min(bytes.size(), kSlice));
    const auto outSpace = static_cast<uInt>(output_.size() - filled_);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = inSlice;
    z.next_out = reinterpret_cast<Bytef*>(output_.data() + filled_);
    z.avail_out = outSpace;
    // Z_FINISH must wait for the slice that holds the end of the input. With last and 5 GiB left,
    // the calls use Z_NO_FLUSH until no more than UINT_MAX bytes remain; from then on each call
    // passes Z_FINISH, as zlib requires once it has been given.
    const int ret = deflate(&z, last && bytes.size() <= kSlice ? Z_FINISH : Z_NO_FLUSH);
    const std::size_t used = inSlice - z.avail_in;
    const std::size_t made = outSpace - z.avail_out;
    bytes.remove_prefix(used);
    filled_ += made;
    if (ret == Z_STREAM_END) {
      sink(std::string_view(output_.data(), filled_));
      filled_ = 0;
      return;
    }
    // Z_BUF_ERROR alone is not fatal, but a call that neither took input nor made output would
    // repeat for ever, so it ends in the exception.
    if ((ret != Z_OK && ret != Z_BUF_ERROR) || (used == 0 && made == 0)) throw EArchiveError("Error");
    if (filled_ == output_.size()) {
      sink(output_);
      filled_ = 0;
    }
  }
}

std::int32_t TResourceCompressor::CompressFile(std::string_view fileName, const Sink& sink) {
  std::optional<fs::path> found = ResolveFile(fileName);
  if (!found) return kQvpakCantOpen;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return kQvpakCantOpen;
  std::error_code ec;
  std::uintmax_t left = fs::file_size(*found, ec);
  if (ec) throw EArchiveError("Unable to take the size of " + std::string(fileName));
  // A stream given up half way (a short read, a sink that threw) leaves zlib mid-stream.
  if (deflateReset(&z_->z) != Z_OK) throw EArchiveError("Error");
  filled_ = 0;
  input_.resize(kPieceSize);
  // The body runs at least once, so an empty file still reaches Feed with last set and yields a
  // valid, non-empty stream. A 600 KiB file goes in as 256, 256 and 88 KiB; one of exactly 512 KiB
  // ends with its second piece, with no empty call after it.
  do {
    const auto n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, input_.size()));
    in.read(input_.data(), static_cast<std::streamsize>(n));
    // The size taken before the loop decides how much is read: a file that shrinks meanwhile ends
    // here, and bytes added to it later are ignored.
    if (in.bad() || static_cast<std::size_t>(in.gcount()) != n) return kQvpakReadError;
    left -= n;
    Feed(std::string_view(input_.data(), n), left == 0, sink);
  } while (left > 0);
  return kQvpakOk;
}

void TResourceCompressor::CompressBytes(std::string_view bytes, const Sink& sink) {
  if (deflateReset(&z_->z) != Z_OK) throw EArchiveError("Error");
  filled_ = 0;
  Feed(bytes, true, sink);
}

std::string CompressResource(std::string_view bytes) {
  std::string out;
  TResourceCompressor compressor;
  compressor.CompressBytes(bytes, [&](std::string_view piece) { out.append(piece); });
  out.shrink_to_fit();
  return out;
}

// The compressor is local to the call, so calls on several threads share no zlib state or buffers.
TCompressedResource CompressResourceFile(std::string_view fileName) {
  TCompressedResource result;
  TResourceCompressor compressor;
  result.Error = compressor.CompressFile(fileName, [&](std::string_view piece) { result.Stream.append(piece); });
  // The sink may already have received pieces before a read error; they are dropped so that a
  // failed result carries no partial stream.
  if (result.Error != kQvpakOk) result.Stream = std::string();
  result.Stream.shrink_to_fit();
  return result;
}

namespace {
// kQvpakOk when an archive of this many records and data bytes stays within the format and sizeLimit.
std::int32_t LimitError(std::size_t records, std::int64_t dataSize, std::int64_t sizeLimit) {
  // The count is tested first, so the size below is worked out only for a table of at most 65535
  // records. A file exactly as large as sizeLimit still fits.
  if (records > kMaxArchiveRecords) return kQvpakTooManyRecords;
  // The whole file below the limit keeps every absolute offset and length a non-negative int32.
  const std::int64_t fileSize = static_cast<std::int64_t>(kArchiveHeaderSize + kArchiveRecordSize * records) + dataSize;
  return fileSize > sizeLimit ? kQvpakTooLarge : kQvpakOk;
}

TArchiveRec Record(const std::string& storedName, std::int32_t offset, std::int32_t length) {
  TArchiveRec rec{};
  auto entry = MakeEntryName(storedName);
  std::memcpy(rec.Name, entry.data(), entry.size());
  rec.Offset = offset;
  rec.Length = length;
  return rec;
}

// The header and the table, a resource's offset moved from the data area's start to the file's.
std::string EncodeHead(const std::vector<TArchiveRec>& table) {
  // The adds keep the count within 16 bits and every offset within 31 bits.
  const auto base = static_cast<std::int32_t>(kArchiveHeaderSize + kArchiveRecordSize * table.size());
  std::string head(kArchiveHeaderSize + kArchiveRecordSize * table.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(head.data());
  EncodeHeader(static_cast<std::uint16_t>(table.size()), out);
  out += kArchiveHeaderSize;
  for (const TArchiveRec& r : table) {
    // Works on a copy: the builder's table keeps its data-area offsets, so it can take more
    // records and be saved again with a different base.
    TArchiveRec saved = r;
    // Zero length marks a section, whose offset stays 0. A resource's stream is never empty, so
    // its length cannot be mistaken for that.
    if (saved.Length != 0) saved.Offset += base;
    EncodeRecord(saved, out);
    out += kArchiveRecordSize;
  }
  return head;
}
}  // namespace

TWADEditor_1::TWADEditor_1(std::int64_t sizeLimit)
    : sizeLimit_(std::clamp<std::int64_t>(sizeLimit, 0, kMaxArchiveFileSize)) {}

TWADEditor_1::~TWADEditor_1() { Clear(); }

// dataSize_ has to go back to 0 together with data_, or the next resource would get an offset past
// its stream. sizeLimit_ is kept.
void TWADEditor_1::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  dataSize_ = 0;
  table_.clear();
  table_.shrink_to_fit();
  lastError_ = kQvpakOk;
}

// Sets lastError_ only on failure; a successful add leaves the code of an earlier failure in
// place, so LastError means something only after a false result.
bool TWADEditor_1::Fits(std::size_t records, std::int64_t dataSize) {
  const std::int32_t error = LimitError(records, dataSize, sizeLimit_);
  if (error != kQvpakOk) lastError_ = error;
  return error == kQvpakOk;
}

bool TWADEditor_1::AddSection(std::string_view name) {
  const std::optional<std::string> stored = Utf8ToCp1251(name);
  if (!stored) {
    lastError_ = kQvpakNameNotCp1251;
    return false;
  }
  if (!Fits(table_.size() + 1, dataSize_)) return false;
  table_.push_back(Record(*stored, 0, 0));
  return true;
}

bool TWADEditor_1::AddResource(std::string_view fileName, std::string_view resourceName, bool AtFront) {
  return AddCompressed(CompressResourceFile(fileName), resourceName, AtFront);
}

bool TWADEditor_1::AddCompressed(TCompressedResource resource, std::string_view resourceName, bool AtFront) {
  if (resource.Error != kQvpakOk) {
    lastError_ = resource.Error;
    return false;
  }
  if (resource.Stream.empty()) throw EArchiveError("Error");  // not a zlib stream
  // The entry-name rule works on the stored bytes, so a name is cut at 16 Windows-1251 bytes.
  const std::optional<std::string> stored = Utf8ToCp1251(resourceName);
  if (!stored) {
    lastError_ = kQvpakNameNotCp1251;
    return false;
  }
  // The sum is taken in 64 bits because two sizes that each fit an int32 can exceed it together,
  // such as 1.5 GiB and 1 GiB. Past this check the narrowing casts below lose nothing.
  if (!Fits(table_.size() + 1,
            static_cast<std::int64_t>(dataSize_) + static_cast<std::int64_t>(resource.Stream.size())))
    return false;
  TArchiveRec rec = Record(*stored, dataSize_, static_cast<std::int32_t>(resource.Stream.size()));
  // Reserve both first so that running out of memory leaves the builder as it was.
  data_.reserve(data_.size() + 1);
  table_.reserve(table_.size() + 1);
  dataSize_ += rec.Length;
  data_.push_back(std::move(resource.Stream));
  // Only the table order changes. After a 100-byte A, a 40-byte B added at the front gives the
  // table B (offset 100), A (offset 0), while the data area stays A, B.
  if (AtFront)
    table_.insert(table_.begin(), rec);
  else
    table_.push_back(rec);
  return true;
}

void TWADEditor_1::SaveTo(std::string_view fileName) const {
  AtomicFileWriter file(fileName, UnableToWrite(fileName));
  file.Write(EncodeHead(table_));
  // The streams must go out in data_ order, since each offset is the sum of the lengths added
  // before it.
  for (const std::string& stream : data_) file.Write(stream);
  file.Commit();
}

// ---- TArchiveWriter ----

TArchiveWriter::TArchiveWriter(std::string_view fileName, std::size_t records, std::int64_t sizeLimit)
    : records_(records), sizeLimit_(std::clamp<std::int64_t>(sizeLimit, 0, kMaxArchiveFileSize)) {
  // The cap keeps an oversized announced count from reserving a huge table; such an archive fails
  // later, at the add that passes the limit.
  table_.reserve(std::min(records, kMaxArchiveRecords));
  Guarded([&] {
    file_ = std::make_unique<AtomicFileWriter>(fileName, UnableToWrite(fileName));
    // The place of the header and the table, which Commit fills in.
    const std::string zeros(std::min<std::size_t>(kArchiveHeaderSize + kArchiveRecordSize * records, 1 << 16), '\0');
    for (std::size_t left = kArchiveHeaderSize + kArchiveRecordSize * records; left > 0;) {
      const std::size_t n = std::min(left, zeros.size());
      file_->Write(zeros.data(), n);
      left -= n;
    }
  });
}

TArchiveWriter::~TArchiveWriter() = default;

template <class Write>
void TArchiveWriter::Guarded(Write write) {
  // Once a write has failed file_ is null, so nothing that uses it may run outside this check
  // before Commit has rethrown the failure.
  if (writeFailure_) return;  // the file is gone; the adds go on being checked
  try {
    write();
  } catch (const EWriteError&) {
    writeFailure_ = std::current_exception();
    file_.reset();
  }
}

bool TArchiveWriter::AddSection(std::string_view name) {
  if (givenUp_) throw std::logic_error("TArchiveWriter: an add after a failed one");
  const std::optional<std::string> stored = Utf8ToCp1251(name);
  lastError_ = stored ? LimitError(table_.size() + 1, dataSize_, sizeLimit_) : kQvpakNameNotCp1251;
  if (lastError_ != kQvpakOk) {
    givenUp_ = true;
    return false;
  }
  table_.push_back(Record(*stored, 0, 0));
  return true;
}

void TArchiveWriter::Append(std::string_view piece) {
  if (piece.empty()) return;
  // Counted even when the file is gone, so later adds meet the same limits as if the writes had
  // worked. The 64-bit total can pass 2 GiB here; AddCompressed checks it before narrowing.
  dataSize_ += static_cast<std::int64_t>(piece.size());
  Guarded([&] { file_->Write(piece); });
}

bool TArchiveWriter::AddCompressed(TCompressedResource resource, std::string_view resourceName) {
  if (givenUp_) throw std::logic_error("TArchiveWriter: an add after a failed one");
  // The checks and their order are TWADEditor_1::AddCompressed's.
  lastError_ = resource.Error;
  if (lastError_ == kQvpakOk) {
    // The remaining bytes are written before the name and limits are checked, which is harmless
    // because a failed check gives up the whole archive. After two 256 KiB pieces and a final
    // Stream of 10 bytes, the record's length is 524298.
    Append(resource.Stream);
    if (dataSize_ == recordStart_) throw EArchiveError("Error");  // not a zlib stream
    const std::optional<std::string> stored = Utf8ToCp1251(resourceName);
    lastError_ = stored ? LimitError(table_.size() + 1, dataSize_, sizeLimit_) : kQvpakNameNotCp1251;
    if (lastError_ == kQvpakOk) {
      table_.push_back(Record(*stored, static_cast<std::int32_t>(recordStart_),
                              static_cast<std::int32_t>(dataSize_ - recordStart_)));
      recordStart_ = dataSize_;
      return true;
    }
  }
  givenUp_ = true;
  return false;
}

void TArchiveWriter::Commit() {
  // The head must fill exactly the space kept for it: fewer records would leave a gap before the
  // data and more would overwrite it. Unequal dataSize_ and recordStart_ mean that pieces were
  // appended without an AddCompressed to end them.
  if (givenUp_ || table_.size() != records_ || dataSize_ != recordStart_)
    throw std::logic_error("TArchiveWriter: the records added are not the ones announced");
  if (writeFailure_) std::rethrow_exception(writeFailure_);
  file_->WriteAt(0, EncodeHead(table_));
  file_->Commit();
}

}  // namespace vesmer
