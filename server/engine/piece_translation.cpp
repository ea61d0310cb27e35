#include "server/engine/piece_translation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/directory.h"
#include "platform/registry.h"
#include "platform/sync.h"
#include "server/engine/core_binding.h"
#include "server/engine/engine_request.h"
#include "server/engine/host_file_name.h"
#include "server/engine/word_correspondence.h"
#include "server/support/codepages/code_page_converter.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/files/file_system.h"
#include "server/support/files/temp_file.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/messages/ui_language.h"
#include "server/support/settings/host_features.h"
#include "server/support/settings/registry.h"
#include "server/support/system/data_folder.h"
#include "server/support/text/unit_scan.h"
#include "server/support/threads/event.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

constexpr char kCaptureFileName[] = "srcInput.txt";
constexpr int32_t kUtf8CodePage = 65001;

// The capture switch: "RecordBadSentences" of the host's machine key, read
// at the first piece of the process and kept. Touched only under the engine
// lock.
bool g_capture_switch_read = false;
bool g_capture_switch = false;

bool CaptureSwitch() {
  if (!g_capture_switch_read) {
    Registry host(platform::kHkeyLocalMachine, kHostKeyPath);
    g_capture_switch = host.ReadBool("RecordBadSentences", false);
    g_capture_switch_read = true;
  }
  return g_capture_switch;
}

// Writes `piece` as received, in UTF-8, to the capture file of the request's
// language pair; `capture` deletes it when the piece is over. A capture file
// left by a process that died during a piece is first moved to "Bad Inputs".
// Language codes that could name another folder are not used: such a piece
// is translated without a capture.
void CapturePiece(RequestOptions& options, std::u16string_view piece, TempFile* capture) {
  std::string source = WideToAnsi(options.SourceLanguage());
  std::string target = WideToAnsi(options.TranslationLanguage());
  if (!IsSafeNamePart(source) || !IsSafeNamePart(target)) return;
  std::string name = source + target + "_";
  std::string path = GetDataFolder() + "\\" + name + kCaptureFileName;
  if (FileExists(path)) {
    std::string folder = GetBadInputsFolder();
    CreateFolderPath(folder);
    std::string copy = MakeUniqueFileName(folder + name + "%d" + kCaptureFileName);
    if (!copy.empty()) platform::CopyFile(path, copy, false);
    platform::DeleteFile(path);
  }
  if (!capture->Open(path, "w")) return;
  std::string bytes = Utf16ToMultiByte(piece.data(), piece.size(), kUtf8CodePage, false);
  std::fwrite(bytes.data(), 1, bytes.size(), capture->stream());
  std::fclose(capture->stream());
}

// "<Translation>", `text` escaped and "</Translation>" with its line feed,
// appended to `*out` in one go.
void AppendTranslationElement(std::u16string_view text, std::u16string* out) {
  constexpr std::u16string_view kTag = kTranslationTag;
  // Room for the text, a few references and both tags.
  out->reserve(out->size() + text.size() + text.size() / 32 + 2 * kTag.size() + 8);
  out->push_back(u'<');
  out->append(kTag).push_back(u'>');
  AppendXmlEscape(text, false, nullptr, true, out);
  out->append(u"</").append(kTag).append(u">\n");
}

std::u16string TranslationElement(std::u16string_view text) {
  std::u16string element;
  AppendTranslationElement(text, &element);
  return element;
}

bool NeedsCleaning(char16_t unit) { return unit == 0x00A0 || unit == 0x2026; }

// The first index at or after `from` of a unit CleanInputText replaces, or
// the text's size.
size_t NextUnitToClean(std::u16string_view text, size_t from) {
  return SkipPlainUnits(
      text, from,
      [](UnitVector units) {
        return (units != SplatUnit(0x00A0)) & (units != SplatUnit(0x2026));
      },
      [](char16_t unit) { return !NeedsCleaning(unit); });
}

// The cleaned text in runs, handed to `append` in order.
template <typename Append>
void CleanInRuns(std::u16string_view text, Append append) {
  size_t run_start = 0;
  while (true) {
    const size_t next = NextUnitToClean(text, run_start);
    if (next > run_start) append(text.substr(run_start, next - run_start));
    if (next == text.size()) return;
    append(text[next] == 0x00A0 ? std::u16string_view(u" ") : std::u16string_view(u"..."));
    run_start = next + 1;
  }
}

