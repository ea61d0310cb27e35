// Whether a user or technical dictionary holds together before the core is
// given it: its articles ("NAME_er.dic") are a run of whole records and its
// index ("NAME_er.NDH") names each of them once, at its start and with its
// key's length. A dictionary that fails is left out of a request with a
// message, so that a damaged file never stops or silently changes the
// translation of the text.
#ifndef SERVER_USERDICT_DICTIONARY_CHECK_H_
#define SERVER_USERDICT_DICTIONARY_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

namespace maravel {

// Why the articles `data` and the index `index` cannot be used together, in
// words ("its index is empty", "its articles are cut off at byte 125"), or
// empty when they can.
std::string DictionaryFault(const std::vector<uint8_t>& data, const std::vector<uint8_t>& index);

// DictionaryFault for the files `data_path` and `index_path` (host paths),
// a file that is missing or cannot be read included.
std::string DictionaryFilesFault(const std::string& data_path, const std::string& index_path);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_CHECK_H_
