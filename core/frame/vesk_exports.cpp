// The five exports of the core library, each forwarding to the unit that
// does the work. Nothing else leaves the library.
#include "core/frame/context.h"
#include "core/frame/translation_job.h"
#include "core/frame/vesk_api.h"

// Callers get unmangled C names and the inner status code unchanged. The translate calls work on
// the context InitContext opened and answer kVeskNoContext without one.
#define VESK_EXPORT __attribute__((visibility("default")))

extern "C" {

// An already open context is closed first, so a failed call leaves none open.
VESK_EXPORT int32_t InitContext(uint8_t direction, const char* dictionaries,
                                uint8_t dictionary_number, uint8_t alternatives,
                                uint8_t suppress_output, int32_t options,
                                VeskProgressCallback progress, uint8_t last) {
  return vesk::InitContext(direction, dictionaries, dictionary_number, alternatives,
                           suppress_output, options, progress, last);
}

VESK_EXPORT int32_t CloseContext() { return vesk::CloseContext(); }

VESK_EXPORT int32_t TranslateFile(int32_t format, const char* source, const char* target) {
  return vesk::TranslateFileDocument(static_cast<uint32_t>(format), source, target);
}

VESK_EXPORT int32_t TranslateClipboard(int32_t format) {
  // The handles stay empty because this job takes its text from the clipboard and puts the result
  // back there.
  return vesk::TranslateDocument(vesk::kClipboardJob, static_cast<uint32_t>(format), {});
}

VESK_EXPORT int32_t TranslateMem(int32_t format, platform::HGLOBAL input,
                                 platform::HGLOBAL* output) {
  vesk::JobHandles handles;
  handles.input = input;
  // The job stores the new block through this pointer, or null when the input handle is null or
  // writing fails. A missing context, unknown format or suppressed output leaves the variable
  // untouched.
  handles.output_variable = output;
  return vesk::TranslateDocument(vesk::kMemoryJob, static_cast<uint32_t>(format), handles);
}

}  // extern "C"
