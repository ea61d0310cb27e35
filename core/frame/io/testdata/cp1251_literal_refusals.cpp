// Literals the cp1251 conversion must refuse at compile time. The check that
// compiles this file defines one REFUSE_* name per run and expects the
// compiler to stop with the reason; with none defined the file compiles.
#include <string_view>

#include "core/frame/io/cp1251_literal.h"

namespace vesk {

constexpr std::string_view kAccepted = "ничего не"_cp1251;

#if defined(REFUSE_LATIN_ACCENT)
constexpr std::string_view kRefused = "café"_cp1251;
#elif defined(REFUSE_CHINESE)
constexpr std::string_view kRefused = "не 中"_cp1251;
#elif defined(REFUSE_OTHER_CYRILLIC)
constexpr std::string_view kRefused = "әлем"_cp1251;
#elif defined(REFUSE_UNASSIGNED)
constexpr std::string_view kRefused = "\u0098"_cp1251;
#elif defined(REFUSE_CHARACTER)
constexpr char kRefused = u'é'_cp1251;
#elif defined(REFUSE_MALFORMED)
constexpr std::string_view kRefused = "\xED\xE5"_cp1251;
#endif

}  // namespace vesk
