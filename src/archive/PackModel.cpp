#include "archive/PackModel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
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
struct Job {
  std::string Path;
  bool Found = true;
  TCompressedResource Result;
  std::exception_ptr Failure;
};

// Compresses every job, the earliest first; jobs after the first failure are skipped, since packing
// stops there anyway. With progress, the caller's thread only waits and reports each finished job
// (a step that also keeps the windows painted), while `threads` threads compress.
void CompressAll(std::vector<Job>& jobs, unsigned threads, IProgress* progress) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> firstFailure{jobs.size()};
  std::mutex m;
  std::condition_variable oneMore;
  std::size_t finished = 0;  // jobs done or skipped, under m
  auto fail = [&](std::size_t i) {
    std::size_t seen = firstFailure.load();
    while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
    }
  };
  auto compress = [&](Job& job, std::size_t i) {
    if (!job.Found) {
      job.Result.Error = kQvpakCantOpen;
      fail(i);
      return;
    }
    try {
      job.Result = CompressResourceFile(job.Path);
      if (job.Result.Error != kQvpakOk) fail(i);
    } catch (...) {
      job.Failure = std::current_exception();
      fail(i);
    }
  };
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      if (i <= firstFailure.load()) compress(jobs[i], i);
      {
        std::lock_guard<std::mutex> lock(m);
        ++finished;
      }
      oneMore.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = progress ? 0 : 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads then; this one works too
    }
  }
  if (!progress || pool.empty()) work();
  std::size_t reported = 0;
  while (progress && reported < jobs.size()) {
    std::unique_lock<std::mutex> lock(m);
    oneMore.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished > reported; });
    const std::size_t now = finished;
    lock.unlock();
    for (; reported < now; ++reported) progress->StepProgress();
  }
  for (std::thread& t : pool) t.join();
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

  // More threads than the CPUs this one may use would only wait for each other (and hold a
  // compressed file each).
  if (threads == 0) threads = UsableCpuCount();
  // One step per file, then one for writing the archive (the last step closes the progress).
  if (progress) progress->StartProgress(static_cast<int>(jobs.size()) + 1);
  struct Finish {  // the last step, however packing ends
    IProgress* p;
    ~Finish() {
      if (p) p->StepProgress();
    }
  } finish{progress};
  CompressAll(jobs, static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1))),
              progress);

  TWADEditor_1 builder;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TPackItem& item = items[i];
    bool added;
    if (item.IsSection) {
      added = builder.AddSection(item.Name);
    } else {
      Job& job = jobs[*jobOf[i]];
      if (!job.Found) ShowMessage(FileNotFoundMessage(job.Path));
      if (job.Failure) std::rethrow_exception(job.Failure);
      added = builder.AddCompressed(std::move(job.Result), item.Name, false);
    }
    if (!added) {
      std::string why = builder.GetLastErrorStr();
      if (builder.LastError() == kQvpakNameNotCp1251) why += ": " + item.Name;
      ShowMessage(item.Prefix + " QVPAK Error: " + why);
      return false;
    }
  }
  builder.SaveTo(archivePath);
  return true;
}

}  // namespace vesmer
