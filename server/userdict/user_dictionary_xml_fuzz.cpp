// Fuzz target: the user-dictionary XML readers on a fuzzed document (the
// first byte picks the reader): search parameters, dictionary lists, the
// metadata description and its parts, and an entry's text read into a
// record and encoded into entry blocks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/support/messages/kembrit_exception.h"
#include "server/support/system/data_folder.h"
#include "server/support/text/fuzz_text.h"
#include "server/userdict/dictionary_info_list.h"
#include "server/userdict/dictionary_metadata.h"
#include "server/userdict/entry_block.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/search_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  static const bool folder = [] {
    SetDataFolderForTesting(VESK_BIN_DIR);
    return true;
  }();
  (void)folder;
  if (size < 1) return 0;
  const std::u16string text = fuzz::Utf16Units(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0: {
      SearchParams params;
      params.ReadXml(text);
      params.WriteXml();
      params.Matches(u"house", u"дом", u"Noun");
      params.IsComplete(2);
      break;
    }
    case 1: {
      DictionaryInfoList list;
      list.ReadXml(text);
      list.WriteXml();
      break;
    }
    case 2: {
      DictionaryMetaData metadata;
      metadata.ReadXml(text);
      break;
    }
    case 3: {
      SearchChoice choice;
      choice.ReadXml(text);
      choice.WriteContent();
      break;
    }
    default: {
      EntryRecord record;
      record.FromEntryText(text);
      EntryBlock source, translation;
      try {
        record.Encode(source, translation);
      } catch (const KembritException&) {
        // An entry the server could not store whole is refused.
      }
      record.ToEntryText();
      break;
    }
  }
  return 0;
}