// The number of units CleanInputText gives for `text`, whose first unit to
// clean is at `first`.
size_t CleanedSize(std::u16string_view text, size_t first) {
  size_t size = text.size();
  for (size_t i = first; i < text.size(); i = NextUnitToClean(text, i + 1)) {
    if (text[i] == 0x2026) size += 2;
  }
  return size;
}

}  // namespace

std::u16string CleanInputText(std::u16string_view text) {
  std::u16string cleaned;
  cleaned.reserve(CleanedSize(text, NextUnitToClean(text, 0)));
  CleanInRuns(text, [&cleaned](std::u16string_view run) { cleaned.append(run); });
  return cleaned;
}

RestoreUILanguage::~RestoreUILanguage() { UiLanguage.store(saved_); }

GlobalMemory::GlobalMemory(uint32_t flags, size_t bytes)
    : handle_(platform::GlobalAlloc(flags, bytes)) {
  if (handle_ == nullptr) throw SystemErrorException("GlobalAlloc", platform::GetLastError());
}

GlobalMemory::~GlobalMemory() {
  if (handle_ != nullptr) platform::GlobalFree(handle_);
}

// The core runs piece after piece on a kept thread: it never enters COM and
// leaves nothing on the thread.
DoVeskTranslateMemThread::DoVeskTranslateMemThread(std::u16string input_text, bool want_spans)
    : Thread(Placement::kKeptThread),
      input_text_(std::move(input_text)),
      input_(input_text_),
      want_spans_(want_spans) {}

DoVeskTranslateMemThread::DoVeskTranslateMemThread(std::u16string_view piece, bool want_spans,
                                                   bool request_piece)
    : Thread(Placement::kKeptThread),
      input_(piece),
      want_spans_(want_spans),
      request_piece_(request_piece) {}

DoVeskTranslateMemThread* DoVeskTranslateMemThread::ForRequestPiece(std::u16string_view piece,
                                                                    bool want_spans) {
  return new DoVeskTranslateMemThread(piece, want_spans, true);
}

void DoVeskTranslateMemThread::Run() {
  VeskTranslateMemFn translate_mem = CoreBinding::Instance().translate_mem();
  if (translate_mem == nullptr) ThrowCannotFindDlls();
  // Most pieces have nothing to clean: they are copied in one go.
  const size_t first_to_clean = request_piece_ ? NextUnitToClean(input_, 0) : input_.size();
  const bool clean = first_to_clean < input_.size();
  const size_t units = clean ? CleanedSize(input_, first_to_clean) : input_.size();
  size_t bytes = 2 * units + 2;
  GlobalMemory input(platform::kGmemFixed, bytes);
  auto* input_bytes = static_cast<uint8_t*>(platform::GlobalLock(input.handle()));
  if (input_bytes == nullptr) throw SystemErrorException("GlobalLock", platform::GetLastError());
  // The text and its terminating zero unit fill the whole block.
  if (clean) {
    uint8_t* end = input_bytes;
    CleanInRuns(input_, [&end](std::u16string_view run) {
      std::memcpy(end, run.data(), 2 * run.size());
      end += 2 * run.size();
    });
  } else {
    std::memcpy(input_bytes, input_.data(), 2 * input_.size());
  }
  input_bytes[bytes - 2] = 0;
  input_bytes[bytes - 1] = 0;
  platform::GlobalUnlock(input.handle());
  // The block holds the text from here on.
  input_ = {};
  std::u16string().swap(input_text_);

  platform::HGLOBAL output_handle = nullptr;
  try {
    result_ = translate_mem(kVeskFormatUnicodeText, input.handle(), &output_handle);
  } catch (...) {
    result_ = -1;
  }
  // The block is ours from here on, whatever the core answered.
  struct OutputOwner {
    platform::HGLOBAL handle;
    ~OutputOwner() {
      if (handle != nullptr) platform::GlobalFree(handle);
    }
  } owner{output_handle};
  if (result_ != 0) throw HResultException(result_);
  if (output_handle == nullptr) return;
  size_t size = platform::GlobalSize(output_handle);
  const auto* block = static_cast<const uint8_t*>(platform::GlobalLock(output_handle));
  if (block == nullptr) return;
  if (request_piece_ && reinterpret_cast<uintptr_t>(block) % alignof(char16_t) == 0) {
    // The translation is escaped straight from the block into its element.
    size_t text_bytes = 0;
    output_ = ReadCoreOutputSpans(block, size, want_spans_, &text_bytes);
    AppendTranslationElement(
        std::u16string_view(reinterpret_cast<const char16_t*>(block), text_bytes / 2),
        &output_.text);
  } else {
    output_ = ReadCoreOutput(block, size, want_spans_);
    if (request_piece_) output_.text = TranslationElement(output_.text);
  }
  platform::GlobalUnlock(output_handle);
  output_read_ = true;
}

