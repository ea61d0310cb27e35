#include "platform/com_remote.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <filesystem>
#include <fstream>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bstr.h"
#include "platform/class_table.h"
#include "platform/clipboard.h"
#include "platform/com_apartment.h"
#include "platform/com_interface_table.h"
#include "platform/com_object.h"
#include "platform/data_object.h"
#include "platform/global_memory.h"
#include "platform/registry.h"
#include "platform/testing/temp_folder.h"

namespace platform {

// A probe interface with one method of each argument kind.
class IProbe : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{5E0C1A7B-3D29-4F8E-9B61-0A4C2D7E8F13}");
  using Base = IUnknown;

  virtual HRESULT Echo(BSTR text, BSTR* copy) = 0;
  virtual HRESULT Mix(BYTE byte, LONG number, BSTR* text) = 0;
  // Calls `other`'s Echo with `text`, keeping `other` when `keep`.
  virtual HRESULT CallBack(IProbe* other, BSTR text, BYTE keep, BSTR* answer) = 0;

 protected:
  ~IProbe() = default;
};

template <>
struct DispatchTraits<IProbe> {};

namespace {

std::atomic<int> live_probes{0};

class Probe : public ComObjectRoot<IProbe> {
 public:
  Probe() { ++live_probes; }
  ~Probe() override {
    if (kept_ != nullptr) kept_->Release();
    --live_probes;
  }

  HRESULT Echo(BSTR text, BSTR* copy) override {
    if (text == nullptr) return kSFalse;
    *copy = SysAllocStringLen(text, SysStringLen(text));
    return kSOk;
  }
  HRESULT Mix(BYTE byte, LONG number, BSTR* text) override {
    const std::u16string mixed = u"b" + std::u16string(1, static_cast<char16_t>(byte)) +
                                 (number < 0 ? u"-" : u"+");
    *text = SysAllocStringLen(mixed.data(), static_cast<uint32_t>(mixed.size()));
    return static_cast<HRESULT>(number);
  }
  HRESULT CallBack(IProbe* other, BSTR text, BYTE keep, BSTR* answer) override {
    if (other == nullptr) return kEPointer;
    if (keep) {
      other->AddRef();
      if (kept_ != nullptr) kept_->Release();
      kept_ = other;
    }
    return other->Echo(text, answer);
  }

 private:
  IProbe* kept_ = nullptr;
};

const InterfaceDescription& ProbeTable() {
  static const InterfaceDescription kTable{
      IProbe::kIid,
      &typeid(IProbe),
      nullptr,
      {
          {{{ArgKind::kBstrIn}, {ArgKind::kBstrOut}}},
          {{{ArgKind::kByteIn}, {ArgKind::kLongIn}, {ArgKind::kBstrOut}}},
          {{{ArgKind::kInterfaceIn, IProbe::kIid},
            {ArgKind::kBstrIn},
            {ArgKind::kByteIn},
            {ArgKind::kBstrOut}}},
      }};
  return kTable;
}

// A data object that keeps the last block it was given and gives it back.
class Blocks : public ComObjectRoot<IDataObject> {
 public:
  static inline std::vector<uint8_t> bytes;
  static inline CLIPFORMAT format = 0;

