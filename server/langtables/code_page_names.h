// Display names of code pages in the current message language, such as
// "Cyrillic (1251)", for the 24 code pages that the table knows.
#ifndef SERVER_LANGTABLES_CODE_PAGE_NAMES_H_
#define SERVER_LANGTABLES_CODE_PAGE_NAMES_H_

#include <cstdint>
#include <string>

namespace maravel {

// The display name of `code_page` in the current UiLanguage, as 8-bit text
// (GBK for Chinese, Windows-1252 for the others): the language's template
// with the number printed in it, or the bare signed decimal number for a
// code page the table does not know. Never fails.
std::string LocalizedCodePageName(int32_t code_page);

}  // namespace maravel

#endif  // SERVER_LANGTABLES_CODE_PAGE_NAMES_H_
