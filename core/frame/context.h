// The context of the core: the open dictionaries, the loaded linguistic
// data and the job settings that InitContext gives, kept in globals (at most
// one context exists). Also the result codes of the exports, the clipboard
// format of each document type, the progress hook and the steps that run
// when the library is loaded.
//
// InitContext on an open context closes it first, also when the new one then
// fails. A failed InitContext leaves no context open: every dictionary is
// closed and the linguistic data and the article buffer are freed.
// CloseContext is harmless without a context. No function here throws.
//
// A closed context hands the copies of its dictionary files on to the next
// InitContext, which takes those of files still in the state they were read
// in instead of reading them again (retained_files.h) and frees the rest.
// The linguistic data is read once per process and kept from context to
// context while its files stay as they were (linguistic_data.h); a context
// holds only its settings and its dictionaries.
#ifndef CORE_FRAME_CONTEXT_H_
#define CORE_FRAME_CONTEXT_H_

#include <array>
#include <cstdint>
#include <exception>

#include "core/frame/io/stream.h"
#include "core/frame/short_string.h"
#include "core/frame/vesk_api.h"

namespace vesk {

struct PlugIns;
extern const PlugIns kLibraryPlugIns;

constexpr int kMaxContextPaths = 8;

// The core's error codes (ErrorVariable); the exports return the low 16 bits.
constexpr uint32_t kErrorNoFirstDictionary = 0x80041002u;
constexpr uint32_t kErrorInputStream = 0x80041003u;
constexpr uint32_t kErrorOutputStream = 0x80041004u;
constexpr uint32_t kErrorNoMemory = 0x80041005u;
constexpr uint32_t kErrorRtfTempStream = 0x80041006u;
constexpr uint32_t kErrorClipboardOpen = 0x80041007u;
constexpr uint32_t kErrorClipboardFormat = 0x80041008u;
constexpr uint32_t kErrorNotSourceLanguage = 0x8004100Cu;
constexpr uint32_t kErrorTargetLanguage = 0x8004100Du;

// DocumentType numbers the exports produce.
constexpr int kDocumentPlainText = 1;
constexpr int kDocumentRtf = 3;
constexpr int kDocumentHtml = 8;
constexpr int kDocumentTextToRtf = 9;
constexpr int kDocumentUnicodeText = 10;
constexpr int kDocumentTypes = 11;
constexpr int kUnknownDocumentType = -1;

// The settings of the open context, and the output stream of the running
// job.
struct JobContext {
  StreamPtr<> output_stream;  // set by the job's set-up, destroyed when it finishes
  uint8_t alternatives = 0;
  uint8_t suppress_output = 0;
  int32_t options = 0;  // bit 0 spans (memory jobs), bit 1 alternatives marks
  // Paths 1..8 (index 0..7); the list ends at the first empty entry.
  std::array<Text255, kMaxContextPaths> dictionary_paths{};
  uint8_t direction = 0;
  // The path (1..8) whose new-word file a job opens; nothing sets it, so it
  // stays 0 (none).
  uint8_t new_word_file_index = 0;
  VeskProgressCallback progress_callback = nullptr;
};

struct CoreContext {
  uint8_t context_open = 0;       // ContextOpen
  uint8_t direction_flag = 0;     // DirectionFlag: 0 English to Russian, 1 the other way
  uint16_t direction_number = 0;  // DirectionNumber: the DirectionFlag counted from 1
  uint32_t error_variable = 0;    // ErrorVariable: the last failure; never reset to 0
  JobContext job_context;
  // DocumentClipboardFormats: the clipboard format of each DocumentType;
  // entries 3 and 8 are registered when the library loads.
  std::array<uint32_t, kDocumentTypes> document_clipboard_formats{7, 1, 0, 0, 1, 1, 1, 1, 0, 1, 13};
  // The directions and formats in use (plug_ins.h).
  const PlugIns* plug_ins = &kLibraryPlugIns;
};

// The one context of the module.
extern CoreContext g_context;

// The bodies of the exports InitContext and CloseContext.
int32_t InitContext(uint8_t direction, const char* dictionaries, uint8_t dictionary_number,
                    uint8_t alternatives, uint8_t suppress_output, int32_t options,
                    VeskProgressCallback progress, uint8_t last);
int32_t CloseContext();

// The result of an export whose call ended with `failure` (an exception
// caught at the export): the run-time error number of a RunTimeError; the
// no-memory code (also stored in ErrorVariable) when memory ran out; a range
// violation (201) for anything else.
int32_t ResultOfFailure(std::exception_ptr failure);

// The DocumentType of a clipboard format: 1 -> 1, 13 -> 10, "Rich Text
// Format" -> 3, "HTML Format" -> 8; anything else kUnknownDocumentType.
int MapClipboardFormat(uint32_t format);

// The ProgressHook with a caller's callback: passes it the percentage of
// the input consumed (0..100) and answers whether it asked to stop.
bool ProgressThunk();
// The ProgressHook without one: never stops.
bool NoProgress();

// What loading the library does: registers the two document clipboard
// formats, stores the module's folder for the data files, clears the
// dictionary set, installs NoProgress and allocates the B-tree page
// buffers. Runs once, from a static initializer of this unit.
void LibraryEntry();

}  // namespace vesk

#endif  // CORE_FRAME_CONTEXT_H_
