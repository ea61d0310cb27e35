// Whether a text is one of a few given texts: the rules' word lists.
#ifndef CORE_FRAME_IO_ONE_OF_H_
#define CORE_FRAME_IO_ONE_OF_H_

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace vesk {

inline bool OneOf(std::string_view text, std::initializer_list<std::string_view> set) {
  for (std::string_view s : set) {
    if (text == s) return true;
  }
  return false;
}

template <size_t N>
bool OneOf(std::string_view text, const std::string_view (&set)[N]) {
  for (std::string_view s : set) {
    if (text == s) return true;
  }
  return false;
}

}  // namespace vesk

#endif  // CORE_FRAME_IO_ONE_OF_H_
