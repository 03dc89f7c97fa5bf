/*
 * Keeps an archive under construction as a table of fixed-size records and a list of compressed
 * streams. A resource goes from file to buffer to zlib stream without touching the builder;
 * AddCompressed then checks the name and the limits and stores stream and record together. Offsets
 * stay relative to the data area until SaveTo, because the table's final size, and so the place
 * where the data starts, is known only then. An add that returns false leaves its reason in
 * lastError_, which a later successful add does not reset.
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
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer {

// A code outside the list still gets a text: -42 gives "QVPAK error -42".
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

std::string CompressResource(std::string_view bytes) {
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) throw EArchiveError("Error");
  // zlib counts in 32-bit units; inputs beyond that go in slices, which gives the same stream.
  constexpr std::size_t kSlice = UINT_MAX;
  std::string out;
  try {
    // deflateBound covers a whole stream made in one go, so the growth step in the loop is
    // normally idle. The estimate by hand serves sizes for which uLong might not hold the result.
    std::size_t bound = bytes.size() <= ULONG_MAX / 2
                            ? static_cast<std::size_t>(deflateBound(&z, static_cast<uLong>(bytes.size())))
                            : bytes.size() + bytes.size() / 1000 + 64;
    out.resize(bound);
  } catch (...) {
    // z owns memory that no destructor frees, so it must be released before the exception leaves.
    deflateEnd(&z);
    throw;
  }
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  std::size_t outPos = 0;
  int ret = Z_OK;
  for (;;) {
    if (outPos == out.size()) {
      try {
        out.resize(out.size() + out.size() / 2 + 64);
      } catch (...) {
        deflateEnd(&z);
        throw;
      }
    }
    auto inSlice = static_cast<uInt>(std::min(inLeft, kSlice));
    auto outSlice = static_cast<uInt>(std::min(out.size() - outPos, kSlice));
    // The pointers are set anew each round because a resize may have moved the buffer. The
    // const_cast only satisfies the field's type; deflate does not write to its input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = inSlice;
    z.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
    z.avail_out = outSlice;
    // Z_FINISH starts once the rest fits one slice and, as inLeft only falls, stays in force on
    // later rounds, which zlib requires. Empty input finishes at once and still yields a complete
    // short stream.
    ret = deflate(&z, inLeft <= kSlice ? Z_FINISH : Z_NO_FLUSH);
    std::size_t used = inSlice - z.avail_in;
    std::size_t made = outSlice - z.avail_out;
    in += used;
    inLeft -= used;
    outPos += made;
    if (ret == Z_STREAM_END) break;
    // Z_BUF_ERROR after some progress only means that this round's room ran out, so the loop goes
    // on. Without progress the next round would be the same again, without end.
    if ((ret != Z_OK && ret != Z_BUF_ERROR) || (used == 0 && made == 0 && ret == Z_BUF_ERROR)) {
      deflateEnd(&z);
      throw EArchiveError("Error");
    }
  }
  if (deflateEnd(&z) != Z_OK) throw EArchiveError("Error");
  out.resize(outPos);
  out.shrink_to_fit();
  return out;
}

TCompressedResource CompressResourceFile(std::string_view fileName) {
  TCompressedResource result;
  std::optional<fs::path> found = ResolveFile(fileName);
  if (!found) {
    result.Error = kQvpakCantOpen;
    return result;
  }
  std::ifstream in(*found, std::ios::binary);
  if (!in) {
    result.Error = kQvpakCantOpen;
    return result;
  }
  std::error_code ec;
  std::uintmax_t size = fs::file_size(*found, ec);
  if (ec) throw EArchiveError("Unable to take the size of " + std::string(fileName));
  if (size > std::string().max_size()) throw std::bad_alloc();
  std::string buffer(static_cast<std::size_t>(size), '\0');
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  // A file that shrank after its size was taken is refused here instead of being packed in part.
  // An empty file passes with 0 bytes read.
  if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
    result.Error = kQvpakReadError;
    return result;
  }
  in.close();
  result.Stream = CompressResource(buffer);
  return result;
}

// A negative limit becomes 0, under which no add succeeds: even one section needs 8 + 24 = 32
// bytes.
TWADEditor_1::TWADEditor_1(std::int64_t sizeLimit)
    : sizeLimit_(std::clamp<std::int64_t>(sizeLimit, 0, kMaxArchiveFileSize)) {}

TWADEditor_1::~TWADEditor_1() { Clear(); }

void TWADEditor_1::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  dataSize_ = 0;
  table_.clear();
  table_.shrink_to_fit();
  lastError_ = kQvpakOk;
}

// Takes the totals as they would be after the add. Two records and 100 bytes of data, for example,
// make 8 + 48 + 100 = 156 bytes.
bool TWADEditor_1::Fits(std::size_t records, std::int64_t dataSize) {
  if (records > kMaxArchiveRecords) {
    lastError_ = kQvpakTooManyRecords;
    return false;
  }
  // The whole file below the limit keeps every absolute offset and length a non-negative int32.
  std::int64_t fileSize = static_cast<std::int64_t>(kArchiveHeaderSize + kArchiveRecordSize * records) + dataSize;
  if (fileSize > sizeLimit_) {
    lastError_ = kQvpakTooLarge;
    return false;
  }
  return true;
}

bool TWADEditor_1::AddSection(std::string_view name) {
  const std::optional<std::string> stored = Utf8ToCp1251(name);
  if (!stored) {
    lastError_ = kQvpakNameNotCp1251;
    return false;
  }
  if (!Fits(table_.size() + 1, dataSize_)) return false;
  TArchiveRec rec{};
  auto entry = MakeEntryName(*stored);
  std::memcpy(rec.Name, entry.data(), entry.size());
  rec.Offset = 0;
  rec.Length = 0;
  table_.push_back(rec);
  return true;
}

// The file is read and compressed before the name is looked at, so when both are bad the file's
// error is the one reported.
bool TWADEditor_1::AddResource(std::string_view fileName, std::string_view resourceName, bool AtFront) {
  return AddCompressed(CompressResourceFile(fileName), resourceName, AtFront);
}

bool TWADEditor_1::AddCompressed(TCompressedResource resource, std::string_view resourceName, bool AtFront) {
  if (resource.Error != kQvpakOk) {
    lastError_ = resource.Error;
    return false;
  }
  // An empty stream would also give a record of Length 0, which marks a section.
  if (resource.Stream.empty()) throw EArchiveError("Error");  // not a zlib stream
  // The entry-name rule works on the stored bytes, so a name is cut at 16 Windows-1251 bytes.
  const std::optional<std::string> stored = Utf8ToCp1251(resourceName);
  if (!stored) {
    lastError_ = kQvpakNameNotCp1251;
    return false;
  }
  // Both sizes are widened before the sum, which could overflow 32 bits; the narrowing casts below
  // rely on this check.
  if (!Fits(table_.size() + 1,
            static_cast<std::int64_t>(dataSize_) + static_cast<std::int64_t>(resource.Stream.size())))
    return false;
  TArchiveRec rec{};
  auto entry = MakeEntryName(*stored);
  std::memcpy(rec.Name, entry.data(), entry.size());
  // The total so far is where this stream starts: streams of 30 and 50 bytes get offsets 0 and 30
  // and leave dataSize_ at 80.
  rec.Offset = dataSize_;
  rec.Length = static_cast<std::int32_t>(resource.Stream.size());
  // Reserve both first so that running out of memory leaves the builder as it was.
  data_.reserve(data_.size() + 1);
  table_.reserve(table_.size() + 1);
  dataSize_ += rec.Length;
  data_.push_back(std::move(resource.Stream));
  // Each record carries its own offset, so inserting one at the front leaves the others valid.
  if (AtFront)
    table_.insert(table_.begin(), rec);
  else
    table_.push_back(rec);
  return true;
}

void TWADEditor_1::SaveTo(std::string_view fileName) const {
  // The adds keep the count within 16 bits and every offset within 31 bits.
  const auto count = static_cast<std::uint16_t>(table_.size());
  const auto base = static_cast<std::int32_t>(kArchiveHeaderSize + kArchiveRecordSize * table_.size());
  std::string head(kArchiveHeaderSize + kArchiveRecordSize * table_.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(head.data());
  EncodeHeader(count, out);
  out += kArchiveHeaderSize;
  for (const TArchiveRec& r : table_) {
    TArchiveRec saved = r;
    // With three records base is 8 + 72 = 80, so a stream at 30 is saved as 110, while a section
    // keeps Offset 0. Only the copy is changed, so table_ stays relative for another save.
    if (saved.Length != 0) saved.Offset += base;
    EncodeRecord(saved, out);
    out += kArchiveRecordSize;
  }
  AtomicFileWriter file(fileName, UnableToWrite(fileName));
  file.Write(head);
  // The streams go out in data_ order, not table order, since the offsets were counted along it.
  for (const std::string& stream : data_) file.Write(stream);
  file.Commit();
}

}  // namespace vesmer
