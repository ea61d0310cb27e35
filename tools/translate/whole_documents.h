// A document the core translates whole, in memory: 8-bit text, RTF and
// HTML (a UTF-16 page in UTF-8) when no file job can take it.
#ifndef TOOLS_TRANSLATE_WHOLE_DOCUMENTS_H_
#define TOOLS_TRANSLATE_WHOLE_DOCUMENTS_H_

#include "tools/translate/core_library.h"
#include "tools/translate/input_file.h"
#include "tools/translate/output_file.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {

// Reads the whole of `in`, checks it as its format asks (nothing is
// written for a refused document) and writes its translation to `out`; 0,
// or kFailure after a message.
int TranslateWholeDocument(const Options& options, InputFile& in, CoreLibrary& core,
                           OutputSink& out);

// Tells the user that a page came back as it was: the core could not read
// it, or too little of it is in the source language.
void ReportPageLeftAsItWas();

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_WHOLE_DOCUMENTS_H_
