/*
 * Checks the reply reader and the sentence records against literal replies. The reader tests play
 * the caller: they hold position, found flag and encryption state, pass in a growing or complete
 * text, and compare both the returned text and the state left behind. Cases that do not continue
 * one another start from fresh variables, because anything carried over changes how the next text
 * is read. The last test covers the records alone.
 */
#include "server/engine/server_reply.h"

#include <string>

#include "gtest/gtest.h"
#include "server/support/messages/ui_language.h"
#include "server/support/text/text_scrambler.h"

namespace maravel {
namespace {

// Narrows each unit to one char, which keeps ASCII readable; it only labels the cases in failure
// output.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Builds a sentence with one blank before the translation and a line feed after it, so "one" is
// read back as " one\n". The Errors element is left out when `errors` is empty.
std::u16string Sentence(std::u16string_view translation, std::u16string_view errors = u"") {
  std::u16string content = u"<TranStartWS> </TranStartWS><Translation>" +
                           std::u16string(translation) + u"</Translation><TranEndWS>\n</TranEndWS>";
  if (!errors.empty()) content += u"<Errors>" + std::u16string(errors) + u"</Errors>";
  return u"<Sentence>" + content + u"</Sentence>";
}

class ServerReplyTest : public ::testing::Test {
 protected:
  // UiLanguage is shared by the whole program, so the value found here is put back after each
  // test, whatever language the test stored.
  void SetUp() override { saved_ = UiLanguage.load(); }
  void TearDown() override { UiLanguage.store(saved_); }

