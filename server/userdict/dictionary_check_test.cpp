/*
 * Runs the dictionary check on what the data compiler really writes and on damaged variants of it.
 * Compile turns a few source lines into articles and an index; the tests pass these bytes to
 * DictionaryFault, whole or altered, or write them to files for DictionaryFilesFault. The expected
 * texts are the check's own messages, so a change of wording there has to be made here too.
 */
#include "server/userdict/dictionary_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/compiler/dictionary_compiler.h"

namespace maravel {
namespace {

namespace fs = std::filesystem;

// A dictionary compiled from `source` (the data compiler's source lines).
vesk::CompiledDictionary Compile(const std::string& source) {
  // The process id keeps test processes running side by side apart. Calls within one process share
  // the name, so they must not overlap.
  const fs::path path = fs::temp_directory_path() /
                        ("dictionary_check_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // compiler opens it.
  std::ofstream(path) << "direction ER\n" << source;
  vesk::CompiledDictionary compiled = vesk::CompileDictionary(vesk::SourceText(path.string()));
  fs::remove(path);
  return compiled;
}

constexpr char kThreeArticles[] =
    "article kettle\ntr \xD1\x87\xD0\xB0\xD0\xB9\xD0\xBD\xD0\xB8\xD0\xBA\n"
    "article lamp\ntr \xD0\xBB\xD0\xB0\xD0\xBC\xD0\xBF\xD0\xB0\n"
    "article lamps\ntr \xD0\xBB\xD0\xB0\xD0\xBC\xD0\xBF\xD0\xB0\n";

TEST(DictionaryCheckTest, WhatTheCompilerWritesHoldsTogether) {
  // The empty source counts as sound only if the compiler still writes an index of some bytes,
  // since DictionaryFault rejects one of none.
  for (const char* source : {"", kThreeArticles}) {
    SCOPED_TRACE(source);
    const vesk::CompiledDictionary compiled = Compile(source);
    EXPECT_EQ(DictionaryFault(compiled.data, compiled.index), "");
  }
}

TEST(DictionaryCheckTest, FilesThatDoNotHoldTogetherAreTold) {
  const vesk::CompiledDictionary three = Compile(kThreeArticles);
  const vesk::CompiledDictionary one = Compile("article lamp\ntr x\n");
  const vesk::CompiledDictionary none = Compile("");
  std::vector<uint8_t> twice = three.index;  // one slot copied over another
  // Looks for the first two used slots; npos in `first` means that none has been seen yet.
  for (size_t at = 0, first = std::string::npos; at < twice.size(); at += 4) {
    // An all-zero slot is unused and DictionaryFault skips it, so copying one would not name an
    // article twice.
    if (twice[at] == 0 && twice[at + 1] == 0 && twice[at + 2] == 0 && twice[at + 3] == 0) continue;
    if (first == std::string::npos) {
      first = at;
    } else {
      // One article is now named twice and another not at all; the check stops at the second
      // naming.
      std::copy(twice.begin() + static_cast<std::ptrdiff_t>(first),
                twice.begin() + static_cast<std::ptrdiff_t>(first + 4),
                twice.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    }
  }
  // One byte less makes the last record's length reach past the end of the data.
  const std::vector<uint8_t> cut(three.data.begin(), three.data.end() - 1);
  // Each row pairs articles and index so that a different condition fails. With the index of no
  // articles, for example, no slot is wrong, but 0 named records do not equal 3.
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<uint8_t> index;
    const char* fault;
  } kCases[] = {
      {"no index", three.data, {}, "its index is empty"},
      {"index cut off", three.data, {three.index.begin(), three.index.end() - 2},
       "its index is cut off"},
      {"last article cut off", cut, three.index, "its articles are cut off at byte "},
      {"index of fewer articles", three.data, one.index, "its index does not match its articles"},
      {"index of no articles", three.data, none.index, "its index does not match its articles"},
      {"articles gone", {}, three.index, "its index does not match its articles"},
      {"an article named twice", three.data, twice, "its index does not match its articles"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string fault = DictionaryFault(c.data, c.index);
    // With position 0, rfind tests only for a prefix. That is needed because the message on cut
    // articles goes on with a byte offset that depends on the compiled data.
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

TEST(DictionaryCheckTest, MissingFilesAreNamed) {
  const fs::path folder = fs::temp_directory_path() /
                          ("dictionary_check_files_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const vesk::CompiledDictionary compiled = Compile(kThreeArticles);
  const std::string data = (folder / "Home_er.dic").string();
  const std::string index = (folder / "Home_er.NDH").string();
  // Both files are missing here, but the articles are read first and the first fault ends the
  // check. The message gives the file name without its folder.
  EXPECT_EQ(DictionaryFilesFault(data, index), "Home_er.dic is missing");
  std::ofstream(data, std::ios::binary)
      .write(reinterpret_cast<const char*>(compiled.data.data()),
             static_cast<std::streamsize>(compiled.data.size()));
  EXPECT_EQ(DictionaryFilesFault(data, index), "Home_er.NDH is missing");
  std::ofstream(index, std::ios::binary)
      .write(reinterpret_cast<const char*>(compiled.index.data()),
             static_cast<std::streamsize>(compiled.index.size()));
  EXPECT_EQ(DictionaryFilesFault(data, index), "");
  // A failed EXPECT does not end the test, so the folder is still removed.
  fs::remove_all(folder);
}

}  // namespace
}  // namespace maravel
