// A test host for the engine's jobs: an in-memory source and a recording
// sink and browse callback, and the fixtures that point the engine at a
// core of the test's choosing (the scripted fake, the real core, or none).
#ifndef SERVER_ENGINE_TESTDATA_TEST_HOST_H_
#define SERVER_ENGINE_TESTDATA_TEST_HOST_H_

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "data/compiler/dictionary_compiler.h"
#include "platform/bstr.h"
#include "platform/com_object.h"
#include "platform/sync.h"
#include "server/engine/core_binding.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/request_options.h"
#include "server/engine/testdata/fake_core_script.h"
#include "server/support/system/data_folder.h"
#include "server/support/threads/thread.h"

namespace maravel::test_host {

// One option element of a request's options text.
inline std::u16string Item(std::u16string_view name, std::u16string_view value) {
  return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
         u"</t:Option>";
}

// The options of a request, loaded from its options text.
inline RequestOptions Options(const std::u16string& text) {
  RequestOptions options;
  options.Load(text);
  return options;
}

// `text` for a test message: ASCII kept, every other unit shown as '?'.
inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out += unit < 128 ? static_cast<char>(unit) : '?';
  return out;
}

// A BSTR owned by the test.
using Bstr = platform::ScopedBstr;

// Gives the pieces in order, then empty pieces. The read numbered
// `fail_at` (from 0) fails with E_FAIL instead. Reads run on the job's
// worker, which holds the engine lock.
class MemorySource : public platform::ComObjectRoot<ITranslationSource> {
 public:
  explicit MemorySource(std::vector<std::u16string> pieces, int fail_at = -1)
      : pieces_(std::move(pieces)), fail_at_(fail_at) {}

  HRESULT ReadText(BSTR* piece) override {
    int read = reads_++;
    *piece = nullptr;
    if (on_read) on_read(read);
    if (read == fail_at_) return platform::kEFail;
    const std::u16string text =
        static_cast<size_t>(read) < pieces_.size() ? pieces_[read] : std::u16string();
    *piece = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    return platform::kSOk;
  }

  int reads() const { return reads_; }

  // Runs at the start of each read, with its number.
  std::function<void(int)> on_read;

 private:
  std::vector<std::u16string> pieces_;
  int fail_at_;
  int reads_ = 0;
};

// Records every fragment and completion. The write numbered `fail_write_at`
// answers `write_failure`; `on_write` runs inside each WriteText, `on_done`
// inside Done.
class RecordingSink : public platform::ComObjectRoot<ITranslationSink> {
 public:
  HRESULT WriteText(BSTR fragment) override {
    int write = writes_++;
    if (on_write) on_write(write);
    if (write == fail_write_at) return write_failure;
    fragments.emplace_back(platform::BstrView(fragment));
    return platform::kSOk;
  }
  HRESULT Done(BYTE success) override {
    done.push_back(success);
    if (on_done) on_done();
    return platform::kSOk;
  }

  std::vector<std::u16string> fragments;
  std::vector<BYTE> done;
  int fail_write_at = -1;
  HRESULT write_failure = platform::kEFail;
  std::function<void()> on_done;
  // Runs at the start of each write, with its number.
  std::function<void(int)> on_write;

 private:
  int writes_ = 0;
};

// Records every entry and completion; `on_done` runs inside Done.
class RecordingCallback : public platform::ComObjectRoot<IDictionaryBrowseCallback> {
 public:
  HRESULT WriteEntry(BSTR entry) override {
    entries.emplace_back(platform::BstrView(entry));
    return platform::kSOk;
  }
  HRESULT Done(BYTE success) override {
    done.push_back(success);
    if (on_done) on_done();
    return platform::kSOk;
  }
  std::vector<std::u16string> entries;
  std::vector<BYTE> done;
  // Runs inside Done.
  std::function<void()> on_done;
};

