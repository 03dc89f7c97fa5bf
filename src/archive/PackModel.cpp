#include "archive/PackModel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "archive/CheckTexts.h"
#include "archive/WADEDITOR.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace vesmer {

namespace {
TPackItem Section(const char* name, const char* prefix) {
  TPackItem item;
  item.IsSection = true;
  item.Name = name;
  item.Prefix = prefix;
  return item;
}

TPackItem Resource(TPackItem::TRole role, std::string name, std::string stored, std::string extension,
                   const char* prefix, Wording label, std::size_t animation = 0) {
  TPackItem item;
  item.Role = role;
  item.Animation = animation;
  item.Name = std::move(name);
  item.StoredName = std::move(stored);
  item.Extension = std::move(extension);
  item.Prefix = prefix;
  item.Label = EnglishWording(label);
  item.LabelWords = std::move(label);
  return item;
}

bool Exists(std::string_view storedName, const std::string& path) {
  // "N/A" means no file: a folder N holding A.WAV must not turn it into one.
  return storedName != kNoFile && FileExists(path);
}
}  // namespace

std::vector<TPackItem> ModelPackList(const std::string& descriptionPath, const EditorCatalogue& catalogue,
                                     const TModel& model) {
  std::vector<TPackItem> items;
  items.push_back(Section("TEXT", "[MODEL]"));
  items.push_back(Resource(TPackItem::Description, "MODEL", descriptionPath, "", "[MODEL]",
                           Worded("ResourceDescription")));
  items.push_back(Section("SOUNDS", "[SOUNDS]"));
  auto sounds = [&](const std::vector<TSoundRec>& list, std::size_t count, const char* key) {
    count = std::min(count, list.size());
    for (std::size_t i = 0; i < count; ++i)
      items.push_back(Resource(TPackItem::Sound, ResourceName(list[i].FileName), list[i].FileName, ".WAV", "[SOUNDS]",
                               Worded(key, {PlainText(std::to_string(i + 1))})));
  };
  sounds(model.PainSounds, model.PainCount, "ResourcePainSound");
  sounds(model.DieSounds, model.DieCount, "ResourceDeathSound");
  items.push_back(Section("TEXTURES", "[TEXTURES]"));
  items.push_back(Resource(TPackItem::GibsPicture, "GIBS", model.GibsResource, ".TGA", "[TEXTURES]",
                           Worded("ResourceGibsPicture")));
  items.push_back(Resource(TPackItem::GibsMask, "GIBSMASK", model.GibsMask, ".TGA", "[TEXTURES]",
                           Worded("ResourceGibsMask")));
  for (std::size_t i = 0; i < catalogue.AnimationKinds.size(); ++i) {
    const std::string& id = catalogue.AnimationKinds[i].ID;
    std::string sheet(kNoFile), mask(kNoFile);
    if (i < model.Animations.size()) {
      sheet = model.Animations[i].Resource;
      mask = model.Animations[i].Mask;
    }
    items.push_back(Resource(TPackItem::Sheet, ResourceName(sheet), sheet, ".TGA", "[TEXTURES]",
                             Worded("ResourceSheet", {PlainText(id)}), i));
    items.push_back(Resource(TPackItem::Mask, ResourceName(mask), mask, ".TGA", "[TEXTURES]",
                             Worded("ResourceMask", {PlainText(id)}), i));
  }
  return items;
}

bool ResolveResourceFile(std::string& path, std::string_view extension, std::string_view modelFolder,
                         std::vector<std::string>* tried) {
  const std::string stored = path;
  auto attempt = [&] {
    // Without a model folder the last try is the one before: it is listed once.
    if (tried && (tried->empty() || tried->back() != path)) tried->push_back(path);
    return Exists(stored, path);
  };
  if (attempt()) return true;
  // Letter case aside, as every file is looked up: "walk.tga" already names walk.TGA, and a ".TGA"
  // put after it would name a file nobody made.
  if (FoldedUtf8(path).find(FoldedUtf8(extension)) == std::string::npos) {
    path += extension;
    if (attempt()) return true;
  }
  path.insert(0, modelFolder);
  return attempt();
}

