#include "core/frame/translation_job.h"

#include <cstring>
#include <exception>
#include <new>

#include "core/frame/context.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/new_word_file.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/file_stream.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"
#include "core/frame/plug_ins.h"
#include "core/frame/run_time_error.h"
#include "core/frame/driver/source_language.h"
#include "platform/clipboard.h"

namespace vesk {

JobFlags g_job_flags;
NewWordFile new_word_file;

namespace {

// Set-up results.
constexpr int16_t kSetupOk = 0;
constexpr int16_t kSetupInputFailed = 1;
constexpr int16_t kSetupOutputFailed = 2;
constexpr int16_t kSetupNoMemory = 3;

constexpr size_t kNameField = 260;
constexpr size_t kNameBlockSize = 4 + 2 * kNameField;
constexpr size_t kMaxNameLength = 255;

// What the running job keeps besides the streams.
struct JobState {
  int mode = kMemoryJob;
  uint32_t clipboard_format = 0;
  // The clipboard job's private copy of its input (owned by the text input),
  // put back when the commit fails after the clipboard was emptied.
  MemoryStream* clipboard_input = nullptr;
  // The job's outcome once FinishJob has run: 0, or the failing stream's
  // error code.
  uint32_t failure = 0;
};
JobState job;

int16_t OpenClipboardStreams(int type, uint8_t direction, bool suppress, StreamPtr<>& input,
                             StreamPtr<>& output) {
  uint32_t format = g_context.document_clipboard_formats[type];
  StreamPtr<ReadOnlyMemoryStream> reader = OpenClipboardReader(format);
  if (reader == nullptr) return kSetupNoMemory;
  if (reader->status() != kStreamOk) {
    // An empty clipboard block has nothing to translate: it counts as a
    // format listed without data.
    int16_t code = reader->error_code();
    return code != 0 ? code : kSetupNoMemory;
  }
  int32_t size = reader->GetSize();
  if (suppress) {
    output = NewNullStream();
  } else {
    // The output's locale is the target's primary language (the stream adds
    // the sublanguage).
    output = NewClipboardWriteStream(static_cast<uint16_t>(format), size,
                                     RulesOf(direction).target->locale_id & 0xFFu);
  }
  if (output == nullptr || output->status() != kStreamOk) {
    output.reset();
    return kSetupNoMemory;
  }
  job.clipboard_format = format;
  job.clipboard_input = reader.get();
  input.reset(reader.release());
  return kSetupOk;
}

int16_t OpenMemoryStreams(const JobHandles& handles, bool suppress, StreamPtr<>& input,
                          StreamPtr<>& output) {
  if (!suppress && handles.output_variable != nullptr) *handles.output_variable = nullptr;
  StreamPtr<HandOffMemoryStream> reader = OpenHandleReader(handles.input);
  if (reader == nullptr || reader->status() != kStreamOk) return kSetupNoMemory;
  int32_t size = reader->GetSize();
  if (suppress) {
    output = NewNullStream();
  } else if (handles.output_variable != nullptr) {
    output = NewHandOffMemoryStream(handles.output_variable, size);
  }
  if (output == nullptr || output->status() != kStreamOk) {
    output.reset();
    return kSetupNoMemory;
  }
  input.reset(reader.release());
  return kSetupOk;
}

// The name in the field at `offset`; false when it is longer than 255
// characters. Such a name is refused rather than cut: a cut name may name
// another file, and the target would be emptied.
bool NameAt(const uint8_t* block, size_t offset, Text255& name) {
  const char* text = reinterpret_cast<const char*>(block + offset);
  size_t length = strnlen(text, kNameField);
  if (length > kMaxNameLength) return false;
  name.Assign(std::string_view(text, length));
  return true;
}

int16_t OpenFileStreams(platform::HGLOBAL names, bool suppress, StreamPtr<>& input,
                        StreamPtr<>& output) {
  if (platform::GlobalSize(names) < kNameBlockSize) return kSetupNoMemory;
  const uint8_t* block = static_cast<const uint8_t*>(platform::GlobalLock(names));
  if (block == nullptr) return kSetupNoMemory;
  uint32_t offset = 0;
  std::memcpy(&offset, block, 4);
  Text255 source;
  Text255 target;
  bool source_ok = false;
  bool target_ok = false;
  if (offset + 2 * kNameField <= kNameBlockSize) {
    source_ok = NameAt(block, offset, source);
    target_ok = NameAt(block, offset + kNameField, target);
  }
  platform::GlobalUnlock(names);

  if (!source_ok) return kSetupInputFailed;
  StreamPtr<FileStream> in = NewFileStream(source, kFileModeReadDenyWrite);
  if (in == nullptr) return kSetupNoMemory;
  if (in->status() != kStreamOk) return kSetupInputFailed;
  if (suppress) {
    output = NewNullStream();
    if (output == nullptr) return kSetupNoMemory;
  } else {
    if (!target_ok) return kSetupOutputFailed;
    StreamPtr<FileStream> out = NewFileStream(target, kFileModeCreateExclusive);
    if (out == nullptr) return kSetupNoMemory;
    if (out->status() != kStreamOk) return kSetupOutputFailed;
    output.reset(out.release());
  }
  input.reset(in.release());
  return kSetupOk;
}

uint32_t SetupErrorCode(int16_t result) {
  switch (result) {
    case 1: return kErrorInputStream;
    case 2: return kErrorOutputStream;
    case 3: return kErrorNoMemory;
    case 4: return kErrorRtfTempStream;
    case 6: return kErrorClipboardOpen;
    case 7: return kErrorClipboardFormat;
    default: return kErrorNoMemory;
  }
}

// OpenJobStreams: the streams of the mode, then the format's set-up.
bool OpenJobStreams(int mode, int type, const JobHandles& handles) {
  const JobContext& context = g_context.job_context;
  bool suppress = g_job_flags.suppress_output != 0;
  StreamPtr<> input;
  StreamPtr<> output;
  int16_t result = kSetupNoMemory;
  switch (mode) {
    case kClipboardJob:
      result = OpenClipboardStreams(type, context.direction, suppress, input, output);
      break;
    case kMemoryJob:
      result = OpenMemoryStreams(handles, suppress, input, output);
      break;
    case kFileJob:
      result = OpenFileStreams(handles.names, suppress, input, output);
      break;
  }
  if (result == kSetupOk) {
    const DocumentFormat* format = FindDocumentFormat(type);
    g_text_input.input_stream = std::move(input);
    result = format != nullptr ? format->setup(mode, g_text_input.input_stream.get(), output.get(),
                                               context.options, suppress)
                               : kSetupNoMemory;
    if (result == kSetupOk) {
      g_context.job_context.output_stream = std::move(output);
    } else {
      g_text_input.input_stream.reset();
    }
  }
  if (result != kSetupOk) {
    job.clipboard_input = nullptr;
    g_context.error_variable = SetupErrorCode(result);
    return false;
  }
  return true;
}

// After a failed job: the sentence's words, readings and markup are freed.
void ClearSentence() {
  FreeSentenceWords();
  FreeReadingList(sentence_model.pending_readings);
  ResetPendingWords();
}

// Puts the clipboard job's input back when a failed commit left the
// clipboard without its format.
void RestoreClipboardInput() {
  MemoryStream* input = job.clipboard_input;
  if (input == nullptr || input->data() == nullptr) return;
  if (platform::IsClipboardFormatAvailable(job.clipboard_format)) return;
  size_t size = static_cast<size_t>(input->capacity());
  platform::HGLOBAL copy = platform::GlobalAlloc(platform::kGmemMoveable, size);
  if (copy == nullptr) return;
  void* bytes = platform::GlobalLock(copy);
  if (bytes != nullptr && size > 0) std::memcpy(bytes, input->data(), size);
  platform::GlobalUnlock(copy);
  if (!platform::OpenClipboard()) {
    platform::GlobalFree(copy);
    return;
  }
  if (platform::SetClipboardData(job.clipboard_format, copy) == nullptr) platform::GlobalFree(copy);
  platform::CloseClipboard();
}

// The seam where the sentence driver plugs in: it reads the job's input
// through the format hooks and writes every sentence through JobWriter().
void RunSentenceDriver() {
  sentence_model.direction = g_context.direction_flag;
  RunTranslation();
}

// Runs one job from its set-up to its end; the export's result.
int32_t RunDocumentJob(int mode, int type, const JobHandles& handles) {
  // The file job's name block is freed as soon as the streams have taken
  // the names.
  platform::HGLOBAL names = handles.names;
  try {
    bool started = RunJob(mode, type, handles);
    platform::GlobalFree(names);
    names = nullptr;
    if (!started) return static_cast<int32_t>(g_context.error_variable & 0xFFFF);
    RunSentenceDriver();
    // A page judges its own language and is left as it was; any other
    // document plainly not in the source language is refused when the
    // caller asked for that.
    if (type != kDocumentHtml && (g_context.job_context.options & kVeskRefuseOtherLanguage) != 0) {
      SourceLanguage language = JudgeSourceLanguage();
      if (language != SourceLanguage::kSource) {
        FinishJob(true);
        uint32_t code = language == SourceLanguage::kOther ? kErrorNotSourceLanguage
                                                           : kErrorTargetLanguage;
        g_context.error_variable = code;
        return static_cast<int32_t>(code & 0xFFFF);
      }
    }
    FinishJob(false);
    if (job.failure != 0) {
      g_context.error_variable = job.failure;
      return static_cast<int32_t>(job.failure & 0xFFFF);
    }
    return 0;
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    platform::GlobalFree(names);
    try {
      FinishJob(true);
      ClearSentence();
    } catch (...) {
      // Releasing a broken job must not throw out of the export.
    }
    return ResultOfFailure(failure);
  }
}

}  // namespace

platform::HGLOBAL MakeFileJobNames(const char* source, const char* target) {
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGPtr, kNameBlockSize);
  uint8_t* bytes = static_cast<uint8_t*>(platform::GlobalLock(block));
  if (bytes == nullptr) {
    platform::GlobalFree(block);
    return nullptr;
  }
  uint32_t offset = 4;
  std::memcpy(bytes, &offset, 4);
  const char* names[2] = {source, target};
  for (int i = 0; i < 2; ++i) {
    if (names[i] == nullptr) continue;
    size_t length = strnlen(names[i], kNameField - 1);
    std::memcpy(bytes + offset + i * kNameField, names[i], length);
  }
  platform::GlobalUnlock(block);
  return block;
}

