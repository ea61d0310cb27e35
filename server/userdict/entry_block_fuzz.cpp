// Fuzz target: entry blocks as the dictionary server hands them back (two
// blocks of fuzzed bytes), decoded into a record with the shipped inflection
// tables, and an inflection table file made of fuzzed bytes, loaded and
// searched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/support/system/data_folder.h"
#include "server/support/text/fuzz_text.h"
#include "server/userdict/entry_block.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/inflection_table.h"

namespace {

// Created on first use and kept for the life of the process; the process id keeps parallel runs
// from overwriting each other's table files.
const std::string& TableFolder() {
  static const std::string folder = [] {
    std::string f = "/tmp/vesk-entry-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  // The static initializer runs once, on the first input, before any table is looked up.
  static const bool folder = [] {
    SetDataFolderForTesting(VESK_BIN_DIR);
    return true;
  }();
  (void)folder;
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  ++data;
  --size;
  // The lowest bit of the first byte chooses the path: odd values decode blocks, even values load
  // a table.
  if (selector & 1) {
    // Two blocks make 744 bytes. Shorter input leaves the rest zero, and anything beyond is
    // ignored.
    std::vector<uint8_t> bytes(2 * kEntryBlockSize, 0);
    for (size_t i = 0; i < size && i < bytes.size(); ++i) bytes[i] = data[i];
    EntryBlock source = EntryBlock::FromBytes(bytes.data());
    EntryBlock translation = EntryBlock::FromBytes(bytes.data() + kEntryBlockSize);
    EntryRecord record;
    record.Set(EntryField::kSource, JoinBlockWords(source, 1252));
    record.Set(EntryField::kTranslation, JoinBlockWords(translation, 1251));
    record.Decode(translation.Codes(), u"*");
    record.ToEntryText();
  } else {
    // With selector 6, for example, the file is fuzz2.txt and the number passed to the table is 7.
    const std::string name = "fuzz" + std::to_string(selector % 4) + ".txt";
    {
      // The inner scope closes the stream, so the bytes are on disk before Load reads them.
      std::ofstream out(TableFolder() + "/" + name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    InflectionTable table(name, 1 + selector % 12, TableFolder() + "/");
    table.Load();
    table.FindRow(u"1");
    table.FindRowByPattern(u"a");
    table.MatchingPatterns(u"книга", 1, 1 + selector % 12);
    table.AllPatterns();
  }
  return 0;
}
