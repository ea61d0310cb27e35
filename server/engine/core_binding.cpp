#include "server/engine/core_binding.h"

#include "platform/path.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"
#include "server/support/system/data_folder.h"

namespace maravel {

namespace {

constexpr char kCoreFileName[] = "\\vesk.dll";

// A path of the core's as this machine spells it, for messages.
std::string HostSpelling(const std::string& windows_path) {
  std::string host;
  return platform::MapPath(windows_path, &host) == 0 ? host : windows_path;
}

}  // namespace

MultiString::MultiString(const std::vector<std::string>& strings) {
  for (const std::string& s : strings) {
    // A string holding a zero byte would split into two entries; the core
    // sees it cut at the zero, like any C string.
    buffer_.append(s.c_str());
    buffer_.push_back('\0');
  }
  buffer_.append(2, '\0');
}

std::string CannotFindDllsText(int32_t language) {
  switch (language) {
    case kUiChinese:
      return "\xB2\xBB\xC4\xDC\xB7\xA2\xCF\xD6\xD0\xE8\xD2\xAA DLLs";
    case kUiDutch:
      return "Kan benodige DLL's niet vinden";
    case kUiFrench:
      return "DLL n\xE9" "cessaires introuvables";
    case kUiGerman:
      return "Ben\xF6" "tigte DLLs wurden nicht gefunden";
    case kUiItalian:
      return "Impossibile trovare le DLL necessarie";
    case kUiPortuguese:
      return "N\xE3" "o foi poss\xED" "vel encontrar as DLLs necess\xE1" "rias";
    case kUiSpanish:
      return "No se encuentran los archivos DLL necesarios";
    default:
      return "Cannot find needed DLLs";
  }
}

void ThrowCannotFindDlls() { throw StringException(CannotFindDllsText(UiLanguage.load())); }

CoreBinding& CoreBinding::Instance() {
  // Loaded at its first use (server start-up makes that use before the main
  // function) and never destroyed: the library goes with the process. Freeing
  // it at the end would unmap each of its pages one by one, with every other
  // thread's processor told to forget them, a cost the process's own end
  // pays once for the whole address space.
  static CoreBinding& binding = *new CoreBinding;
  return binding;
}

CoreBinding::CoreBinding() { Load(); }

CoreBinding::~CoreBinding() { Unload(); }

void CoreBinding::Load() {
  std::string path = GetDataFolder() + kCoreFileName;
  module_ = platform::LoadLibrary(path);
  if (module_ == nullptr) return;
  translate_mem_ =
      reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module_, "TranslateMem"));
  init_context_ =
      reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module_, "InitContext"));
  close_context_ =
      reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(module_, "CloseContext"));
}

void CoreBinding::Unload() {
  if (module_ != nullptr) platform::FreeLibrary(module_);
  module_ = nullptr;
  translate_mem_ = nullptr;
  init_context_ = nullptr;
  close_context_ = nullptr;
}

void CoreBinding::Reload() {
  Unload();
  Load();
}

platform::ModuleHandle CoreBinding::Module() const {
  if (module_ == nullptr) ThrowCannotFindDlls();
  return module_;
}

void CoreBinding::InitContext(bool alternatives, bool word_spans,
                              const std::vector<std::string>& prefixes) {
  if (init_context_ == nullptr) ThrowCannotFindDlls();
  MultiString list(prefixes);
  int32_t options = (word_spans ? kVeskRecordSpans : 0) | (alternatives ? kVeskAlternativesMarks : 0);
  int32_t code = init_context_(0, list.data(), 0, alternatives ? 1 : 0, 0, options, nullptr, 1);
  // A linguistic data file or a dictionary the core could not load is
  // named, as this machine spells its path, where a code alone would leave
  // the reader to guess which of them it is.
  if (const char* file = VeskDataFileOfResult(code); file != nullptr) {
    throw CoreDataException("The data file " + HostSpelling(GetDataFolder() + "\\" + file) +
                            (code < 0x1050 ? " is missing or cannot be read."
                                           : " is empty or damaged."));
  }
  const size_t dictionary = static_cast<size_t>(code & 0xF);
  if (code >= 0x1010 && code < 0x1038 && (code & 0xF) < 8 && dictionary < prefixes.size()) {
    const bool index = code >= 0x1020 && code < 0x1030;
    throw CoreDataException("The dictionary file " +
                            HostSpelling(prefixes[dictionary] + (index ? "ER.NDH" : "ER.dic")) +
                            (code < 0x1020 ? " cannot be read (access denied)."
                                           : " is missing, cannot be read or is damaged."));
  }
  if (code != 0) throw HResultException(code);
}

void CoreBinding::CloseContext() {
  if (close_context_ == nullptr) ThrowCannotFindDlls();
  close_context_();
}

}  // namespace maravel
