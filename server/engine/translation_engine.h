// The engine object: the one class a host creates, and the whole surface it
// sees. IKBSTranslationEngine translates (streaming and in one call), lists
// the alternatives of a word and describes what the engine supports;
// IKBSDictionaryBrowsing lists, searches, creates, deletes and updates
// dictionaries. The object keeps no state of its own: each method either
// runs on the calling thread under the engine lock or starts a job worker
// and waits for it, dispatching messages meanwhile.
//
// What a caller may rely on:
// - No exception leaves a method. A synchronous method whose work fails
//   (the core or a dictionary cannot be opened, a refused dictionary name,
//   the dictionary server failing) answers a failure HRESULT: the failure's
//   own HRESULT when it carries one, E_OUTOFMEMORY when memory ran short,
//   E_FAIL otherwise; its out argument is then left untouched. The engine
//   lock is always released before the method returns.
// - The streaming methods (Translate, ScanSentences, SearchDictionary)
//   answer S_OK once their job is over, whatever happened in it: the host
//   learns the outcome from its sink's or callback's Done.
// - A null out pointer is refused with E_POINTER before any work.
// - A host that calls the engine from inside a callback of its running job
//   (its source's ReadText, its sink's WriteText, its browse callback's
//   WriteEntry: the calls a job makes while it holds the engine), on the
//   same thread or from another process, gets kEngineBusy at once: nothing
//   is done (a streaming method calls no Done for the nested job) and the
//   running job goes on. From inside Done the job has let go of the engine
//   and the call is served.
// - Each live object holds two locks on the server module.
#ifndef SERVER_ENGINE_TRANSLATION_ENGINE_H_
#define SERVER_ENGINE_TRANSLATION_ENGINE_H_

#include <span>

#include "platform/base.h"
#include "platform/bstr.h"
#include "platform/com_base.h"
#include "platform/com_module.h"
#include "platform/com_object.h"
#include "platform/dispatch.h"

namespace maravel {

using platform::BSTR;
using platform::HRESULT;

// What a method answers when the host calls it from inside a callback of
// its own running job (RPC_E_CALL_REJECTED).
inline constexpr HRESULT kEngineBusy = static_cast<HRESULT>(0x80010001u);

// The class and its registration names.
inline constexpr platform::CLSID kTranslationEngineClsid =
    platform::MakeGuid("{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}");
inline constexpr platform::GUID kVeskEngineLibId =
    platform::MakeGuid("{3A7C2E51-90B4-4D6E-8F21-6C5D4B3A2918}");
inline constexpr platform::GUID kVeskEngineAppId =
    platform::MakeGuid("{5B9E7A13-6D2C-4E81-A4F7-9C3B1E8D2F60}");
inline constexpr char16_t kTranslationEngineProgId[] =
    u"KBVESK32EnRuTranslationEngine.TranslationEngine.1";

// Categories the class implements: safe for initialising, safe for
// scripting.
inline constexpr platform::GUID kCatIdSafeForInitializing =
    platform::MakeGuid("{7DD95802-9882-11CF-9FA9-00AA006C42C4}");
inline constexpr platform::GUID kCatIdSafeForScripting =
    platform::MakeGuid("{7DD95801-9882-11CF-9FA9-00AA006C42C4}");

// Dual interface: also reachable through IDispatch with the dispatch ids 1
// to 6 in slot order.
class IKBSTranslationEngine : public platform::IDispatch {
 public:
  static constexpr platform::IID kIid =
      platform::MakeGuid("{C2D84F16-7A3E-4B59-9E0D-4F6A2B8C1D73}");
  using Base = platform::IDispatch;

  // Slot 7, property. The Features description for the options.
  virtual HRESULT Features(BSTR cur_options, BSTR* features) = 0;
  // Slot 8. Translates the source's pieces into the sink.
  virtual HRESULT Translate(BSTR options, platform::IDispatch* translation_source,
                            platform::IDispatch* translation_sink) = 0;
  // Slot 9. Synchronous translation of one text: the fragments a sink
  // would have received, concatenated. A text with a zero unit inside it
  // (text after the zero) is refused with E_INVALIDARG, *translation
  // untouched: it would be translated only up to the zero.
  virtual HRESULT TranslateText(BSTR options, BSTR source, BSTR* translation) = 0;
  // Slot 10, property. The alternatives of one word of a translation.
  virtual HRESULT AlternateWords(BSTR options, BSTR current_translation, BSTR* alternates) = 0;
  // Slot 11. Does nothing; writes no result.
  virtual HRESULT SetAlternateWord(BSTR options, BSTR current_translation, BSTR alternative_to_use,
                                   BSTR* new_translation) = 0;
  // Slot 12. One empty result per piece of the source.
  virtual HRESULT ScanSentences(BSTR options, platform::IDispatch* translation_source,
                                platform::IDispatch* translation_sink) = 0;

