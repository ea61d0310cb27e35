/*
 * Hands out placeholders by walking a fixed list once and recording each pair, which Restore later
 * uses to put the characters back.
 */
#include "server/support/text/character_placeholders.h"

#include <algorithm>

namespace maravel {

namespace {

constexpr char16_t kPlaceholders[] = {u'^', u'$', u'#', u'@', u'&'};
constexpr int kPlaceholderCount = 5;

}  // namespace

char16_t CharacterPlaceholders::GetPlaceholder(char16_t c, const std::u16string& text) {
  for (const auto& [masked, placeholder] : pairs_) {
    if (masked == c) return placeholder;
  }
  // The search only moves forward: a placeholder skipped because one text held it is not offered
  // again for a later text.
  int next = last_taken_ + 1;
  while (next < kPlaceholderCount && text.find(kPlaceholders[next]) != std::u16string::npos) ++next;
  if (next >= kPlaceholderCount) return c;
  last_taken_ = next;
  pairs_.emplace_back(c, kPlaceholders[next]);
  return kPlaceholders[next];
}

void CharacterPlaceholders::Restore(std::u16string& text) const {
  for (const auto& [masked, placeholder] : pairs_) {
    std::replace(text.begin(), text.end(), placeholder, masked);
  }
}

}  // namespace maravel
