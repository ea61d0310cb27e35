// Whole sentences through the core's exports: "could" of a request or an
// offer, or beside a word of the future, is мог бы; "could" alone, in a
// sentence of the past and "could not" stay мог; "might" is the present
// может.
#include "core/en_ru/synthesis/conditional_could.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class ConditionalCouldTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(ConditionalCouldTest, CouldIsMogByOutsideThePast) {
  const SentenceCase cases[] = {
      {"Could you help me?", "Вы могли бы помочь мне?"},
      {"He could come tomorrow.", "Он мог бы прийти завтра."},
      {"We could go to the park.", "Мы могли бы пойти в парк."},
      // The past of "can": alone, beside a past verb or "yesterday".
      {"They could swim.", "Они могли плавать."},
      {"He could swim when he was young.", "Он мог плавать, когда он был молодым."},
      {"Yesterday he could not walk.", "Вчера он не мог гулять."},
      {"I couldn't sleep.", "Я не мог спать."},
      {"I could not sleep.", "Я не мог спать."},
      // "might" says what may be.
      {"She might come later.", "Она может прийти позже."},
      {"He might not know.", "Он может не знать."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
