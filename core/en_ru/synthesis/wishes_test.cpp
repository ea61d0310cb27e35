// Whole sentences through the core's exports: "would like" and "would
// love" are хотел бы in the subject's form; "like" alone stays любить.
#include "core/en_ru/synthesis/wishes.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class WishesTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(WishesTest, WouldLikeIsKhotelBy) {
  const SentenceCase cases[] = {
      {"I would like a cup of coffee.", "Я бы хотел чашку кофе."},
      {"We would not like to wait.", "Мы бы не хотели ждать."},
      {"They'd like a new car.", "Они бы хотели новую машину."},
      {"He would love a dog.", "Он бы хотел собаку."},
      {"I like apples.", "Я люблю яблоки."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
