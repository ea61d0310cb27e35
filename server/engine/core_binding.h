// The binding to the translation core: the core library is loaded by path
// from the data folder ("\vesk.dll") and three of its exports are resolved
// by name. One process-wide record holds the module and the entry points;
// everything that calls the core goes through it.
//
// A missing library or entry point is not reported when loading; every later
// use of the missing piece throws StringException with the localised text
// "Cannot find needed DLLs" (in the message language of that moment).
//
// The record is written when the process starts and by Reload; it is read
// and written only under the engine lock (engine_lock.h). The process-wide
// record is never destroyed: the loaded library stays until the process ends.
#ifndef SERVER_ENGINE_CORE_BINDING_H_
#define SERVER_ENGINE_CORE_BINDING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame/vesk_api.h"
#include "platform/module.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {

// The dictionary list in the form the core's InitContext takes: each string
// followed by its zero byte, in order, then one more zero byte that ends the
// list (and a spare one). Owns its buffer.
class MultiString {
 public:
  explicit MultiString(const std::vector<std::string>& strings);
  const char* data() const { return buffer_.data(); }
  size_t size() const { return buffer_.size(); }

 private:
  std::string buffer_;
};

// The "Cannot find needed DLLs" text in `language`'s own code page (GBK for
// Chinese, Windows-1252 for the others); English for languages without one.
std::string CannotFindDllsText(int32_t language);

// Throws StringException with CannotFindDllsText(UiLanguage).
[[noreturn]] void ThrowCannotFindDlls();

// A linguistic data file the core could not load, named in the message;
// the request that meets it reports it to the host in its errors.
class CoreDataException : public StringException {
 public:
  using StringException::StringException;
};

class CoreBinding {
 public:
  // The process-wide record, loaded from the data folder at its first use
  // and kept for the rest of the process.
  static CoreBinding& Instance();

  // Zero fields, then Load().
  CoreBinding();
  // Frees the module.
  ~CoreBinding();
  CoreBinding(const CoreBinding&) = delete;
  CoreBinding& operator=(const CoreBinding&) = delete;

  // Loads GetDataFolder() + "\vesk.dll" and resolves "TranslateMem",
  // "InitContext" and "CloseContext" in this order; each may stay null.
  // Reports nothing. REQUIRES: nothing is loaded (call Unload first).
  void Load();
  // Frees the module (when loaded) and clears every field.
  void Unload();
  // Unload, then Load: a fresh instance of the core, with no context open.
  void Reload();

  // The module; throws the "Cannot find needed DLLs" StringException when
  // none is loaded.
  platform::ModuleHandle Module() const;

  // Opens a core context, English to Russian, with the dictionary path
  // `prefixes` (highest priority first). Options bit 0 asks for word spans,
  // bit 1 (and the alternatives argument) for the alternatives marks.
  // Throws the "Cannot find needed DLLs" StringException when the entry
  // point is missing, HResultException(code) when the core answers non-zero.
  void InitContext(bool alternatives, bool word_spans, const std::vector<std::string>& prefixes);

  // Calls the core's CloseContext; throws the "Cannot find needed DLLs"
  // StringException when the entry point is missing.
  void CloseContext();

  // The core's TranslateMem, or null; callers test it.
  VeskTranslateMemFn translate_mem() const { return translate_mem_; }
  bool loaded() const { return module_ != nullptr; }

 private:
  platform::ModuleHandle module_ = nullptr;
  VeskTranslateMemFn translate_mem_ = nullptr;
  VeskInitContextFn init_context_ = nullptr;
  VeskCloseContextFn close_context_ = nullptr;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_CORE_BINDING_H_
