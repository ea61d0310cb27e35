// Documents the core translates as files: 8-bit text, RTF and HTML (a
// UTF-16 page in UTF-8). The input is copied in blocks to a folder of this
// run's own and checked on the way as the whole-document road checks it
// (nothing is written for a refused document); the core reads that file
// and writes its translation to another as it goes, and the translation is
// copied out as it grows, in blocks. Memory stays bounded, and the output
// is byte for byte that of the whole document.
#ifndef TOOLS_TRANSLATE_FILE_JOBS_H_
#define TOOLS_TRANSLATE_FILE_JOBS_H_

#include <cstddef>
#include <cstdint>

#include "tools/translate/core_library.h"
#include "tools/translate/input_file.h"
#include "tools/translate/leftover_files.h"
#include "tools/translate/output_file.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {

// The longest file name the core's file jobs take.
constexpr size_t kLongestCoreFileName = 255;

// The core's progress call, given to CoreLibrary::Open: the running file
// job's translation is copied out now and then, as it grows.
int32_t CopyTranslationSoFar(int32_t percent);

// An 8-bit text, RTF or HTML document translated as a file in `folder`
// (made); 0, or a status after a message.
int TranslateDocumentFile(const Options& options, InputFile& in, CoreLibrary& core,
                          OutputSink& out, const TemporaryFolder& folder);

// An 8-bit text: copied to a file in `folder` (made) and checked on the way
// (nothing is written for a refused text: a NUL or end-of-file byte, or
// text plainly in UTF-8 or UTF-16), then translated as UTF-8 text is, its
// lines kept, and written back in cp1251. A text with one of its format's
// markers ({TROFF} ...) is the core's 8-bit format's to read, as the
// markers ask. 0, or a status after a message.
int TranslateEightBitText(const Options& options, InputFile& in, CoreLibrary& core,
                          OutputSink& out, const TemporaryFolder& folder);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_FILE_JOBS_H_
