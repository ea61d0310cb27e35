#include "server/engine/engine_lock.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/com_remote.h"
#include "platform/sync.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// The process-wide engine critical section, built before the main function
// and deleted at exit.
class EngineSection {
 public:
  EngineSection() { platform::InitializeCriticalSection(&section_); }
  ~EngineSection() { platform::DeleteCriticalSection(&section_); }
  platform::CRITICAL_SECTION* get() { return &section_; }

 private:
  platform::CRITICAL_SECTION section_;
};

EngineSection g_engine_section;

// The request of the lock holder; touched only by the thread that holds the
// section (and the piece worker it waits for).
EngineRequest* g_current_request = nullptr;

// The chain of calls that holds the section; 0 while no lock exists. Read
// without the section by callers that must not wait for it.
std::atomic<uint64_t> g_holder_chain{0};

EngineRequest& Current() {
  if (g_current_request == nullptr) throw StringException("The engine lock was released");
  return *g_current_request;
}

}  // namespace

EngineLock::EngineLock(const RequestOptions& options) : CriticalSectionLock(g_engine_section.get()) {
  // When the request throws, its memory is freed and the base destructor
  // leaves the section.
  g_current_request = new EngineRequest(options);
  g_holder_chain = platform::CurrentLogicalThread();
}

EngineLock::~EngineLock() {
  try {
    Release();
  } catch (...) {
    // Nothing may leave a destructor; a caller that cares calls Release.
  }
  g_holder_chain = 0;
}

bool EngineLock::HeldByCallingChain() {
  return g_holder_chain.load() == platform::CurrentLogicalThread();
}

void EngineLock::Release() {
  std::unique_ptr<EngineRequest> request(g_current_request);
  g_current_request = nullptr;
  if (request) request->CloseContext();
}

EngineRequest* EngineLock::request() const { return g_current_request; }

std::u16string EngineLock::TranslatePiece(std::u16string_view piece, bool& stop) {
  return Current().TranslatePiece(piece, stop);
}

std::u16string EngineLock::AlternateWords(const IntermediateTranslationRecord& record) {
  return Current().AlternateWords(record);
}

std::u16string EngineLock::BuildFeatures() { return Current().BuildFeatures(); }

std::u16string EngineLock::GetDictionaryMetaData() { return Current().GetDictionaryMetaData(); }

void EngineLock::SearchDictionary(const std::u16string& search_request,
                                  BrowseCallbackRef& callback) {
  Current().SearchDictionary(search_request, callback);
}

std::u16string EngineLock::GetFieldUINames() { return Current().GetFieldUINames(); }

std::u16string EngineLock::GetDictionaryInfo() { return Current().GetDictionaryInfo(); }

void EngineLock::CreateDictionary(const std::u16string& name) {
  Current().CreateUserDictionary(name);
}

void EngineLock::DeleteDictionary(const std::u16string& name) {
  Current().DeleteUserDictionary(name);
}

std::u16string EngineLock::ReplaceEntry(const std::u16string& old_entry,
                                        const std::u16string& new_entry) {
  return Current().ReplaceEntry(old_entry, new_entry);
}

std::u16string EngineLock::PrivateCommand(const std::u16string& entry) {
  const std::u16string command = GetXmlElement(entry, u"Command");
  EngineRequest& request = Current();
  if (command == u"GetInflectionPatterns") return request.GetInflectionPatterns(entry);
  if (command == u"Inflect") return request.Inflect(entry);
  if (command == u"GetAlterationPatterns") return request.GetAlterationPatterns(entry);
  if (command == u"GetPrefixAndSuffixLists") return request.GetPrefixAndSuffixLists(entry);
  return std::u16string();
}

bool EngineLock::ContextOpen() const {
  return g_current_request != nullptr && g_current_request->context_open();
}

}  // namespace maravel
