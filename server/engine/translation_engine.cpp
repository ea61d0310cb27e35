#include "server/engine/translation_engine.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "server/engine/alternative_words.h"
#include "server/engine/dictionary_browsing.h"
#include "server/engine/engine_lock.h"
#include "server/engine/job_workers.h"
#include "server/engine/memory_translation_sink.h"
#include "server/engine/memory_translation_source.h"
#include "server/engine/request_options.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/threads/event.h"

namespace maravel {

namespace {

using platform::kEFail;
using platform::kEOutOfMemory;
using platform::kEPointer;
using platform::kSOk;

// A text argument: empty for a null string, otherwise its units up to the
// first zero unit.
std::u16string BstrToWString(BSTR text) {
  return std::u16string(TextBeforeZero(platform::BstrView(text)));
}

RequestOptions LoadOptions(BSTR options) {
  RequestOptions loaded;
  loaded.Load(BstrToWString(options));
  return loaded;
}

// The HRESULT that reports the failure in flight. Call only inside a catch.
HRESULT CurrentFailure() {
  try {
    throw;
  } catch (const HResultException& e) {
    // The core's own result numbers are positive; they are no HRESULT.
    return platform::Failed(e.hr()) ? e.hr() : kEFail;
  } catch (const std::bad_alloc&) {
    return kEOutOfMemory;
  } catch (...) {
    return kEFail;
  }
}

// Runs `work` under an engine lock on `options`. The lock is released
// before the result is handed out, and a failure to release it (a core
// without CloseContext) fails the call. When `out` is given, the result
// goes there as a new string.
template <typename Work>
HRESULT RunUnderLock(BSTR options, BSTR* out, Work work) {
  if (EngineLock::HeldByCallingChain()) return kEngineBusy;
  try {
    RequestOptions request_options = LoadOptions(options);
    std::u16string result;
    {
      EngineLock lock(request_options);
      result = work(lock);
      lock.Release();
    }
    if (out != nullptr) {
      BSTR copy = platform::SysAllocStringLen(result.data(), static_cast<uint32_t>(result.size()));
      if (copy == nullptr) return kEOutOfMemory;
      *out = copy;
    }
    return kSOk;
  } catch (...) {
    return CurrentFailure();
  }
}

// Starts a job worker and waits for it while dispatching messages. S_OK once
// the job is over, whatever its outcome; a failure only when the worker
// could not be made or waited for.
template <typename Worker, typename... Args>
HRESULT RunJobWorker(Args&&... args) {
  if (EngineLock::HeldByCallingChain()) return kEngineBusy;
  Worker* worker = nullptr;
  try {
    worker = new Worker(std::forward<Args>(args)...);
  } catch (...) {
    return CurrentFailure();
  }
  HRESULT result = kSOk;
  try {
    worker->Start();
    worker->PumpUntilDone();
  } catch (...) {
    result = CurrentFailure();
  }
  worker->Release();
  return result;
}

// Whether `text` holds a zero unit with text after it: a text that the
// translation would end at its first zero unit, losing the rest. Zero
// units at the very end (a length that counted a terminator) lose nothing.
bool HoldsZeroInside(std::u16string_view text) {
  const size_t zero = text.find(u'\0');
  return zero != std::u16string_view::npos &&
         text.find_first_not_of(u'\0', zero) != std::u16string_view::npos;
}

}  // namespace

std::span<const platform::GUID> TranslationEngine::GetCategoryMap() {
  static constexpr platform::GUID kCategories[] = {kCatIdSafeForInitializing,
                                                   kCatIdSafeForScripting};
  return kCategories;
}

HRESULT TranslationEngine::Features(BSTR cur_options, BSTR* features) {
  if (features == nullptr) return kEPointer;
  return RunUnderLock(cur_options, features, [](EngineLock& lock) { return lock.BuildFeatures(); });
}

HRESULT TranslationEngine::Translate(BSTR options, platform::IDispatch* translation_source,
                                     platform::IDispatch* translation_sink) {
  return RunJobWorker<VESKEngineTranslationThread>(BstrToWString(options), translation_source,
                                                   translation_sink);
}

HRESULT TranslationEngine::TranslateText(BSTR options, BSTR source, BSTR* translation) {
  if (translation == nullptr) return kEPointer;
  // A text cut at a zero unit would come back as a translation of part
  // of it, answered as a success.
  if (HoldsZeroInside(platform::BstrView(source))) return platform::kEInvalidArg;
  MemoryTranslationSource* memory_source = nullptr;
  MemoryTranslationSink* memory_sink = nullptr;
  platform::IDispatch* source_dispatch = nullptr;
  platform::IDispatch* sink_dispatch = nullptr;
  HRESULT result = kSOk;
  try {
    Event done;
    memory_source = new MemoryTranslationSource();
    memory_source->AddRef();
    // The job ends before this call returns: the source may lend the
    // caller's string.
    memory_source->Lend(TextBeforeZero(platform::BstrView(source)));
    memory_sink = new MemoryTranslationSink(done.Handle());
    memory_sink->AddRef();
    memory_source->QueryInterface(platform::IDispatch::kIid,
                                  reinterpret_cast<void**>(&source_dispatch));
    memory_sink->QueryInterface(platform::IDispatch::kIid,
                                reinterpret_cast<void**>(&sink_dispatch));

    result = static_cast<IKBSTranslationEngine*>(this)->Translate(options, source_dispatch,
                                                                  sink_dispatch);
    if (platform::Succeeded(result)) {
      // Translate returns only after the job has ended, and a job calls the
      // sink's Done before it ends; so the signal is there now or never
      // comes (a worker that could not start its work), and this wait
      // cannot hang.
      WaitAlertable(done.Handle(), 0);
      result = memory_sink->TakeText(translation);
    }
  } catch (...) {
    result = CurrentFailure();
  }
  if (sink_dispatch != nullptr) sink_dispatch->Release();
  if (source_dispatch != nullptr) source_dispatch->Release();
  if (memory_sink != nullptr) memory_sink->Release();
  if (memory_source != nullptr) memory_source->Release();
  return result;
}

HRESULT TranslationEngine::AlternateWords(BSTR options, BSTR current_translation,
                                          BSTR* alternates) {
  if (alternates == nullptr) return kEPointer;
  IntermediateTranslationRecord record;
  try {
    record.ReadXml(BstrToWString(current_translation));
  } catch (...) {
    return CurrentFailure();
  }
  return RunUnderLock(options, alternates,
                      [&record](EngineLock& lock) { return lock.AlternateWords(record); });
}

HRESULT TranslationEngine::SetAlternateWord(BSTR /*options*/, BSTR /*current_translation*/,
                                            BSTR /*alternative_to_use*/,
                                            BSTR* /*new_translation*/) {
  return kSOk;
}

HRESULT TranslationEngine::ScanSentences(BSTR options, platform::IDispatch* translation_source,
                                         platform::IDispatch* translation_sink) {
  return RunJobWorker<VeskEngineScanSentencesThread>(BstrToWString(options), translation_source,
                                                     translation_sink);
}

HRESULT TranslationEngine::GetDictionaryMetaData(BSTR options, BSTR* metadata) {
  if (metadata == nullptr) return kEPointer;
  return RunUnderLock(options, metadata,
                      [](EngineLock& lock) { return lock.GetDictionaryMetaData(); });
}

HRESULT TranslationEngine::SearchDictionary(BSTR options, BSTR search_params,
                                            platform::IDispatch* callback) {
  return RunJobWorker<VESKEngineBrowseThread>(BstrToWString(options), BstrToWString(search_params),
                                              callback);
}

HRESULT TranslationEngine::GetFieldUINames(BSTR options, BSTR* names) {
  if (names == nullptr) return kEPointer;
  return RunUnderLock(options, names, [](EngineLock& lock) { return lock.GetFieldUINames(); });
}

HRESULT TranslationEngine::GetDictionaryInfo(BSTR options, BSTR* info) {
  if (info == nullptr) return kEPointer;
  return RunUnderLock(options, info, [](EngineLock& lock) { return lock.GetDictionaryInfo(); });
}

namespace {

// True when the text holds a zero unit: a name or entry that would be cut
// there, and so stand for another than the one given.
bool HoldsZero(BSTR text) {
  return platform::BstrView(text).find(u'\0') != std::u16string_view::npos;
}

}  // namespace

HRESULT TranslationEngine::UpdateEntry(BSTR options, BSTR old_entry, BSTR new_entry, BSTR* result) {
  if (result == nullptr) return kEPointer;
  if (HoldsZero(old_entry) || HoldsZero(new_entry)) return platform::kEInvalidArg;
  const std::u16string old_text = BstrToWString(old_entry);
  const std::u16string new_text = BstrToWString(new_entry);
  return RunUnderLock(options, result,
                      [&](EngineLock& lock) { return lock.ReplaceEntry(old_text, new_text); });
}

HRESULT TranslationEngine::CreateDictionary(BSTR options, BSTR name) {
  if (HoldsZero(name)) return platform::kEInvalidArg;
  const std::u16string dictionary = BstrToWString(name);
  return RunUnderLock(options, nullptr, [&](EngineLock& lock) {
    lock.CreateDictionary(dictionary);
    return std::u16string();
  });
}

HRESULT TranslationEngine::DeleteDictionary(BSTR options, BSTR name) {
  if (HoldsZero(name)) return platform::kEInvalidArg;
  const std::u16string dictionary = BstrToWString(name);
  return RunUnderLock(options, nullptr, [&](EngineLock& lock) {
    lock.DeleteDictionary(dictionary);
    return std::u16string();
  });
}

HRESULT TranslationEngine::PrivateCommand(BSTR options, BSTR entry, BSTR* result) {
  if (result == nullptr) return kEPointer;
  const std::u16string text = BstrToWString(entry);
  return RunUnderLock(options, result, [&](EngineLock& lock) { return lock.PrivateCommand(text); });
}

HRESULT TranslationEngine::InterfaceSupportsErrorInfo(const platform::IID& iid) {
  return iid == IKBSTranslationEngine::kIid ? kSOk : platform::kSFalse;
}

}  // namespace maravel

namespace platform {

using maravel::IKBSTranslationEngine;

DispatchTable DispatchTraits<IKBSTranslationEngine>::Table() {
  static constexpr DispatchEntry kTable[] = {
      DispatchMember<&IKBSTranslationEngine::Features>(u"Features", 1),
      DispatchMember<&IKBSTranslationEngine::Translate>(u"Translate", 2),
      DispatchMember<&IKBSTranslationEngine::TranslateText>(u"TranslateText", 3),
      DispatchMember<&IKBSTranslationEngine::AlternateWords>(u"AlternateWords", 4),
      DispatchMember<&IKBSTranslationEngine::SetAlternateWord>(u"SetAlternateWord", 5),
      DispatchMember<&IKBSTranslationEngine::ScanSentences>(u"ScanSentences", 6),
  };
  return kTable;
}

}  // namespace platform