std::vector<TCarriedResource> ResourcesNotBeside(const EditorCatalogue& catalogue, const TModel& model,
                                                 const std::string& modelFolder, const std::string& newFolder) {
  std::vector<TCarriedResource> carried;
  for (const TPackItem& item : ModelPackList("", catalogue, model)) {
    if (item.IsSection || item.Role == TPackItem::Description || item.StoredName == kNoFile) continue;
    // Saved there, the file names it by its bare name, found beside it with or without the extension.
    const std::string bare = ResourceName(item.StoredName);
    if (FileExists(newFolder + bare) || FileExists(newFolder + bare + item.Extension)) continue;
    std::string source = item.StoredName;
    if (!ResolveResourceFile(source, item.Extension, modelFolder)) continue;
    // The name as it is on disk: the lookup found it in another letter case, perhaps.
    if (const auto real = ResolveFile(source))
      if (const auto name = FromNativePath(*real)) source = *name;
    carried.push_back({item.Label, item.LabelWords, source});
  }
  return carried;
}

std::string FileNotFoundMessage(std::string_view path) { return "File not found: \n\r" + std::string(path); }

unsigned UsableCpuCount() {
#ifdef __linux__
  // A machine of more CPUs than a mask of the default size holds (1024) needs a larger one.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(bytes, set);
    const bool got = sched_getaffinity(0, bytes, set) == 0;
    const int error = errno;
    const int count = got ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (got) return static_cast<unsigned>(std::max(count, 1));
    if (error != EINVAL) break;
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {
// Input bytes that warrant a thread of their own: below about this much a thread costs more to
// start, and its zlib state and buffers more to fault in, than its share of the work saves.
constexpr std::uint64_t kBytesPerThread = std::uint64_t(256) << 10;
// Stream bytes held for records not yet written, per compressing thread: the records after the
// one being written wait in memory up to this, so that threads need not wait for the one ahead.
constexpr std::size_t kHeldPerThread = std::size_t(2) << 20;

struct Job {
  std::string Path;
  bool Found = true;
  // Set by the thread that compresses it, read by others once Done (under the packer's mutex).
  std::int32_t Error = kQvpakOk;
  std::exception_ptr Failure;
  // Under the packer's mutex:
  bool Done = false;
  std::vector<std::string> Held;  // pieces of its stream made before its record was the next to write
};

// Thrown inside a compression whose result is no longer wanted (packing stops before its record).
struct Abandoned {};

// Compresses the jobs on several threads at once and writes their records in table order as they
// are ready: the record being written takes its stream straight from its thread, the records after
// it hold what they made in pieces (from a pool, reused), at most a budget of them; a thread whose
// next piece would pass it waits until its record is the next. So memory is about the threads'
// buffers and the budget, whatever the files' sizes. The first record that fails stops everything;
// the caller reports it.
class Packer {
 public:
  Packer(const std::vector<TPackItem>& items, const std::vector<std::optional<std::size_t>>& jobOf,
         std::vector<Job>& jobs, TArchiveWriter& writer, std::size_t heldBudget)
      : items_(items), jobOf_(jobOf), jobs_(jobs), writer_(writer), heldBudget_(heldBudget) {
    std::lock_guard<std::mutex> lock(m_);
    Advance();  // the sections before the first file
  }

  // A thread's part: jobs in table order until none is left or packing stops.
  void Work() {
    std::optional<TResourceCompressor> compressor;  // made for the first job: a thread may find none
    for (;;) {
      std::size_t i;
      {
        std::lock_guard<std::mutex> lock(m_);
        if (stop_ || next_ >= jobs_.size()) break;
        i = next_++;
      }
      if (!compressor) compressor.emplace();
      Run(*compressor, i);
    }
  }
  // The same where the compressor cannot be made: the failure stops packing like a record's.
  void WorkGuarded() {
    try {
      Work();
    } catch (...) {
      std::lock_guard<std::mutex> lock(m_);
      Stop(std::current_exception());
    }
  }

  // Waits until a job more is done than `seen`, or at most `wait`; the jobs done (or given up).
  std::size_t WaitForMore(std::size_t seen, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(m_);
    changed_.wait_for(lock, wait, [&] { return finished_ > seen || stop_ || head_ == items_.size(); });
    return finished_;
  }
  bool Over() {
    std::lock_guard<std::mutex> lock(m_);
    return stop_ || head_ == items_.size();
  }
  void Cancel() {
    std::lock_guard<std::mutex> lock(m_);
    Stop(nullptr);
  }

  // Once every thread is done: the record packing stopped at, if any, and what was thrown, if anything.
  std::optional<std::size_t> FailedItem() const { return failedItem_; }
  std::exception_ptr Thrown() const { return thrown_; }

 private:
  void Run(TResourceCompressor& compressor, std::size_t i) {
    Job& job = jobs_[i];
    try {
      if (!job.Found)
        job.Error = kQvpakCantOpen;
      else if (!Skipped(i))
        job.Error = compressor.CompressFile(job.Path, [&](std::string_view piece) { Offer(i, piece); });
    } catch (const Abandoned&) {
    } catch (...) {
      job.Failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(m_);
    job.Done = true;
    ++finished_;
    if (job.Error != kQvpakOk || job.Failure) firstFailedJob_ = std::min(firstFailedJob_, i);
    Advance();
    changed_.notify_all();
  }

  // A job after one that failed is not compressed: packing stops at that one anyway.
  bool Skipped(std::size_t i) {
    std::lock_guard<std::mutex> lock(m_);
    return stop_ || i > firstFailedJob_;
  }

  bool IsNext(std::size_t job) const {
    return head_ < items_.size() && !items_[head_].IsSection && *jobOf_[head_] == job;
  }

  // A piece of job i's stream: written when its record is the next, else held.
  void Offer(std::size_t i, std::string_view piece) {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      if (stop_ || i > firstFailedJob_) throw Abandoned{};
      if (IsNext(i)) {
        writer_.Append(piece);
        return;
      }
      if (held_ + TResourceCompressor::kPieceSize <= heldBudget_) break;
      changed_.wait(lock);
    }
    std::string copy;
    if (!pool_.empty()) {
      copy = std::move(pool_.back());
      pool_.pop_back();
    }
    copy.reserve(TResourceCompressor::kPieceSize);
    copy.assign(piece);
    jobs_[i].Held.push_back(std::move(copy));
    held_ += TResourceCompressor::kPieceSize;
  }

  // Adds every record that is ready, from head_ on; under m_.
  void Advance() {
    try {
      while (!stop_ && head_ < items_.size()) {
        const TPackItem& item = items_[head_];
        if (item.IsSection) {
          if (!writer_.AddSection(item.Name)) return Stop(nullptr);
          ++head_;
          continue;
        }
        Job& job = jobs_[*jobOf_[head_]];
        // Its record is the next: what it made so far goes out, the rest comes straight from its thread.
        if (!job.Held.empty()) {
          for (std::string& piece : job.Held) {
            writer_.Append(piece);
            piece.clear();
            pool_.push_back(std::move(piece));
          }
          held_ -= job.Held.size() * TResourceCompressor::kPieceSize;
          job.Held.clear();
          changed_.notify_all();
        }
        if (!job.Done) return;
        if (job.Failure) return Stop(nullptr);
        if (!writer_.AddCompressed({job.Error, {}}, item.Name)) return Stop(nullptr);
        ++head_;
      }
      changed_.notify_all();
    } catch (...) {
      Stop(std::current_exception());
    }
  }

  // Packing stops at head_; under m_.
  void Stop(std::exception_ptr thrown) {
    if (stop_) return;
    stop_ = true;
    failedItem_ = head_;
    thrown_ = std::move(thrown);
    changed_.notify_all();
  }

  const std::vector<TPackItem>& items_;
  const std::vector<std::optional<std::size_t>>& jobOf_;
  std::vector<Job>& jobs_;
  TArchiveWriter& writer_;
  const std::size_t heldBudget_;

  std::mutex m_;
  std::condition_variable changed_;  // a job done, a record written, held pieces freed, or the stop
  std::size_t next_ = 0;             // the next job to start
  std::size_t head_ = 0;             // the next record to add
  std::size_t finished_ = 0;         // jobs done or given up
  std::size_t firstFailedJob_ = SIZE_MAX;
  std::size_t held_ = 0;           // bytes of the held pieces' buffers
  std::vector<std::string> pool_;  // emptied pieces, for the next held ones
  bool stop_ = false;
  std::optional<std::size_t> failedItem_;
  std::exception_ptr thrown_;
};

// The threads worth starting for these files: each with kBytesPerThread of input at least.
unsigned ThreadsFor(const std::vector<Job>& jobs) {
  std::uint64_t bytes = 0;
  for (const Job& job : jobs) {
    if (!job.Found) continue;
    std::error_code ec;
    if (const auto path = ResolveFile(job.Path)) {
      const std::uintmax_t size = std::filesystem::file_size(*path, ec);
      if (!ec) bytes += size;
    }
  }
  return static_cast<unsigned>(std::min<std::uint64_t>((bytes + kBytesPerThread - 1) / kBytesPerThread, UINT_MAX));
}
}  // namespace

bool PackModel(const std::string& descriptionPath, const std::string& modelFolder, const EditorCatalogue& catalogue,
               const TModel& model, const std::string& archivePath, unsigned threads, IProgress* progress) {
  if (descriptionPath.empty()) {
    ShowMessage(kNoDescriptionFileMessage);
    return false;
  }
  const std::vector<TPackItem> items = ModelPackList(descriptionPath, catalogue, model);

  // Resolving is cheap and shows nothing yet; its messages come in table order below.
  std::vector<Job> jobs;
  std::vector<std::optional<std::size_t>> jobOf(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].IsSection) continue;
    Job job;
    job.Path = items[i].StoredName;
    if (!items[i].Extension.empty()) job.Found = ResolveResourceFile(job.Path, items[i].Extension, modelFolder);
    jobOf[i] = jobs.size();
    jobs.push_back(std::move(job));
  }

  // More threads than the CPUs this one may use would only wait for each other, and more than the
  // files or their bytes warrant would cost more than they save.
  if (threads == 0) threads = std::min(UsableCpuCount(), std::max(ThreadsFor(jobs), 1u));
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));
  // One step per file, then one for writing the archive (the last step closes the progress).
  if (progress) progress->StartProgress(static_cast<int>(jobs.size()) + 1);
  std::size_t reported = 0;
  struct Finish {  // the steps not made yet, however packing ends
    IProgress* p;
    std::size_t files;
    std::size_t& reported;
    ~Finish() {
      if (!p) return;
      for (; reported < files; ++reported) p->StepProgress();
      p->StepProgress();
    }
  } finish{progress, jobs.size(), reported};

  // A failure to write is kept by the writer until the end: a file that fails is reported first.
  TArchiveWriter writer(archivePath, items.size());
  Packer packer(items, jobOf, jobs, writer, kHeldPerThread * threads);
  {
    // With progress, this thread only waits and reports each file done (a step that also keeps the
    // windows painted) while `threads` threads compress; without, it is one of them.
    std::vector<std::thread> pool;
    struct Join {
      std::vector<std::thread>& pool;
      ~Join() {
        for (std::thread& t : pool) t.join();
      }
    } join{pool};
    for (unsigned t = progress ? 0 : 1; t < threads; ++t) {
      try {
        pool.emplace_back([&packer] { packer.WorkGuarded(); });
      } catch (const std::system_error&) {
        break;  // fewer threads then; this one works too
      }
    }
    if (!progress || pool.empty()) packer.WorkGuarded();
    try {
      while (progress && !packer.Over()) {
        const std::size_t now = packer.WaitForMore(reported, std::chrono::milliseconds(50));
        for (; reported < now; ++reported) progress->StepProgress();
      }
    } catch (...) {
      packer.Cancel();  // the threads stop at their next piece rather than finish for nothing
      throw;
    }
  }

  if (packer.Thrown()) std::rethrow_exception(packer.Thrown());
  if (const std::optional<std::size_t> failed = packer.FailedItem()) {
    const TPackItem& item = items[*failed];
    if (!item.IsSection) {
      const Job& job = jobs[*jobOf[*failed]];
      if (!job.Found) ShowMessage(FileNotFoundMessage(job.Path));
      if (job.Failure) std::rethrow_exception(job.Failure);
    }
    std::string why = writer.GetLastErrorStr();
    if (writer.LastError() == kQvpakNameNotCp1251) why += ": " + item.Name;
    // The archive is not what could not be opened: the file being added is, and it is named.
    if (writer.LastError() == kQvpakCantOpen && !item.IsSection) why += ": " + jobs[*jobOf[*failed]].Path;
    ShowMessage(item.Prefix + " QVPAK Error: " + why);
    return false;
  }
  writer.Commit();
  return true;
}

}  // namespace vesmer
