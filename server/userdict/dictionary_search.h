// The host's streaming dictionary search: every entry found in the
// dictionaries a search request names reaches the host as one "F" element
// (the entry text escaped for XML) through its browse callback. Every
// dictionary, the general one ("System") included, is searched through the
// dictionary server; only the source side is compared.
//
//   "SearchType"  server searches                 records passed on
//   "Start"       one, with the text as key       all the server returns
//   "Rough"       the same                        the same
//   "All"         26, keys "a" to "z", as Start   the same
//   other         one, with the text as key       only those whose source
//                 ("Exact")                       equals the text exactly
//
// The search text is lower-cased (A to Z) first; the part-of-speech filter
// "*" passes every record, any other text only records of that part of
// speech.
#ifndef SERVER_USERDICT_DICTIONARY_SEARCH_H_
#define SERVER_USERDICT_DICTIONARY_SEARCH_H_

#include <functional>
#include <string>

#include "server/engine/host_interfaces.h"
#include "server/userdict/entry_block.h"
#include "server/userdict/search_params.h"
#include "server/userdict/user_dictionaries.h"

namespace maravel {

// Hands one "F" element to the host; throws when the host refuses it.
using BrowseEntryWriter = std::function<void(const std::u16string& element)>;

// Runs the search of `search_request` (a "SearchParams" text) over its
// dictionaries, in the request's order, with one dictionary-server client.
// A failure of the host's writer ends the search of that one file silently;
// the search goes on with the next file, letter or dictionary. Throws
// HResultException when the server cannot be created, refuses an open,
// search or close, or fails to deliver its records (the records already
// passed stay with the host), and StringException for a dictionary name
// that is not a usable user-dictionary name or a search text the server
// cannot take.
void SearchDictionary(const std::u16string& search_request, const DictionaryScope& scope,
                      const BrowseEntryWriter& write_entry);

// One record of the server: turns it into an entry of `dictionary_name`
// and hands its "F" element to `write_entry`, unless it does not match
// `params` (an exact search's text, the part-of-speech filter).
void PassSearchRecord(const EntryBlock& source, const EntryBlock& translation,
                      const SearchParams& params, const std::u16string& dictionary_name,
                      const BrowseEntryWriter& write_entry);

// Calls the callback's WriteEntry with `element` as a BSTR. Throws
// HResultException with E_OUTOFMEMORY when the BSTR cannot be had and with
// the callback's failed HRESULT.
void WriteEntry(IDictionaryBrowseCallback* callback, const std::u16string& element);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_SEARCH_H_
