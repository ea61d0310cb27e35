// The named character references an HTML page may use: the entity names of
// HTML 4 (the Latin-1, symbol and special sets) and "apos", with the code
// point each one stands for. Names are compared with case as written.
#ifndef CORE_FORMATS_HTML_ENTITIES_H_
#define CORE_FORMATS_HTML_ENTITIES_H_

#include <cstddef>
#include <string_view>

namespace vesk {

// The longest entity name.
constexpr size_t kMaxEntityName = 8;

// The code point of entity `name` (without "&" and ";"), or 0 when no
// entity has that name.
char32_t HtmlEntityChar(std::string_view name);

}  // namespace vesk

#endif  // CORE_FORMATS_HTML_ENTITIES_H_