  HRESULT GetData(FORMATETC* asked, STGMEDIUM* medium) override {
    if (asked == nullptr || asked->format != format || format == 0) return kDvEFormatEtc;
    HGLOBAL block = GlobalAlloc(kGHnd, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    *medium = STGMEDIUM{kTymedHGlobal, block, nullptr};
    return kSOk;
  }
  HRESULT SetData(FORMATETC* given, STGMEDIUM* medium, BOOL release) override {
    format = given->format;
    const auto* at = static_cast<const uint8_t*>(GlobalLock(medium->hglobal));
    bytes.assign(at, at + GlobalSize(medium->hglobal));
    GlobalUnlock(medium->hglobal);
    if (release) ReleaseStgMedium(medium);
    return kSOk;
  }
};

constexpr CLSID kBlocksClsid = MakeGuid("{B4E2D3C5-6A7F-4081-92A3-B4C5D6E7F809}");

constexpr CLSID kProbeClsid = MakeGuid("{A3F1C2D4-5B6E-4F70-8192-A3B4C5D6E7F8}");

std::u16string Take(BSTR text) {
  std::u16string taken(BstrView(text));
  SysFreeString(text);
  return taken;
}

// Waits for the count of live probes to come to `expected`: releases cross
// without an answer.
bool LiveProbesBecome(int expected) {
  for (int i = 0; i < 200; ++i) {
    if (live_probes == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ComRemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    CoInitializeEx(nullptr, kCoinitMultithreaded);
    RegisterInterfaceDescription(&ProbeTable());
    IClassFactory* factory = new ClassFactory<Probe>();
    factory->AddRef();
    ASSERT_EQ(CoRegisterClassObject(kProbeClsid, factory, kClsCtxLocalServer,
                                    kRegClsMultipleUse, &cookie_),
              kSOk);
    factory->Release();
  }
  void TearDown() override {
    CoRevokeClassObject(cookie_);
    SetAcceptedPeerUserForTesting(static_cast<uint32_t>(getuid()));
    CoUninitialize();
  }

  // A proxy for a new probe, reached through this process's own socket.
  IProbe* RemoteProbe() {
    void* object = nullptr;
    EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kSOk);
    return static_cast<IProbe*>(object);
  }

  // One runtime folder for the whole program: a process listens on one
  // socket for its life.
  static testing::TempFolder& Folder() {
    static testing::TempFolder* folder = new testing::TempFolder("com_remote_");
    return *folder;
  }
  static void TearDownTestSuite() { delete &Folder(); }

  testing::TempFolder& folder_ = Folder();
  testing::ScopedEnvironment runtime_{"VESK_COM_RUNTIME", folder_.path() + "/run"};
  testing::ScopedEnvironment registry_{"VESK_REGISTRY_DIR", folder_.path()};
  DWORD cookie_ = 0;
};

TEST_F(ComRemoteTest, ArgumentsAndResultsCross) {
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(live_probes, 1);

  const std::u16string text = u"Кот\u0000сидел";
  BSTR sent = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  BSTR copy = nullptr;
  EXPECT_EQ(probe->Echo(sent, &copy), kSOk);
  EXPECT_EQ(Take(copy), text);
  // A null text crosses as null; an out value the callee did not set stays.
  copy = nullptr;
  EXPECT_EQ(probe->Echo(nullptr, &copy), kSFalse);
  EXPECT_EQ(copy, nullptr);
  // A null out pointer is refused before anything crosses.
  EXPECT_EQ(probe->Echo(sent, nullptr), kEPointer);

  BSTR mixed = nullptr;
  EXPECT_EQ(probe->Mix(0xE9, -7, &mixed), static_cast<HRESULT>(-7));
  EXPECT_EQ(Take(mixed), u"b\u00E9-");
  SysFreeString(sent);

  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_TRUE(LiveProbesBecome(0));
}

// Texts of every length cross whole, in both directions and on a call made
// back from inside another: the long ones are written from where they lie.
TEST_F(ComRemoteTest, LongTextsCrossWhole) {
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  Probe* local = new Probe();
  local->AddRef();
  std::u16string long_text;
  for (int i = 0; long_text.size() < 300000; ++i) {
    long_text += u"Кот сидел на ковре " + std::u16string(1, static_cast<char16_t>(i % 7));
  }
  const std::u16string texts[] = {u"", u"a", std::u16string(2047, u'я'),
                                  std::u16string(2048, u'я'), long_text};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(text.size());
    BSTR sent = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    BSTR copy = nullptr;
    EXPECT_EQ(probe->Echo(sent, &copy), kSOk);
    EXPECT_EQ(Take(copy), text);
    copy = nullptr;
    EXPECT_EQ(probe->CallBack(local, sent, 0, &copy), kSOk);
    EXPECT_EQ(Take(copy), text);
    SysFreeString(sent);
  }
  local->Release();
  probe->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
}

TEST_F(ComRemoteTest, InterfaceArgumentsCallBackAndAreReleased) {
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  Probe* local = new Probe();
  local->AddRef();
  BSTR text = SysAllocString(u"back");
  BSTR answer = nullptr;
  EXPECT_EQ(probe->CallBack(local, text, 0, &answer), kSOk);
  EXPECT_EQ(Take(answer), u"back");
  // Kept by the other side: alive after our release, gone with the keeper.
  EXPECT_EQ(probe->CallBack(local, text, 1, &answer), kSOk);
  SysFreeString(answer);
  local->Release();
  EXPECT_TRUE(LiveProbesBecome(2));
  probe->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
  SysFreeString(text);
}

// Remembers the logical thread each Echo ran in.
class ChainProbe : public Probe {
 public:
  HRESULT Echo(BSTR text, BSTR* copy) override {
    echoed_in = CurrentLogicalThread();
    return Probe::Echo(text, copy);
  }
  std::atomic<uint64_t> echoed_in{0};
};

TEST_F(ComRemoteTest, CallbackRunsInTheChainOfTheCallThatMadeIt) {
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  ChainProbe* local = new ChainProbe();
  local->AddRef();
  BSTR text = SysAllocString(u"back");
  BSTR answer = nullptr;
  const uint64_t own = CurrentLogicalThread();
  EXPECT_NE(own, 0u);
  // The probe's CallBack runs on a serving thread, which calls our Echo on
  // another: both belong to this thread's chain.
  EXPECT_EQ(probe->CallBack(local, text, 0, &answer), kSOk);
  SysFreeString(answer);
  EXPECT_EQ(local->echoed_in.load(), own);
  // A call of another thread is another chain.
  std::thread([&] {
    BSTR other_answer = nullptr;
    EXPECT_EQ(probe->CallBack(local, text, 0, &other_answer), kSOk);
    SysFreeString(other_answer);
    EXPECT_EQ(local->echoed_in.load(), CurrentLogicalThread());
  }).join();
  EXPECT_NE(local->echoed_in.load(), own);
  EXPECT_EQ(CurrentLogicalThread(), own);
  local->Release();
  probe->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
  SysFreeString(text);
}

TEST_F(ComRemoteTest, QueryInterface) {
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  void* same = nullptr;
  EXPECT_EQ(probe->QueryInterface(IUnknown::kIid, &same), kSOk);
  EXPECT_EQ(same, probe);
  AsUnknown(same)->Release();
  void* other = nullptr;
  EXPECT_EQ(probe->QueryInterface(IDispatch::kIid, &other), kENoInterface);
  EXPECT_EQ(other, nullptr);
  probe->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
}

TEST_F(ComRemoteTest, DataObjectBlocksCrossAsCopiesAndFormatsByName) {
  IClassFactory* factory = new ClassFactory<Blocks>();
  factory->AddRef();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kBlocksClsid, factory, kClsCtxLocalServer, kRegClsMultipleUse,
                                  &cookie),
            kSOk);
  factory->Release();
  void* object = nullptr;
  ASSERT_EQ(ActivateLocalServer(kBlocksClsid, IDataObject::kIid, &object), kSOk);
  IDataObject* data = static_cast<IDataObject*>(object);

  // A registered format crosses by its name, whatever its number here.
  const auto params = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Remote Test Params"));
  FORMATETC format{params, nullptr, kDvAspectContent, -1, kTymedHGlobal};
  const std::vector<uint8_t> sent = {1, 0, 0xFF};
  for (const BOOL release : {1, 0}) {
    SCOPED_TRACE(release);
    HGLOBAL block = GlobalAlloc(kGHnd, sent.size());
    std::memcpy(GlobalLock(block), sent.data(), sent.size());
    GlobalUnlock(block);
    STGMEDIUM medium{kTymedHGlobal, block, nullptr};
    Blocks::bytes.clear();
    EXPECT_EQ(data->SetData(&format, &medium, release), kSOk);
    EXPECT_EQ(Blocks::bytes, sent);
    EXPECT_EQ(Blocks::format, params);
    // Given away, the caller's block is gone; lent, it is still the caller's.
    EXPECT_EQ(IsGlobalHandle(block), release == 0);
    if (release == 0) GlobalFree(block);
  }

  STGMEDIUM got{};
  ASSERT_EQ(data->GetData(&format, &got), kSOk);
  EXPECT_EQ(got.tymed, kTymedHGlobal);
  ASSERT_EQ(GlobalSize(got.hglobal), sent.size());
  EXPECT_EQ(std::memcmp(GlobalLock(got.hglobal), sent.data(), sent.size()), 0);
  GlobalUnlock(got.hglobal);
  ReleaseStgMedium(&got);

  // A number that names no registered format matches nothing over there.
  FORMATETC unknown{0xFFF0, nullptr, kDvAspectContent, -1, kTymedHGlobal};
  STGMEDIUM none{kTymedHGlobal, nullptr, nullptr};
  EXPECT_EQ(data->GetData(&unknown, &none), kDvEFormatEtc);
  EXPECT_EQ(none.tymed, kTymedNull);
  EXPECT_EQ(none.hglobal, nullptr);
  // Target devices cannot cross.
  FORMATETC device{params, reinterpret_cast<DVTARGETDEVICE*>(&none), kDvAspectContent, -1,
                   kTymedHGlobal};
  EXPECT_EQ(data->GetData(&device, &none), kENotImpl);
  EXPECT_EQ(data->GetData(&format, nullptr), kEPointer);

  data->Release();
  CoRevokeClassObject(cookie);
}

