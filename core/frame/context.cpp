#include "core/frame/context.h"

#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/btree_index.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/host_info.h"
#include "core/frame/plug_ins.h"
#include "core/frame/run_time_error.h"
#include "platform/clipboard.h"

namespace vesk {

CoreContext g_context;

namespace {

constexpr size_t kMaxPathLength = 255;
// A dictionary list longer than this is not a list of path prefixes; the
// walk stops there rather than run through the caller's memory.
constexpr size_t kMaxListBytes = 1 << 20;

// Closes every dictionary, then releases the linguistic data (kept for the
// next context of the process when it may be) and frees the article
// buffer. Safe to call when nothing is open.
void CloseDictionaries() {
  CloseDictionarySet(dictionary_set);
  ReleaseLinguisticData();
  FreeArticleBuffer();
}

// Copies at most eight paths of the caller's list, each cut to 255
// characters; the entries after the last copied one are empty.
void CopyPaths(const char* dictionaries) {
  auto& paths = g_context.job_context.dictionary_paths;
  for (Text255& path : paths) path.Clear();
  if (dictionaries == nullptr) return;
  size_t offset = 0;
  for (int n = 0; n < kMaxContextPaths && offset < kMaxListBytes; ++n) {
    const char* text = dictionaries + offset;
    size_t length = strnlen(text, kMaxListBytes - offset);
    if (length == 0) break;
    paths[n].Assign(std::string_view(text, length < kMaxPathLength ? length : kMaxPathLength));
    offset += length + 1;
  }
}

// Frees the files' copies and the answers that the closed context kept
// and the new one did not take.
void DropWhatClosedContextKept() {
  DropRetainedFiles();
  DropRetainedAnswers();
}

// Opens the dictionaries of the copied paths; false with ErrorVariable set.
bool OpenDictionaries() {
  const auto& paths = g_context.job_context.dictionary_paths;
  if (paths[0].empty()) {
    g_context.error_variable = kErrorNoFirstDictionary;
    return false;
  }
  int status = 0;
  if (!OpenDictionarySet(dictionary_set, paths.data(), 0, status, g_context.direction_flag)) {
    g_context.error_variable = DictionaryOpenErrorCode(status, dictionary_set.count);
    CloseDictionarySet(dictionary_set);
    return false;
  }
  return true;
}

// StartContext: the direction, the linguistic data, the article buffer and
// the dictionaries.
bool StartContext(uint8_t direction) {
  // A direction without rules has no dictionaries either: no context is
  // made that would translate nothing.
  if (FindDirection(direction) == nullptr) {
    g_context.error_variable = DictionaryOpenErrorCode(kOpenFailed, 0);
    return false;
  }
  g_context.direction_flag = direction;
  g_context.direction_number = static_cast<uint16_t>(direction + 1);
  // Without every data file the rules would put out bare stems: the
  // context does not open, and the result names the file.
  if (uint32_t failure = LoadLinguisticData(direction); failure != 0) {
    g_context.error_variable = failure;
    return false;
  }
  if (!AllocArticleBuffer()) {
    g_context.error_variable = kErrorNoMemory;
    return false;
  }
  return OpenDictionaries();
}

void RegisterDocumentFormats() {
  uint32_t rtf = platform::RegisterClipboardFormat("Rich Text Format");
  uint32_t html = platform::RegisterClipboardFormat("HTML Format");
  CheckRange(rtf <= 0xFFFF && html <= 0xFFFF);
  g_context.document_clipboard_formats[kDocumentRtf] = rtf;
  g_context.document_clipboard_formats[kDocumentHtml] = html;
}

// Runs the load steps when the library (or a program holding the core)
// starts.
struct LibraryLoad {
  LibraryLoad() { LibraryEntry(); }
};
LibraryLoad library_load;

}  // namespace

void LibraryEntry() {
  g_format_hooks.progress_hook = NoProgress;
  // Nothing may escape a load step: the process would end.
  try {
    RegisterDocumentFormats();
  } catch (...) {
    // A format number the core cannot hold: that format stays unknown.
  }
  try {
    SetDataDirectory(ModuleDirectory());
    InitDictionarySet(dictionary_set);
    // Without the page buffers only a new-word file cannot be used, and no
    // job opens one.
    AllocPageBuffers();
  } catch (...) {
    // Short of memory at load: the first context reports it.
  }
}

int32_t InitContext(uint8_t direction, const char* dictionaries, uint8_t /*dictionary_number*/,
                    uint8_t alternatives, uint8_t suppress_output, int32_t options,
                    VeskProgressCallback progress, uint8_t /*last*/) {
  try {
    if (g_context.context_open != 0) {
      g_context.context_open = 0;
      CloseDictionaries();
    }
    CopyPaths(dictionaries);
    const bool started = StartContext(direction);
    // What the closed context kept and this one did not take is freed.
    DropWhatClosedContextKept();
    if (!started) {
      CloseDictionaries();
      DropWhatClosedContextKept();
      return static_cast<int32_t>(g_context.error_variable & 0xFFFF);
    }
  } catch (...) {
    g_context.context_open = 0;
    try {
      CloseDictionaries();
      DropWhatClosedContextKept();
    } catch (...) {
      // Closing what a broken start left open must not throw either.
    }
    return ResultOfFailure(std::current_exception());
  }
  JobContext& job = g_context.job_context;
  g_context.context_open = 1;
  job.direction = direction;
  job.alternatives = alternatives;
  job.suppress_output = suppress_output;
  job.options = options;
  job.progress_callback = progress;
  g_format_hooks.progress_hook = progress != nullptr ? ProgressThunk : NoProgress;
  return 0;
}

int32_t ResultOfFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const RunTimeError& e) {
    return e.code();
  } catch (const std::bad_alloc&) {
    g_context.error_variable = kErrorNoMemory;
    return static_cast<int32_t>(kErrorNoMemory & 0xFFFF);
  } catch (...) {
    return kRangeError;
  }
}

int32_t CloseContext() {
  g_context.context_open = 0;
  try {
    CloseDictionaries();
  } catch (...) {
    // The context is closed whatever a file did while closing.
  }
  return 1;
}

int MapClipboardFormat(uint32_t format) {
  if (format == platform::kCfText) return kDocumentPlainText;
  if (format == platform::kCfUnicodeText) return kDocumentUnicodeText;
  const auto& formats = g_context.document_clipboard_formats;
  if (formats[kDocumentRtf] != 0 && format == formats[kDocumentRtf]) return kDocumentRtf;
  if (formats[kDocumentHtml] != 0 && format == formats[kDocumentHtml]) return kDocumentHtml;
  return kUnknownDocumentType;
}

bool ProgressThunk() {
  VeskProgressCallback callback = g_context.job_context.progress_callback;
  if (callback == nullptr) return false;
  int64_t consumed = g_format_hooks.input_pos_hook != nullptr ? g_format_hooks.input_pos_hook() : 0;
  int64_t size = g_format_hooks.input_size > 0 ? g_format_hooks.input_size : 1;
  // 64-bit arithmetic: the percentage of a large input does not overflow.
  int64_t percent = consumed <= 0 ? 0 : consumed * 100 / size;
  if (percent > 100) percent = 100;
  return callback(static_cast<int32_t>(percent)) != 0;
}

bool NoProgress() { return false; }

}  // namespace vesk
