// The eight columns of the language tables: English and the seven message
// languages that have texts of their own. Chinese texts are held in GBK
// (code page 936), every other column in Windows-1252.
#ifndef SERVER_LANGTABLES_LANGUAGE_COLUMN_H_
#define SERVER_LANGTABLES_LANGUAGE_COLUMN_H_

#include <cstdint>

#include "server/support/messages/ui_language.h"

namespace maravel {

enum LanguageColumn {
  kColumnEnglish,
  kColumnChinese,
  kColumnDutch,
  kColumnFrench,
  kColumnGerman,
  kColumnItalian,
  kColumnPortuguese,
  kColumnSpanish,
  kLanguageColumns
};

// The column that message language `ui_language` reads: every number
// without texts of its own (Arabic, Russian, 0, 22, ...) reads English.
constexpr LanguageColumn LanguageColumnOf(int32_t ui_language) {
  switch (ui_language) {
    case kUiChinese: return kColumnChinese;
    case kUiDutch: return kColumnDutch;
    case kUiFrench: return kColumnFrench;
    case kUiGerman: return kColumnGerman;
    case kUiItalian: return kColumnItalian;
    case kUiPortuguese: return kColumnPortuguese;
    case kUiSpanish: return kColumnSpanish;
    default: return kColumnEnglish;
  }
}

}  // namespace maravel

#endif  // SERVER_LANGTABLES_LANGUAGE_COLUMN_H_