TEST_F(ComRemoteTest, AnotherUsersProcessIsRefused) {
  SetAcceptedPeerUserForTesting(static_cast<uint32_t>(getuid()) + 1);
  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kRpcEDisconnected);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(live_probes, 0);
}

TEST_F(ComRemoteTest, ClassWithoutServerProgram) {
  void* object = nullptr;
  const CLSID unknown = MakeGuid("{00000000-1111-2222-3333-444444444444}");
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, kClsCtxLocalServer, IProbe::kIid, &object),
            kRegDbEClassNotReg);
  // Only the local-server context looks beyond this process.
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, kClsCtxInprocServer, IProbe::kIid, &object),
            kRegDbEClassNotReg);
  EXPECT_EQ(object, nullptr);
}

// Registers, as the local-server program of `clsid`, a program that ends
// without serving the class; *key is the class's LocalServer32 key.
void RegisterProgramThatEndsAtOnce(const CLSID& clsid, HKEY* key) {
  const std::string key_path = "CLSID\\" + GuidToText(clsid) + "\\LocalServer32";
  ASSERT_EQ(RegCreateKeyEx(kHkeyClassesRoot, key_path.c_str(), kKeyAllAccess, key, nullptr),
            static_cast<LONG>(kErrorSuccess));
  const char kProgram[] = "/bin/true";
  ASSERT_EQ(RegSetValueEx(*key, "", kRegSz, reinterpret_cast<const BYTE*>(kProgram),
                          sizeof(kProgram)),
            static_cast<LONG>(kErrorSuccess));
}