  int32_t saved_ = 0;
};

TEST_F(ServerReplyTest, SentencesArriveInParts) {
  // Only the second sentence carries Errors, which lets the calls below show which sentence filled
  // `errors`.
  const std::u16string full = u"<Reply>" + Sentence(u"one") + Sentence(u"two", u"bad") + u"</Reply>";
  size_t position = 0;
  bool found = false;
  int32_t state = kReplyEncryptionUnknown;
  std::u16string errors;

  // Only the start of the first sentence has arrived.
  EXPECT_EQ(ReadServerReply(full.substr(0, 20), &position, &found, &errors, false, &state), u"");
  // The first 20 units are "<Reply><Sentence><Tr": the name is enough to set `found`, but without
  // a closing tag nothing is consumed.
  EXPECT_EQ(position, 0u);
  EXPECT_TRUE(found);

  // 11 is the length of "</Sentence>", so this is the position just after the first sentence, 110
  // here.
  const size_t first_end = full.find(u"</Sentence>") + 11;
  // The 20 extra units end inside the second sentence's "<TranStartWS>" tag, so only the first
  // sentence is complete.
  EXPECT_EQ(ReadServerReply(full.substr(0, first_end + 20), &position, &found, &errors, false, &state),
            u" one\n");
  // The position is the end of the content, 99, not the end of the element. The next search starts
  // at the closing tag, which does not count as a new sentence.
  EXPECT_EQ(position, first_end - 11);
  EXPECT_EQ(errors, u"");

  // Nothing new: the position stays, nothing is read twice.
  EXPECT_EQ(ReadServerReply(full.substr(0, first_end + 20), &position, &found, &errors, false, &state),
            u"");
  EXPECT_EQ(position, first_end - 11);

  EXPECT_EQ(ReadServerReply(full, &position, &found, &errors, true, &state), u" two\n");
  EXPECT_EQ(errors, u"bad");
  // The reply has no Appendix, so the state stays unknown even once the reply is complete.
  EXPECT_EQ(state, kReplyEncryptionUnknown);
}

TEST_F(ServerReplyTest, PartialReplyStarts) {
  const struct {
    std::u16string text;
    bool found;
  } cases[] = {
      {u"<Sent", false},  // the start of a tag
      {u"<", false},
      {u"<S", false},
      {u"<Sentence>abc", true},   // names a sentence still arriving
      {u"<Sentence", true},
  };
  // Each text is an incomplete reply at position 0 that must be held back; the cases differ only
  // in whether the full word "Sentence" has arrived.
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    size_t position = 0;
    bool found = false;
    int32_t state = kReplyEncryptionUnknown;
    EXPECT_EQ(ReadServerReply(c.text, &position, &found, nullptr, false, &state), u"");
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(ServerReplyTest, PlainTextReplies) {
  const struct {
    std::u16string text;
    size_t position;
    bool last;
    std::u16string out;
  } cases[] = {
      {u"Plain translation", 0, false, u"Plain translation"},
      {u"<b>bold</b>", 0, false, u"<b>bold</b>"},  // "<" with ">" as its third character
      {u"a\r\nb\rc", 0, true, u"a\nb\nc"},
      {u"a\r\nb\rc", 0, false, u"a\r\nb\rc"},
      {u"0123456789ABC", 10, false, u"ABC"},
      {u"abc", 7, false, u""},  // a position past the reply reads nothing
      // Complete replies that only look like the start of sentences.
      {u"Sentence one is short.", 0, true, u"Sentence one is short."},
      {u"<xy is no tag", 0, true, u"<xy is no tag"},
      {u"<Sentence>never closed", 0, true, u"<Sentence>never closed"},
      {u"", 0, true, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    size_t position = c.position;
    bool found = false;
    int32_t state = kReplyEncryptionUnknown;
    EXPECT_EQ(ReadServerReply(c.text, &position, &found, nullptr, c.last, &state), c.out);
    // The position ends at the reply's length from wherever it began: for "abc" it goes back from
    // 7 to 3.
    EXPECT_EQ(position, c.text.size());
    // Holds for "<Sentence>never closed" too, since an element without its closing tag does not
    // count as a sentence.
    EXPECT_FALSE(found);
  }
}

// A plain reply held back while it arrived is delivered whole once it is
// complete.
TEST_F(ServerReplyTest, AHeldBackPlainReplyIsDeliveredWhenComplete) {
  // The two texts are held back by different rules: "Sentences" contains the name and sets
  // `found`, while "<ab>" merely starts like a tag and leaves it false.
  const struct {
    std::u16string text;
    size_t held;  // what arrives first and is held back
  } cases[] = {{u"Sentences are short here.", 9}, {u"<ab> marks", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    size_t position = 0;
    bool found = false;
    int32_t state = kReplyEncryptionUnknown;
    EXPECT_EQ(ReadServerReply(c.text.substr(0, c.held), &position, &found, nullptr, false, &state),
              u"");
    EXPECT_EQ(position, 0u);
    // The second call passes the text from its beginning again. It comes back whole because the
    // position stayed at 0, and the complete reply resets `found`.
    EXPECT_EQ(ReadServerReply(c.text, &position, &found, nullptr, true, &state), c.text);
    EXPECT_EQ(position, c.text.size());
    EXPECT_FALSE(found);
  }
}

// English and Korean share one message, as neither has a case of its own in the table of texts.
TEST_F(ServerReplyTest, FailureReportNamesTheServer) {
  const struct {
    int32_t language;
    std::u16string message;
  } cases[] = {
      {kUiEnglish, u"Problem with translation server named 'abc'"},
      {kUiKorean, u"Problem with translation server named 'abc'"},
      {kUiGerman, u"Problem mit \u00DCbersetzungsserver 'abc'"},
      {kUiChinese, u"\u95EE\u9898\u4E0E\u7FFB\u8BD1\u670D\u52A1\u5668\u547D\u540D'abc'"},
      {kUiFrench, u"Probl\u00E8me avec le serveur de traduction nomm\u00E9 'abc'"},
      {kUiPortuguese, u"Problema com o servidor de tradu\u00E7\u00E3o \"abc\""},
      {kUiSpanish, u"Problema con el servidor de traducci\u00F3n llamado 'abc'"},
      {kUiItalian, u"Errore server di traduzione 'abc'"},
      {kUiDutch, u"Probleem met vertaalserver met de naam 'abc'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    UiLanguage.store(c.language);
    // The "\r\n" form is recognised only because the reply is passed as complete, which normalises
    // its line breaks first.
    for (const std::u16string text : {u"\r\n<Server>abc</Server>", u"\n<Server>abc</Server>"}) {
      size_t position = 0;
      bool found = false;
      int32_t state = kReplyEncryptionUnknown;
      std::u16string errors;
      EXPECT_EQ(ReadServerReply(text, &position, &found, &errors, true, &state), u"");
      EXPECT_EQ(errors, c.message);
      // The position counts the reply as it arrived: 22 for the "\r\n" form, though normalising
      // shortens that text to 21.
      EXPECT_EQ(position, text.size());
      // Without errors to fill the report still gives no text.
      position = 0;
      EXPECT_EQ(ReadServerReply(text, &position, &found, nullptr, true, &state), u"");
    }
  }
  // A Chinese server name survives in the Chinese message.
  UiLanguage.store(kUiChinese);
  // The name passes through the Chinese code page and back together with the message, so a
  // character outside ASCII shows whether both conversions agree.
  EXPECT_EQ(ServerProblemMessage(u"\u670D"),
            u"\u95EE\u9898\u4E0E\u7FFB\u8BD1\u670D\u52A1\u5668\u547D\u540D'\u670D'");
}

TEST_F(ServerReplyTest, EncryptedTranslationsAreUnscrambled) {
  std::u16string scrambled = u"Privet";
  ScrambleText(scrambled);
  // The Appendix comes after the sentence, yet the translation is unscrambled in the same call,
  // because the state is settled before any sentence is read.
  const std::u16string reply = Sentence(scrambled) + u"<Appendix><Encrypt>1</Encrypt></Appendix>";
  size_t position = 0;
  bool found = false;
  int32_t state = kReplyEncryptionUnknown;
  EXPECT_EQ(ReadServerReply(reply, &position, &found, nullptr, true, &state), u" Privet\n");
  EXPECT_EQ(state, kReplyEncrypted);

  // An empty Encrypt element still leaves the Appendix with content, so the state is settled as
  // not encrypted rather than left unknown.
  for (const std::u16string encrypt : {u"0", u""}) {
    const std::u16string plain =
        Sentence(u"x") + u"<Appendix><Encrypt>" + encrypt + u"</Encrypt></Appendix>";
    position = 0;
    found = false;
    // Without this reset the state would still be kReplyEncrypted from the reply above, and the
    // new Appendix would not be looked at.
    state = kReplyEncryptionUnknown;
    EXPECT_EQ(ReadServerReply(plain, &position, &found, nullptr, true, &state), u" x\n");
    EXPECT_EQ(state, kReplyNotEncrypted);
  }
}

TEST_F(ServerReplyTest, SentenceRecords) {
  SentenceSpan span{3, 5, 12, 1};
  const std::u16string xml = span.WriteXml();
  // Each element is followed by a line feed, the outer one included.
  EXPECT_EQ(xml,
            u"<Sentence><OrigStartWS>3</OrigStartWS>\n<Start>5</Start>\n<Length>12</Length>\n"
            u"<OrigEndWS>1</OrigEndWS>\n</Sentence>\n");
  SentenceSpan back;
  back.ReadXml(xml);
  EXPECT_EQ(back.OrigStartWS, 3);
  EXPECT_EQ(back.Start, 5);
  EXPECT_EQ(back.Length, 12);
  EXPECT_EQ(back.OrigEndWS, 1);
  // `back` still holds 3, 5, 12 and 1 here. The missing OrigStartWS must overwrite the 3 with 0,
  // and a Length that is no number reads as 0 too.
  back.ReadXml(u"<Start>7</Start><Length>x</Length>");
  EXPECT_EQ(back.OrigStartWS, 0);
  EXPECT_EQ(back.Start, 7);
  EXPECT_EQ(back.Length, 0);

  SentenceResult result;
  result.ReadXml(u"<Start>2</Start><TranStartWS>  </TranStartWS><Translation>\u041C\u0438\u0440"
                 u"</Translation><TranEndWS> </TranEndWS>"
                 u"<Correspondance><Shared><E><D>a</D></E>\n</Shared>\n<Source><W>0 5 1 0</W>\n"
                 u"</Source>\n<Trans><W>0 3 1 0</W>\n</Trans>\n</Correspondance>\n"
                 u"<IntermediateTranslation>mid</IntermediateTranslation>");
  EXPECT_EQ(result.span.Start, 2);
  EXPECT_EQ(result.TranslationLeadingSpace, 2);
  // Comes from the two leading blanks, not from the Start element, which happens to hold 2 as
  // well.
  EXPECT_EQ(result.TranslationStart, 2);
  // Three Cyrillic letters count as 3, since lengths are in UTF-16 units, not bytes.
  EXPECT_EQ(result.TranslationLength, 3);
  EXPECT_EQ(result.TranslationTrailingSpace, 1);
  EXPECT_EQ(result.IntermediateTranslation, u"mid");
  // ASSERT ends the test here if the list is empty, before the next line indexes into it.
  ASSERT_EQ(result.correspondence.sourceWords.size(), 1u);
  // The length is the second number of the W element: 5 in "0 5 1 0", and 3 for the translation's
  // word below.
  EXPECT_EQ(result.correspondence.sourceWords[0].length, 5);
  ASSERT_EQ(result.correspondence.translationWords.size(), 1u);
  EXPECT_EQ(result.correspondence.translationWords[0].length, 3);
}

}  // namespace
}  // namespace maravel