// Holds one reference to a new COM object for the test's lifetime.
template <typename T>
class Owned {
 public:
  template <typename... Args>
  explicit Owned(Args&&... args) : object_(new T(std::forward<Args>(args)...)) {
    object_->AddRef();
  }
  ~Owned() { object_->Release(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return object_; }
  T* get() const { return object_; }

 private:
  T* object_;
};

// Starts a job worker the way the engine object does, waits for it while
// dispatching messages, and returns its final state.
template <typename Worker>
int32_t RunJob(Worker* worker) {
  worker->Start();
  worker->PumpUntilDone();
  // The done event comes just before the state settles: wait for the end.
  platform::WaitForSingleObject(worker->handle(), platform::kInfinite);
  int32_t state = worker->state();
  worker->Release();
  return state;
}

inline std::string BinFolder() { return VESK_BIN_DIR; }

// Points the data folder at `folder` and loads the core found there afresh.
inline void UseDataFolder(const std::string& folder) {
  SetDataFolderForTesting(folder);
  CoreBinding::Instance().Reload();
}

// A data folder of the test's own in a temporary folder, holding a copy of
// the core library from `core_folder` (none when empty), loaded afresh; the
// script is published for the fake core. Removed again by TearDown.
class CoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("engine_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    fake_core::PublishScript(&script_);
  }
  void TearDown() override {
    CoreBinding::Instance().Unload();
    fake_core::PublishScript(nullptr);
    std::filesystem::remove_all(folder_);
  }

  // Copies the core library of `core_folder` into the data folder and
  // loads it.
  void LoadCoreFrom(const std::string& core_folder) {
    if (!core_folder.empty()) {
      std::filesystem::copy_file(std::filesystem::path(core_folder) / "libvesk.so",
                                 folder_ / "libvesk.so",
                                 std::filesystem::copy_options::overwrite_existing);
    } else {
      std::filesystem::remove(folder_ / "libvesk.so");
    }
    UseDataFolder(folder_.string());
  }
  void LoadFakeCore() { LoadCoreFrom(BinFolder() + "/fakecore"); }
  void LoadFakeCoreWithoutClose() { LoadCoreFrom(BinFolder() + "/fakecore_noclose"); }
  void LoadNoCore() { LoadCoreFrom(""); }

  // Creates an empty file below the data folder (folders made as needed).
  void MakeFile(const std::string& relative) {
    std::filesystem::path path = folder_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr) std::fclose(file);
  }

  // Writes a dictionary of one article, as the dictionary server writes
  // them, below the data folder: `prefix` + `ending` + ".dic" and its index
  // `prefix` + `ending` + ".NDH" (folders made as needed). Only test
  // programs that link the data compiler may call it.
  void MakeDictionary(const std::string& prefix, const std::string& ending = "_er") {
    const std::filesystem::path path = folder_ / prefix;
    std::filesystem::create_directories(path.parent_path());
    const std::string source = path.string() + ".source";
    std::ofstream(source) << "direction ER\narticle kettle\ntr \xD1\x87\xD0\xB0\xD0\xB9"
                             "\xD0\xBD\xD0\xB8\xD0\xBA\n";
    const vesk::CompiledDictionary compiled = vesk::CompileDictionary(vesk::SourceText(source));
    std::filesystem::remove(source);
    std::ofstream(path.string() + ending + ".dic", std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.data.data()),
               static_cast<std::streamsize>(compiled.data.size()));
    std::ofstream(path.string() + ending + ".NDH", std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.index.data()),
               static_cast<std::streamsize>(compiled.index.size()));
  }

  std::filesystem::path folder_;
  fake_core::FakeCoreScript script_;
};

// Points the registry at a temporary folder for the whole test program, so
// that no test reads or writes the user's own settings.
class RegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("engine_registry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("VESK_REGISTRY_DIR", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

 private:
  std::filesystem::path folder_;
};

inline ::testing::Environment* const kRegistryEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

}  // namespace maravel::test_host

#endif  // SERVER_ENGINE_TESTDATA_TEST_HOST_H_