// A registered program that another user could have put or changed is not
// started: it would run as this user. The reason names it.
TEST_F(ComRemoteTest, AProgramOthersMayWriteIsNotStarted) {
  const CLSID foreign_class = MakeGuid("{E1F2A3B4-C5D6-4E7F-8091-A2B3C4D5E6F7}");
  const std::string program = folder_.path() + "/their-server";
  const std::string marker = folder_.path() + "/ran";
  folder_.Write("their-server", "#!/bin/sh\ntouch '" + marker + "'\n");
  std::vector<std::pair<const char*, uid_t>> owners = {{"may be written by other users", getuid()}};
  if (getuid() == 0) {
    owners.emplace_back("owned by another user", 60123);
  } else {
    std::printf("not root: a program of another user cannot be made, only one others may write\n");
  }
  HKEY key = nullptr;
  const std::string key_path = "CLSID\\" + GuidToText(foreign_class) + "\\LocalServer32";
  ASSERT_EQ(RegCreateKeyEx(kHkeyClassesRoot, key_path.c_str(), kKeyAllAccess, &key, nullptr),
            static_cast<LONG>(kErrorSuccess));
  ASSERT_EQ(RegSetValueEx(key, "", kRegSz, reinterpret_cast<const BYTE*>(program.c_str()),
                          static_cast<DWORD>(program.size() + 1)),
            static_cast<LONG>(kErrorSuccess));
  for (const auto& [why, owner] : owners) {
    SCOPED_TRACE(why);
    ASSERT_EQ(chown(program.c_str(), owner, static_cast<gid_t>(-1)), 0);
    std::filesystem::permissions(program, owner == getuid() ? std::filesystem::perms::all
                                                            : std::filesystem::perms::owner_all);
    void* object = nullptr;
    EXPECT_EQ(ActivateLocalServer(foreign_class, IProbe::kIid, &object), kCoEServerExecFailure);
    EXPECT_NE(LastActivationFailure().find(program), std::string::npos) << LastActivationFailure();
    EXPECT_NE(LastActivationFailure().find(why), std::string::npos) << LastActivationFailure();
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
  RegDeleteValue(key, "");
  RegCloseKey(key);
}

// Two installations of one user serve the same class: a host reaches the
// server of the program its registry names, never another one's that runs.
TEST_F(ComRemoteTest, AHostReachesOnlyTheServerOfTheRegisteredProgram) {
  HKEY key = nullptr;
  ASSERT_NO_FATAL_FAILURE(RegisterProgramThatEndsAtOnce(kProbeClsid, &key));
  void* object = nullptr;
  // This process serves the class, but another program is registered.
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kCoEServerExecFailure);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(live_probes, 0);
  // With this program registered, this process is the server.
  const std::string own = std::filesystem::read_symlink("/proc/self/exe");
  ASSERT_EQ(RegSetValueEx(key, "", kRegSz, reinterpret_cast<const BYTE*>(own.c_str()),
                          static_cast<DWORD>(own.size() + 1)),
            static_cast<LONG>(kErrorSuccess));
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kSOk);
  ASSERT_NE(object, nullptr);
  static_cast<IProbe*>(object)->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
  RegDeleteValue(key, "");
  RegCloseKey(key);
}

