// The core library as translate uses it: loaded from the program's own
// folder ("vesk.dll") with its context open on the dictionaries of the
// data folder ("DIC\\gen_") and the technical ones asked for, and the
// blocks its translations come back in.
#ifndef TOOLS_TRANSLATE_CORE_LIBRARY_H_
#define TOOLS_TRANSLATE_CORE_LIBRARY_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {

// Writes "translate: WHAT: MEANING (result N)" for a result of the core's
// exports on standard error; returns kFailure.
int Fail(const std::string& what, int32_t result);

// The core library with an open context, for the life of the object.
class CoreLibrary {
 public:
  CoreLibrary() = default;
  CoreLibrary(const CoreLibrary&) = delete;
  CoreLibrary& operator=(const CoreLibrary&) = delete;
  ~CoreLibrary();

  // Loads the library and opens the context for `options` (direction,
  // technical dictionaries, spans, alternatives), the core calling
  // `progress` after each sentence; false after a message that names the
  // file at fault.
  bool Open(const Options& options, VeskProgressCallback progress);

  // Translates the document in the file `source` (a host path) into the
  // new file `target`, in clipboard format `format`; 0, or kFailure after
  // a message.
  int TranslateFile(int32_t format, const std::string& source, const std::string& target);

  // Translates the document made of `parts` (their bytes in a row, then
  // `zero_bytes` zero bytes) of clipboard format `format`. Returns 0 with
  // the translation's block in *output (the caller frees it), or kFailure
  // after a message.
  int Translate(int32_t format, std::initializer_list<std::string_view> parts, size_t zero_bytes,
                platform::HGLOBAL* output);

 private:
  // Says why a translation failed; a text in another language is named
  // with the option that translates it where there is one.
  int Failed(int32_t result) const;

  platform::ModuleHandle core_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  VeskTranslateFileFn file_ = nullptr;
  uint8_t direction_ = 0;
};

// An output block, locked for reading while the object lives, and freed.
class OutputBlock {
 public:
  explicit OutputBlock(platform::HGLOBAL block);
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;
  ~OutputBlock();

  const uint8_t* bytes() const { return bytes_; }
  size_t size() const { return bytes_ == nullptr ? 0 : size_; }

  // The units of the block's UTF-16 text before its zero unit, read by
  // position: with `alternatives_marks` the unit after U+0003 is a length,
  // which may be 0. npos when the block holds no end (or cannot be read).
  // Every read stays inside the block.
  size_t Utf16TextUnits(bool alternatives_marks) const;

  // The bytes of the block's 8-bit text before its zero byte, read by
  // position (0x03 is followed by two length bytes, either of which may be
  // 0); npos when the block holds no end.
  size_t EightBitTextBytes() const;

 private:
  platform::HGLOBAL block_;
  const uint8_t* bytes_;
  size_t size_;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_CORE_LIBRARY_H_
