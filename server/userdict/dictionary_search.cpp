/*
 * Runs a host search request against the dictionary server and streams the matches out one at a
 * time. SearchDictionary expands each requested name into files and searches them through one
 * client; for each record the server returns, PassSearchRecord filters it, turns it into an entry
 * and hands the element to the writer. WriteEntry delivers such an element to the host's callback
 * as a BSTR.
 */
#include "server/userdict/dictionary_search.h"

#include "platform/bstr.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/text/ascii_case.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/user_dictionary_server_client.h"

namespace maravel {

namespace {

// The two sides of a record use different code pages, Western European for the source and Cyrillic
// for the translation, so they must not be swapped.
constexpr int32_t kSourceCodePage = 1252;
constexpr int32_t kTranslationCodePage = 1251;
constexpr char16_t kFoundEntryTag[] = u"F";

}  // namespace

void PassSearchRecord(const EntryBlock& source, const EntryBlock& translation,
                      const SearchParams& params, const std::u16string& dictionary_name,
                      const BrowseEntryWriter& write_entry) {
  EntryRecord record;
  record.Set(EntryField::kSource, JoinBlockWords(source, kSourceCodePage));
  // For an exact search for "house", a record whose source is "houses" is dropped here, before its
  // translation is decoded; a "Start" search lets it through.
  if (params.search_type != u"Start" && params.search_type != u"Rough" &&
      params.text != record.Get(EntryField::kSource)) {
    return;
  }
  record.Set(EntryField::kTranslation, JoinBlockWords(translation, kTranslationCodePage));
  if (!record.Decode(translation.Codes(), params.pos)) return;
  record.Set(EntryField::kSemanticFeatures, NounTypeName(translation.NounType()));
  record.Set(EntryField::kDictionary, dictionary_name);
  // The entry text is escaped as a whole, once: its own elements arrive as
  // "&lt;Source&gt;..." inside the "F" element.
  write_entry(MakeXmlElement(kFoundEntryTag,
                             XmlEscape(record.ToEntryText(), false, nullptr, true)));
}

void SearchDictionary(const std::u16string& search_request, const DictionaryScope& scope,
                      const BrowseEntryWriter& write_entry) {
  SearchParams params;
  params.ReadXml(search_request);
  LowerCaseInPlace(params.text);
  // Has to be saved before the loop, because an "All" search overwrites search_type with "Start".
  // Testing search_type again for the second dictionary would search it for the leftover text "z"
  // only.
  const bool all = params.search_type == u"All";

  UserDictionaryServerClient client;
  for (const std::u16string& name : params.dictionaries) {
    const std::vector<std::string> files =
        GetDictionaryFiles(name, scope.technical_dictionaries);
    // Captures params by reference, so each call uses the letter and search type set just before
    // it.
    auto search_file = [&](const std::string& path) {
      const std::u16string display_name = GetDictionaryDisplayName(path);
      client.Search(path, params.text,
                    [&](const EntryBlock& source, const EntryBlock& translation) {
                      PassSearchRecord(source, translation, params, display_name, write_entry);
                    });
    };
    if (all) {
      params.search_type = u"Start";
      // Letters are the outer loop, so the host gets the "a" results of all files of this
      // dictionary name before any "b" result.
      for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        params.text = std::u16string(1, letter);
        for (const std::string& path : files) search_file(path);
      }
    } else {
      for (const std::string& path : files) search_file(path);
    }
  }
}

void WriteEntry(IDictionaryBrowseCallback* callback, const std::u16string& element) {
  platform::BSTR text = platform::SysAllocStringLen(element.data(),
                                                    static_cast<uint32_t>(element.size()));
  if (text == nullptr) throw HResultException(platform::kEOutOfMemory);
  const platform::HRESULT hr = callback->WriteEntry(text);
  // Freed before the result is checked, so a callback that fails does not leak the string.
  platform::SysFreeString(text);
  ThrowIfFailed(hr);
}

}  // namespace maravel