// A caller that found the class's link just before its server withdrew the
// class (the server on its way out) is told that the server is stopping and
// goes on to start the class's program, instead of being told that a
// registered class is unknown.
TEST_F(ComRemoteTest, ClassWithdrawnUnderACallerGoesOnToItsProgram) {
  const std::string own_link = ClassLinkPath(ComRuntimeFolder(), kProbeClsid);
  const std::filesystem::path socket = std::filesystem::read_symlink(own_link);
  HKEY key = nullptr;
  ASSERT_NO_FATAL_FAILURE(RegisterProgramThatEndsAtOnce(kProbeClsid, &key));
  ASSERT_EQ(CoRevokeClassObject(cookie_), kSOk);
  cookie_ = 0;
  EXPECT_FALSE(std::filesystem::is_symlink(own_link));
  // The link as the caller found it, under the registered program's name.
  const std::string link = ClassLinkPath(ComRuntimeFolder(), kProbeClsid, "/bin/true");
  std::filesystem::create_symlink(socket, link);

  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kCoEServerExecFailure);
  EXPECT_EQ(object, nullptr);

  std::filesystem::remove(link);
  RegDeleteValue(key, "");
  RegCloseKey(key);
}

// A caller that reached a server just as it ended (the server closes the
// connection without answering) goes on to start the class's program, as
// for a server that answers that it is stopping, instead of failing with
// the lost connection.
TEST_F(ComRemoteTest, ServerEndingUnderAnActivationGoesOnToItsProgram) {
  const CLSID ending_class = MakeGuid("{C5D6E7F8-0912-4A3B-8C4D-5E6F70819203}");
  const std::string folder = ComRuntimeFolder();
  const std::string link = ClassLinkPath(folder, ending_class, "/bin/true");
  const std::string socket_path = folder + "/ending.sock";
  // A server on its way out: it takes connections and closes them unanswered.
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::atomic<int> closed{0};
  std::thread closer([listener, &closed] {
    for (;;) {
      const int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      close(fd);
      ++closed;
    }
  });
  std::filesystem::create_symlink(socket_path, link);
  HKEY key = nullptr;
  ASSERT_NO_FATAL_FAILURE(RegisterProgramThatEndsAtOnce(ending_class, &key));

  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(ending_class, IProbe::kIid, &object), kCoEServerExecFailure);
  EXPECT_EQ(object, nullptr);
  // The program was started after the first unanswered try and the link
  // looked at once more after it ended.
  EXPECT_GE(closed.load(), 2);

  shutdown(listener, SHUT_RDWR);
  closer.join();
  close(listener);
  std::filesystem::remove(link);
  std::filesystem::remove(socket_path);
  RegDeleteValue(key, "");
  RegCloseKey(key);
}

