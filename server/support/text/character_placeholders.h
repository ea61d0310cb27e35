// Masks characters of a text by placeholder characters that the text does
// not hold, and puts them back. The placeholders are, in the order they are
// given out, '^', '$', '#', '@' and '&'.
#ifndef SERVER_SUPPORT_TEXT_CHARACTER_PLACEHOLDERS_H_
#define SERVER_SUPPORT_TEXT_CHARACTER_PLACEHOLDERS_H_

#include <string>
#include <utility>
#include <vector>

namespace maravel {

class CharacterPlaceholders {
 public:
  // The placeholder of `c`: the one it already has, else the next one not
  // yet given out that `text` does not hold (recorded for `c`); `c` itself
  // when none is left.
  char16_t GetPlaceholder(char16_t c, const std::u16string& text);

  // Replaces every placeholder given out by its character, pair by pair in
  // the order they were given out.
  void Restore(std::u16string& text) const;

 private:
  std::vector<std::pair<char16_t, char16_t>> pairs_;  // (masked, placeholder)
  int last_taken_ = -1;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_TEXT_CHARACTER_PLACEHOLDERS_H_