CoreOutput RunWithTimeout(DoVeskTranslateMemThread* worker, platform::DWORD timeout_ms) {
  struct WorkerReference {
    DoVeskTranslateMemThread* worker;
    ~WorkerReference() { worker->Release(); }
  } reference{worker};
  worker->Start();
  if (WaitAlertable(worker->handle(), timeout_ms) != platform::kWaitObject0) {
    // Still running: the core is never given up on or entered twice.
    if (platform::WaitForSingleObject(worker->handle(), platform::kInfinite) !=
        platform::kWaitObject0) {
      throw SystemErrorException("WaitForSingleObject", platform::GetLastError());
    }
  }
  if (worker->result() != 0) throw HResultException(worker->result());
  if (!worker->output_read()) throw HResultException(platform::kEFail);
  return worker->TakeOutput();
}

std::u16string EngineRequest::TakeDictionaryErrors(const std::u16string& failure) {
  std::u16string text;
  for (; dictionary_errors_told_ < dictionary_errors_.size(); ++dictionary_errors_told_) {
    if (!text.empty()) text += u"\n";
    text += dictionary_errors_[dictionary_errors_told_];
  }
  if (!failure.empty()) text += (text.empty() ? u"" : u"\n") + failure;
  if (text.empty()) return text;
  return MakeXmlElement(kErrorsTag, XmlEscape(text, false, nullptr, true));
}

std::u16string EngineRequest::TranslatePiece(std::u16string_view piece, bool& stop) {
  TempFile capture;
  if (CaptureSwitch()) CapturePiece(options_, piece, &capture);
  stop = false;
  std::u16string fragment;
  const int32_t language = UiLanguageFromCode(options_.UILanguage());
  try {
    RestoreUILanguage guard(UiLanguage.exchange(language));
    // The worker is waited for whatever happens, so it may read the piece
    // where it stands.
    CoreOutput output = RunWithTimeout(
        DoVeskTranslateMemThread::ForRequestPiece(piece, corresponding_word_), kPieceTimeoutMs);
    fragment = TakeDictionaryErrors({});
    if (fragment.empty()) {
      fragment = std::move(output.text);
    } else {
      fragment += output.text;
    }
    if (corresponding_word_) {
      if (output.source_spans.size() >= kMaxCoreSpans ||
          output.translation_spans.size() >= kMaxCoreSpans) {
        fragment = MakeXmlElement(kErrorsTag, kSpanLimitMessage) + fragment;
      }
      fragment += BuildWordCorrespondence(output.source_spans, output.translation_spans);
    }
    return fragment;
  } catch (const KembritException& failure) {
    std::u16string message;
    {
      // The message in the request's language, widened with its own code
      // page.
      RestoreUILanguage guard(UiLanguage.exchange(language));
      message = failure.WideWhat();
    }
    RecoverFromPieceFailure(stop);
    fragment = TakeDictionaryErrors(message);
    fragment += TranslationElement(piece);
  } catch (...) {
    fragment = TakeDictionaryErrors({}) + TranslationElement(piece);
  }
  ++failure_count_;
  if (failure_count_ >= kMaxFailedPieces) stop = true;
  return fragment;
}

std::u16string EngineRequest::BuildWordCorrespondence(
    const std::vector<SpanRecord>& source_spans,
    const std::vector<SpanRecord>& translation_spans) {
  WordCorrespondence correspondence;
  // An index names a source word; ids beyond the source table name nothing
  // and would only grow the shared list.
  const size_t limit = source_spans.size();
  auto add = [&](const std::vector<SpanRecord>& spans, std::vector<WordSpan>* words) {
    for (const SpanRecord& span : spans) {
      if (span.index < 0 || static_cast<size_t>(span.index) >= limit) continue;
      if (correspondence.sharedWords.size() <= static_cast<size_t>(span.index)) {
        correspondence.sharedWords.resize(static_cast<size_t>(span.index) + 1);
      }
      words->push_back({span.position, span.length, span.index, 0});
    }
  };
  add(source_spans, &correspondence.sourceWords);
  add(translation_spans, &correspondence.translationWords);
  return correspondence.WriteXml();
}

}  // namespace maravel
