// The library's translation directions and document formats: the one place
// that knows them all and hands their tables to the frame (plug_ins.h). A
// new direction or format is added to these lists.
#include "core/en_ru/english_to_russian.h"
#include "core/formats/ansi_text.h"
#include "core/formats/html_writer.h"
#include "core/formats/rtf_writer.h"
#include "core/formats/text_to_rtf.h"
#include "core/formats/unicode_text.h"
#include "core/frame/plug_ins.h"
#include "core/ru_en/russian_to_english.h"

namespace vesk {

namespace {

// Indexed by DirectionFlag.
const DirectionRules* const kDirections[] = {&kEnglishToRussian, &kRussianToEnglish};

const DocumentFormat* const kFormats[] = {&kUnicodeTextFormat, &kPlainTextFormat, &kRtfFormat,
                                          &kTextToRtfFormat, &kHtmlFormat};

}  // namespace

const PlugIns kLibraryPlugIns = {kDirections, kFormats};

}  // namespace vesk