// A socket file of the runtime folder bound by `path` and left without a
// listener, as a process that was killed leaves it.
void LeaveDeadSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}

TEST_F(ComRemoteTest, TheSocketOfAnEndedServerIsRemoved) {
  const CLSID dead_class = MakeGuid("{D6E7F809-1A2B-4C3D-9E4F-60718293A4B5}");
  const std::string folder = ComRuntimeFolder();
  // No process has this number: pids stop far below it.
  const std::string socket_path = folder + "/2147483000.sock";
  const std::string link = folder + "/" + GuidToText(dead_class);
  ASSERT_NO_FATAL_FAILURE(LeaveDeadSocket(socket_path));
  std::filesystem::create_symlink(socket_path, link);
  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(dead_class, IProbe::kIid, &object), kRegDbEClassNotReg);
  EXPECT_FALSE(std::filesystem::exists(socket_path));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

// A server that takes the connection and then says nothing (stopped or
// wedged) does not hold its host for ever: after the call time limit of
// silence the call ends as disconnected.
TEST_F(ComRemoteTest, ASilentServerEndsTheCallAfterTheLimit) {
  const CLSID silent_class = MakeGuid("{E7F80912-2A3B-4C4D-8E5F-708192A3B4C6}");
  const std::string folder = ComRuntimeFolder();
  const std::string socket_path = folder + "/silent.sock";
  const std::string link = folder + "/" + GuidToText(silent_class);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::filesystem::create_symlink(socket_path, link);
  const DWORD saved = CallTimeout();
  SetCallTimeout(200);
  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(silent_class, IProbe::kIid, &object), kRpcEDisconnected);
  EXPECT_EQ(object, nullptr);
  SetCallTimeout(saved);
  close(listener);
  std::filesystem::remove(link);
  std::filesystem::remove(socket_path);
}

// Past its bound a server refuses a host's connection at once, telling it
// that it is busy (rather than the host taking it for a lost server and
// starting another); within the bound the host is served again.
TEST_F(ComRemoteTest, ABusyServerRefusesFurtherConnectionsCleanly) {
  // This process serves the connections of the tests before: a bound of
  // none refuses the next.
  SetMaxConnectionsForTesting(0);
  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kRpcEServerBusy);
  EXPECT_EQ(object, nullptr);
  EXPECT_NE(LastActivationFailure().find("serves as many connections as it may"),
            std::string::npos)
      << LastActivationFailure();
  SetMaxConnectionsForTesting(256);
  IProbe* probe = RemoteProbe();
  ASSERT_NE(probe, nullptr);
  probe->Release();
  EXPECT_TRUE(LiveProbesBecome(0));
}