 protected:
  ~IKBSTranslationEngine() = default;
};

// Reached through its interface table only (it has no dispatch table).
class IKBSDictionaryBrowsing : public platform::IDispatch {
 public:
  static constexpr platform::IID kIid =
      platform::MakeGuid("{6F1A3C92-8B4D-4E27-A5C9-2D7E9F0B3A84}");
  using Base = platform::IDispatch;

  // Slot 7. The "DictionaryMetaData" description.
  virtual HRESULT GetDictionaryMetaData(BSTR options, BSTR* metadata) = 0;
  // Slot 8. Streams the entries found to the callback (an
  // IDictionaryBrowseCallback), then calls its Done.
  virtual HRESULT SearchDictionary(BSTR options, BSTR search_params,
                                   platform::IDispatch* callback) = 0;
  // Slot 9. The "FieldUINames" description.
  virtual HRESULT GetFieldUINames(BSTR options, BSTR* names) = 0;
  // Slot 10. The "DictionaryInfo" list.
  virtual HRESULT GetDictionaryInfo(BSTR options, BSTR* info) = 0;
  // Slot 11. Replaces one entry of a user dictionary by another.
  virtual HRESULT UpdateEntry(BSTR options, BSTR old_entry, BSTR new_entry, BSTR* result) = 0;
  // Slots 12 and 13.
  virtual HRESULT CreateDictionary(BSTR options, BSTR name) = 0;
  virtual HRESULT DeleteDictionary(BSTR options, BSTR name) = 0;
  // Slot 14. A private command of the host's dictionary editor.
  virtual HRESULT PrivateCommand(BSTR options, BSTR entry, BSTR* result) = 0;

 protected:
  ~IKBSDictionaryBrowsing() = default;
};

class TranslationEngine
    : public platform::ComObjectRoot<IKBSTranslationEngine, IKBSDictionaryBrowsing,
                                     platform::ISupportErrorInfo> {
 public:
  // Takes one module lock (the creatable wrapper takes the second).
  TranslationEngine() = default;

  // The categories registration records for the class.
  static std::span<const platform::GUID> GetCategoryMap();

  // IKBSTranslationEngine.
  HRESULT Features(BSTR cur_options, BSTR* features) override;
  HRESULT Translate(BSTR options, platform::IDispatch* translation_source,
                    platform::IDispatch* translation_sink) override;
  HRESULT TranslateText(BSTR options, BSTR source, BSTR* translation) override;
  HRESULT AlternateWords(BSTR options, BSTR current_translation, BSTR* alternates) override;
  HRESULT SetAlternateWord(BSTR options, BSTR current_translation, BSTR alternative_to_use,
                           BSTR* new_translation) override;
  HRESULT ScanSentences(BSTR options, platform::IDispatch* translation_source,
                        platform::IDispatch* translation_sink) override;

  // IKBSDictionaryBrowsing.
  HRESULT GetDictionaryMetaData(BSTR options, BSTR* metadata) override;
  HRESULT SearchDictionary(BSTR options, BSTR search_params,
                           platform::IDispatch* callback) override;
  HRESULT GetFieldUINames(BSTR options, BSTR* names) override;
  HRESULT GetDictionaryInfo(BSTR options, BSTR* info) override;
  HRESULT UpdateEntry(BSTR options, BSTR old_entry, BSTR new_entry, BSTR* result) override;
  HRESULT CreateDictionary(BSTR options, BSTR name) override;
  HRESULT DeleteDictionary(BSTR options, BSTR name) override;
  HRESULT PrivateCommand(BSTR options, BSTR entry, BSTR* result) override;

  // ISupportErrorInfo: S_OK for IKBSTranslationEngine, S_FALSE otherwise.
  HRESULT InterfaceSupportsErrorInfo(const platform::IID& iid) override;

 protected:
  ~TranslationEngine() override = default;

 private:
  platform::ModuleLockHolder module_lock_;
};

}  // namespace maravel

namespace platform {

template <>
struct DispatchTraits<maravel::IKBSTranslationEngine> {
  static DispatchTable Table();
};

}  // namespace platform

#endif  // SERVER_ENGINE_TRANSLATION_ENGINE_H_
