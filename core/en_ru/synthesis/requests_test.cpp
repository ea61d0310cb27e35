// Whole sentences through the core's exports: "tell" and "ask" with a
// person and "to" before a verb are a request (сказать, попросить); with a
// thing told or asked they keep their own sense.
#include "core/en_ru/synthesis/requests.h"

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class RequestsTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(RequestsTest, TellAndAskWithAPersonAndToAskThePersonToAct) {
  const SentenceCase cases[] = {
      {"I told him to wait.", "Я сказал ему ждать."},
      {"She asked me to help.", "Она попросила меня помогать."},
      {"Tell him to wait.", "Скажите ему ждать."},
      {"They ask the teacher to read the book.", "Они просят учителя читать книгу."},
      // The possessive of the person asked is no свой of the subject.
      {"I told you to read your book.", "Я сказал вам читать вашу книгу."},
      // A thing told: the verb keeps its own sense.
      {"He told me a story.", "Он рассказал мне историю."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
