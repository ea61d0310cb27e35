// Translation jobs: what one Translate export does between its checks and
// its result. RunJob opens the input and output streams of the job mode and
// installs the document format; the sentence driver then translates the
// whole input; FinishJob flushes the writer, lets the format write its tail,
// commits the output (hands the block to the caller, publishes it on the
// clipboard) and releases everything.
//
// TranslateDocument is the shared body of the three Translate exports. It
// never throws: a range, overflow or abstract-call violation inside the job
// ends it cleanly (streams destroyed, an unfinished output block freed, the
// sentence cleared) and its run-time error number is the result.
//
// Nothing is committed unless the whole job succeeded: a memory job's
// handle variable stays null, the clipboard keeps the data it had, a file
// job's target keeps what was written. Such a job answers with the code of
// the stream that failed.
#ifndef CORE_FRAME_TRANSLATION_JOB_H_
#define CORE_FRAME_TRANSLATION_JOB_H_

#include <cstdint>

#include "core/frame/data/new_word_file.h"
#include "core/frame/short_string.h"
#include "platform/global_memory.h"

namespace vesk {

// JobMode.
constexpr int kClipboardJob = 0;
constexpr int kMemoryJob = 1;
constexpr int kFileJob = 2;

// AlternativesFlag and SuppressOutputFlag: the context's bytes, copied at
// the start of every job; the writers and the driver read these copies.
struct JobFlags {
  uint8_t alternatives = 0;
  uint8_t suppress_output = 0;
};
extern JobFlags g_job_flags;

// The job's new-word file, where words found in no dictionary are offered;
// open for the job when the context names one (closed otherwise).
extern NewWordFile new_word_file;

// The caller's handles of one job: the memory job's input block and the
// address of its output handle variable, or the file job's name block.
struct JobHandles {
  platform::HGLOBAL input = nullptr;
  platform::HGLOBAL* output_variable = nullptr;
  platform::HGLOBAL names = nullptr;
};

// FileJobNames: a 524-byte fixed block holding a 32-bit offset (4) of the
// source name, then the source and the target name, each NUL-terminated in
// a field of 260 bytes (at most 259 characters are kept). The job refuses a
// name longer than 255 characters rather than cut it: the source with the
// input-stream code, the target with the output-stream code. Null when
// memory is short.
platform::HGLOBAL MakeFileJobNames(const char* source, const char* target);

// Whether the core has the reader and writer of a DocumentType.
bool DocumentTypeIsRead(int type);

// The body of the Translate exports: 4106 without a context, 4107 for a
// format the core does not read, else the job's result (0 or the low 16 bits
// of ErrorVariable, or a run-time error number). Takes over `handles.names`
// (freed in every case).
int32_t TranslateDocument(int mode, uint32_t format, JobHandles handles);

// The body of TranslateFile: makes the name block of `source` and `target`
// (null: empty) and runs TranslateDocument in the file mode.
int32_t TranslateFileDocument(uint32_t format, const char* source, const char* target);

// RunJob: the job's set-up. On false, ErrorVariable holds the cause and
// every stream the job made is destroyed.
bool RunJob(int mode, int type, const JobHandles& handles);

// FinishJob: `job_end` false finishes a job normally (flush, tail, commit)
// unless a stream failed; true releases it without committing anything.
void FinishJob(bool job_end);

}  // namespace vesk

#endif  // CORE_FRAME_TRANSLATION_JOB_H_