bool DocumentTypeIsRead(int type) { return FindDocumentFormat(type) != nullptr; }

bool RunJob(int mode, int type, const JobHandles& handles) {
  const JobContext& context = g_context.job_context;
  job = JobState();
  job.mode = mode;
  g_job_flags.alternatives = context.alternatives;
  g_job_flags.suppress_output = context.suppress_output;
  g_text_input.text_io_state = kTextIoOk;
  // The Cyrillic font table of the RTF types is built by their set-up.
  if (!OpenJobStreams(mode, type, handles)) return false;
  uint32_t word_file_error = 0;
  if (!OpenWordFile(new_word_file, context.dictionary_paths.data(), context.new_word_file_index,
                    g_context.direction_flag, word_file_error)) {
    FinishJob(true);
    g_context.error_variable = word_file_error;
    return false;
  }
  // A clipboard job empties the clipboard only when it puts its translation
  // there: a job that fails leaves the clipboard as it was.
  return true;
}

void FinishJob(bool job_end) {
  Stream* output = g_context.job_context.output_stream.get();
  TextWriter* writer = JobWriter();
  bool finished = false;
  if (!job_end && g_text_input.text_io_state == kTextIoOk && output != nullptr) {
    if (writer != nullptr) writer->FlushWriter();
    if (g_text_input.text_io_state == kTextIoOk) {
      if (g_format_hooks.finish_hook != nullptr) g_format_hooks.finish_hook(false, output);
      finished = true;
      if (output->status() == kStreamOk) output->Flush();
      if (output->status() != kStreamOk) {
        job.failure = kErrorOutputStream;
        if (job.mode == kClipboardJob) RestoreClipboardInput();
      }
    }
  }
  if (!finished && g_format_hooks.finish_hook != nullptr) {
    // No tail; the format frees what it holds for one.
    g_format_hooks.finish_hook(true, output);
  }
  if (!job_end && job.failure == 0) {
    if (g_text_input.text_io_state == kTextIoInputFailed) job.failure = kErrorInputStream;
    if (g_text_input.text_io_state == kTextIoOutputFailed) job.failure = kErrorOutputStream;
  }
  g_format_hooks.finish_hook = nullptr;
  g_format_hooks.spacing_chars.reset();
  g_text_input.input_stream.reset();
  g_text_input.extra_input_stream.reset();
  job.clipboard_input = nullptr;
  DestroyJobWriter(job_end);
  g_context.job_context.output_stream.reset();
  CloseWordFile(new_word_file);
  ReleaseInputBuffer();
}

int32_t TranslateFileDocument(uint32_t format, const char* source, const char* target) {
  if (g_context.context_open == 0) return kVeskNoContext;
  JobHandles handles;
  handles.names = MakeFileJobNames(source, target);
  if (handles.names == nullptr) {
    g_context.error_variable = kErrorNoMemory;
    return static_cast<int32_t>(kErrorNoMemory & 0xFFFF);
  }
  return TranslateDocument(kFileJob, format, handles);
}

int32_t TranslateDocument(int mode, uint32_t format, JobHandles handles) {
  if (g_context.context_open == 0) {
    if (handles.names != nullptr) platform::GlobalFree(handles.names);
    return kVeskNoContext;
  }
  int type = MapClipboardFormat(format);
  if (type == kUnknownDocumentType || !DocumentTypeIsRead(type)) {
    if (handles.names != nullptr) platform::GlobalFree(handles.names);
    return kVeskUnknownFormat;
  }
  if (mode == kFileJob && handles.names == nullptr) {
    g_context.error_variable = kErrorNoMemory;
    return static_cast<int32_t>(kErrorNoMemory & 0xFFFF);
  }
  return RunDocumentJob(mode, type, handles);
}

}  // namespace vesk