TEST_F(ComRemoteTest, ARuntimeFolderTooLongForASocketIsRefusedAtOnce) {
  const std::string folder = folder_.path() + "/" + std::string(110, 'r');
  testing::ScopedEnvironment runtime{"VESK_COM_RUNTIME", folder};
  void* object = nullptr;
  EXPECT_EQ(ActivateLocalServer(kProbeClsid, IProbe::kIid, &object), kEAccessDenied);
  EXPECT_NE(LastActivationFailure().find(folder + " is too long"), std::string::npos)
      << LastActivationFailure();
}

TEST_F(ComRemoteTest, RuntimeFolderIsPrivate) {
  const std::string folder = ComRuntimeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::filesystem::permissions(folder, std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(ComRuntimeFolder(), "");
}

// --- A server under a limit on threads ----------------------------------

constexpr CLSID kLimitedClsid = MakeGuid("{F2A3B4C5-D6E7-4F80-91A2-B3C4D5E6F708}");
// A user id no account of this machine has: its processes are only the
// test's, so a limit on its threads binds the test's server alone.
constexpr uid_t kLimitedUser = 60124;

// A probe whose Mix with the byte 'L' limits the process's user to one
// thread, fewer than it has: from then on no thread can be made, whichever
// of its idle threads ends meanwhile. The thread that served this call stays
// waiting for the next one, and serves it.
class LimitedProbe : public Probe {
 public:
  HRESULT Mix(BYTE byte, LONG number, BSTR* text) override {
    if (byte == 'L') {
      const rlimit limit{1, 1};
      if (setrlimit(RLIMIT_NPROC, &limit) != 0) return kEFail;
    }
    return Probe::Mix(byte, number, text);
  }
};

// A probe of the host whose Echo waits until the host says so (at most 20
// seconds), keeping the server's thread that called it busy.
class HeldProbe : public Probe {
 public:
  static inline std::atomic<int> entered{0};
  static inline std::atomic<bool> release{false};
  static inline std::atomic<bool> timed_out{false};
  HRESULT Echo(BSTR text, BSTR* copy) override {
    ++entered;
    for (int i = 0; i < 2000 && !release; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!release) timed_out = true;
    return Probe::Echo(text, copy);
  }
};

// The serving side, run in a process of its own as kLimitedUser: serves the
// limited class until the host has taken a probe and given it back.
TEST(ComThreadLimitTest, DISABLED_ServeUnderAThreadLimit) {
  if (std::getenv("VESK_TEST_LIMITED_SERVER") == nullptr) GTEST_SKIP() << "the host's child";
  CoInitializeEx(nullptr, kCoinitMultithreaded);
  RegisterInterfaceDescription(&ProbeTable());
  SetAcceptedPeerUserForTesting(0);
  IClassFactory* factory = new ClassFactory<LimitedProbe>();
  factory->AddRef();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kLimitedClsid, factory, kClsCtxLocalServer, kRegClsMultipleUse,
                                  &cookie),
            kSOk);
  factory->Release();
  bool served = false;
  for (int i = 0; i < 6000; ++i) {
    if (live_probes > 0) served = true;
    if (served && live_probes == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(served);
  EXPECT_EQ(live_probes, 0);
  CoRevokeClassObject(cookie);
}

// A call that finds every thread of its server busy and no new thread to be
// had (the user's limit on threads) is refused at once as out of resources,
// rather than waiting for a thread that may never come; the server still
// ends once its host has let go of its objects.
TEST(ComThreadLimitTest, ACallThatGetsNoThreadIsRefusedAtOnce) {
  if (getuid() != 0) {
    GTEST_SKIP() << "a limit on threads is tried on a server of another user, which only root "
                    "can start";
  }
  testing::TempFolder folder("com_thread_limit_");
  ASSERT_TRUE(folder.ok());
  const std::string served_folder = folder.Host("served");
  const std::string host_folder = folder.Host("host");
  ASSERT_EQ(mkdir(served_folder.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(host_folder.c_str(), 0700), 0);
  ASSERT_EQ(chown(folder.path().c_str(), 0, 0), 0);
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::others_exec);
  ASSERT_EQ(chown(served_folder.c_str(), kLimitedUser, kLimitedUser), 0);
  testing::ScopedEnvironment runtime{"VESK_COM_RUNTIME", host_folder};
  testing::ScopedEnvironment registry{"VESK_REGISTRY_DIR", folder.Host("registry")};

  const pid_t server = fork();
  if (server == 0) {
    setenv("VESK_COM_RUNTIME", served_folder.c_str(), 1);
    setenv("VESK_TEST_LIMITED_SERVER", "1", 1);
    // The leak check at the end needs a thread of its own, which the limit
    // leaves none for.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (setgroups(0, nullptr) != 0 || setgid(kLimitedUser) != 0 || setuid(kLimitedUser) != 0) {
      _exit(126);
    }
    execl("/proc/self/exe", "platform_test",
          "--gtest_filter=ComThreadLimitTest.DISABLED_ServeUnderAThreadLimit",
          "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(server, 0);
  // Ends the server when the test fails before it lets it go.
  struct Reaper {
    pid_t pid;
    int status = -1;
    bool Ended(int tenths) {
      for (int i = 0; i < tenths; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      return false;
    }
    ~Reaper() {
      if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  } reaper{server};

  // The host reaches the server's class through a name in its own folder.
  const std::string served_link = served_folder + "/" + GuidToText(kLimitedClsid);
  for (int i = 0; i < 300 && !std::filesystem::is_symlink(served_link); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(std::filesystem::is_symlink(served_link)) << "the server did not start";
  std::filesystem::create_symlink(served_link, host_folder + "/" + GuidToText(kLimitedClsid));

  CoInitializeEx(nullptr, kCoinitMultithreaded);
  RegisterInterfaceDescription(&ProbeTable());
  void* object = nullptr;
  ASSERT_EQ(ActivateLocalServer(kLimitedClsid, IProbe::kIid, &object), kSOk);
  IProbe* limited = static_cast<IProbe*>(object);
  BSTR text = nullptr;
  ASSERT_EQ(limited->Mix('L', 0, &text), kSOk);
  SysFreeString(text);

  // Calls back into this host hold the server's threads, one each, until
  // one finds no thread left: the server may keep an idle thread or two
  // from earlier calls, and each is taken before a new one is needed.
  IProbe* held = new HeldProbe();
  held->AddRef();
  constexpr int kMostHolders = 4;
  struct Holder {
    std::thread thread;
    std::atomic<bool> done{false};
    HRESULT result = kEFail;
  };
  Holder holders[kMostHolders];
  int started = 0;
  bool refused = false;
  for (; started < kMostHolders && !refused; ++started) {
    Holder& holder = holders[started];
    holder.thread = std::thread([&holder, held, limited] {
      BSTR word = SysAllocString(u"held");
      BSTR answer = nullptr;
      holder.result = limited->CallBack(held, word, 0, &answer);
      SysFreeString(word);
      SysFreeString(answer);
      holder.done = true;
    });
    for (int i = 0; i < 2000 && HeldProbe::entered <= started && !holder.done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (holder.done) {
      EXPECT_EQ(holder.result, kEOutOfMemory);
      refused = true;
    }
  }
  EXPECT_TRUE(refused) << "every call found a thread";
  EXPECT_FALSE(HeldProbe::timed_out) << "the call waited for a busy thread";
  HeldProbe::release = true;
  for (int i = 0; i < started; ++i) {
    holders[i].thread.join();
    if (i < HeldProbe::entered) {
      EXPECT_EQ(holders[i].result, kSOk) << "held call " << i;
    }
  }
  held->Release();
  limited->Release();
  CoUninitialize();

  ASSERT_TRUE(reaper.Ended(300)) << "the server did not end after its host let go";
  EXPECT_TRUE(WIFEXITED(reaper.status) && WEXITSTATUS(reaper.status) == 0) << reaper.status;
}

}  // namespace
}  // namespace platform
