/*
 * Carries out the user-dictionary requests of EngineRequest by passing them, with what they need
 * from the request's options, to the functions of the user-dictionary side. Requests that touch
 * the dictionaries first work out a scope and then hold a ScopedUiLanguage for the length of the
 * call. A browse thread runs the same search under the engine lock, and the elements found go to
 * the host's callback one at a time.
 */
#include "server/engine/dictionary_browsing.h"

#include "server/engine/engine_features.h"
#include "server/engine/engine_request.h"
#include "server/engine/host_interface_refs.h"
#include "server/userdict/dictionary_metadata.h"
#include "server/userdict/dictionary_search.h"
#include "server/userdict/field_ui_names.h"
#include "server/userdict/localized_label.h"
#include "server/userdict/private_commands.h"
#include "server/userdict/user_dictionaries.h"

namespace maravel {

namespace {

// What the user-dictionary side needs of a request.
DictionaryScope ScopeOf(RequestOptions& options) {
  // The stems come from the technical dictionaries listed for the request's UI language, so the
  // scope depends on that language too.
  return DictionaryScopeOf(options, GetTechnicalDictionaries(options.UILanguage()).Stems());
}

}  // namespace

std::u16string EngineRequest::GetDictionaryMetaData() {
  return GetDictionaryMetaDataXml(options_.UILanguage());
}

std::u16string EngineRequest::GetFieldUINames() {
  return GetFieldUINamesXml(options_.UILanguage());
}

std::u16string EngineRequest::GetDictionaryInfo() {
  const DictionaryScope scope = ScopeOf(options_);
  // A named local, so it lives until the return; an unnamed temporary would be gone before the
  // call below.
  ScopedUiLanguage language(options_.UILanguage());
  // The maravel:: prefix is needed here and in the methods below: inside the class the plain name
  // finds the member, which hides the namespace function.
  return maravel::GetDictionaryInfo(scope);
}

void EngineRequest::CreateUserDictionary(const std::u16string& name) {
  const DictionaryScope scope = ScopeOf(options_);
  ScopedUiLanguage language(options_.UILanguage());
  maravel::CreateUserDictionary(name, scope);
}

void EngineRequest::DeleteUserDictionary(const std::u16string& name) {
  const DictionaryScope scope = ScopeOf(options_);
  ScopedUiLanguage language(options_.UILanguage());
  maravel::DeleteUserDictionary(name, scope);
}

std::u16string EngineRequest::ReplaceEntry(const std::u16string& old_entry,
                                           const std::u16string& new_entry) {
  const DictionaryScope scope = ScopeOf(options_);
  ScopedUiLanguage language(options_.UILanguage());
  return maravel::ReplaceEntry(old_entry, new_entry, scope);
}

void EngineRequest::SearchDictionary(const std::u16string& search_request,
                                     BrowseCallbackRef& callback) {
  const DictionaryScope scope = ScopeOf(options_);
  ScopedUiLanguage language(options_.UILanguage());
  maravel::SearchDictionary(search_request, scope, [&callback](const std::u16string& element) {
    // One pointer is fetched for each element and released once on either path.
    IDictionaryBrowseCallback* host = callback.Get();
    try {
      WriteEntry(host, element);
    } catch (...) {
      // Released before the exception goes on to the search. The normal Release stands after the
      // try block, so a failure there cannot lead to a second one.
      host->Release();
      throw;
    }
    host->Release();
  });
}

// This and the next three work from the entry alone: no scope is built and no UI language is set.
std::u16string EngineRequest::GetInflectionPatterns(const std::u16string& entry) {
  return maravel::GetInflectionPatterns(entry);
}

std::u16string EngineRequest::Inflect(const std::u16string& entry) {
  return maravel::Inflect(entry);
}

std::u16string EngineRequest::GetAlterationPatterns(const std::u16string& entry) {
  return maravel::GetAlterationPatterns(entry);
}

std::u16string EngineRequest::GetPrefixAndSuffixLists(const std::u16string& entry) {
  return maravel::GetPrefixAndSuffixLists(entry);
}

VESKEngineBrowseThread::VESKEngineBrowseThread(std::u16string_view options,
                                               std::u16string_view search_text,
                                               platform::IDispatch* callback)
    : EngineBrowseThread(search_text, callback) {
  // Loaded during construction, so if Load throws, the creator of the object meets the exception
  // and Run is never reached.
  request_options_.Load(options);
}

void VESKEngineBrowseThread::Run() {
  // Both lambdas hold `this`, so the object must outlive the run. `lock_` goes in by address
  // because Browse reaches the engine through it and needs it filled by then.
  RunUnderEngineLock(
      request_options_, &lock_, [this] { Browse(); },
      [this](bool success) { callback_.Done(success); });
}

void VESKEngineBrowseThread::Browse() { lock_->SearchDictionary(search_text_, callback_); }

}  // namespace maravel
