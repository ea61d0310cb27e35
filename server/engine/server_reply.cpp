/*
 * Reads a translation server's reply as it grows and converts sentence records from XML, spans
 * also back to it. Each call gets the whole text so far; position, found flag and encryption state
 * are all that carries over. ReadServerReply settles the encryption state, collects finished
 * sentences and, while none has been seen, chooses between waiting, plain text and a failure
 * report, which ServerProblemMessage words.
 */
#include "server/engine/server_reply.h"

#include <algorithm>

#include "server/engine/request_options.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"
#include "server/support/text/text_scrambler.h"
#include "server/support/text/text_utilities.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// Below this position a reply may still be arriving its first tag.
constexpr size_t kReplyStartWindow = 10;

int32_t ContentLength(std::u16string_view text, std::u16string_view tag) {
  return static_cast<int32_t>(GetXmlElement(text, tag).size());
}

// The message texts as stored: Chinese in GBK, the others in Windows-1252.
const char* ServerProblemFormat(int32_t language) {
  // Languages without a text of their own, Korean among them, take the English default.
  switch (language) {
    case kUiChinese:
      // 问题与翻译服务器命名'<1>'
      return "\xCE\xCA\xCC\xE2\xD3\xEB\xB7\xAD\xD2\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xFC\xC3\xFB'<1>'";
    case kUiDutch:
      return "Probleem met vertaalserver met de naam '<1>'";
    case kUiFrench:
      return "Probl\xE8me avec le serveur de traduction nomm\xE9 '<1>'";
    case kUiGerman:
      // The literal is split because a hex escape takes in every hex digit after it: joined, "be"
      // would become part of \xDC.
      return "Problem mit \xDC" "bersetzungsserver '<1>'";
    case kUiItalian:
      return "Errore server di traduzione '<1>'";
    case kUiPortuguese:
      return "Problema com o servidor de tradu\xE7\xE3o \"<1>\"";
    case kUiSpanish:
      return "Problema con el servidor de traducci\xF3n llamado '<1>'";
    default:
      return "Problem with translation server named '<1>'";
  }
}

}  // namespace

std::u16string SentenceSpan::WriteXml() const {
  std::u16string content = MakeXmlElement(u"OrigStartWS", IntToWString(OrigStartWS));
  content += MakeXmlElement(u"Start", IntToWString(Start));
  content += MakeXmlElement(u"Length", IntToWString(Length));
  content += MakeXmlElement(u"OrigEndWS", IntToWString(OrigEndWS));
  return MakeXmlElement(u"Sentence", content);
}

void SentenceSpan::ReadXml(std::u16string_view text) {
  OrigStartWS = WideToInt(GetXmlElement(text, u"OrigStartWS"));
  Start = WideToInt(GetXmlElement(text, u"Start"));
  Length = WideToInt(GetXmlElement(text, u"Length"));
  OrigEndWS = WideToInt(GetXmlElement(text, u"OrigEndWS"));
}

void SentenceResult::ReadXml(std::u16string_view text) {
  span.ReadXml(text);
  TranslationLeadingSpace = ContentLength(text, u"TranStartWS");
  TranslationTrailingSpace = ContentLength(text, u"TranEndWS");
  // The translation begins right after its leading blanks: two blanks and a three-letter word give
  // start 2 and length 3.
  TranslationStart = TranslationLeadingSpace;
  TranslationLength = ContentLength(text, kTranslationTag);
  correspondence.ReadXml(GetXmlElement(text, u"Correspondance"));
  IntermediateTranslation = GetXmlElement(text, u"IntermediateTranslation");
}

std::u16string ServerProblemMessage(std::u16string_view server_name) {
  // Loaded once, so that the name's code page, the format and the conversion back agree even if
  // the language changes meanwhile.
  const int32_t language = UiLanguage.load();
  const std::string name = WideToNarrow(server_name, LocalizedCodePage(language));
  return LocalizedToWide(FormatPlaceholders(ServerProblemFormat(language), {name}), language);
}

std::u16string ReadServerReply(std::u16string_view text, size_t* position, bool* found,
                               std::u16string* errors, bool last, int32_t* state) {
  // Settled before the sentences are read, since the Appendix may follow them in the text. Once
  // known, the state is not looked up again.
  if (*state == kReplyEncryptionUnknown && !GetXmlElement(text, u"Appendix").empty()) {
    const std::u16string encrypt = GetXmlElement(text, u"Encrypt");
    *state = (!encrypt.empty() && encrypt != u"0") ? kReplyEncrypted : kReplyNotEncrypted;
  }

  std::u16string result;
  bool read_one = false;
  size_t end_of_last = 0;
  if (*position <= text.size()) {
    int search = static_cast<int>(*position);
    for (;;) {
      const std::u16string sentence = FindXmlElement(text, u"Sentence", search);
      if (search < 0 || sentence.empty()) break;
      *found = true;
      read_one = true;
      // `search` now stands where the content begins, so for "<Sentence>abc</Sentence>" this is 10
      // + 3 = 13, just before the closing tag.
      end_of_last = static_cast<size_t>(search) + sentence.size();
      if (errors != nullptr) *errors = GetXmlElement(sentence, kErrorsTag);
      std::u16string translation = GetXmlElement(sentence, kTranslationTag);
      if (*state == kReplyEncrypted) UnscrambleText(translation);
      result += GetXmlElement(sentence, u"TranStartWS");
      result += translation;
      result += GetXmlElement(sentence, u"TranEndWS");
      search = static_cast<int>(end_of_last);
    }
  }

  // A complete reply without a single sentence element is plain text, even
  // when it names "Sentence" or starts like a tag: the guesses below only
  // hold back a reply that may still become one.
  if (last && !read_one && GetXmlElement(text, u"Sentence").empty()) *found = false;
  if (!*found && !last && *position < kReplyStartWindow) {
    if (text.find(u"Sentence") != std::u16string_view::npos) {
      *found = true;
      return {};
    }
    // With fewer than three units the third is not there to judge, so "<S" waits too. `*found`
    // stays false, and the next call decides afresh on the longer text.
    if (!text.empty() && text[0] == u'<' && (text.size() < 3 || text[2] != u'>')) return {};
  }
  if (*found) {
    if (read_one) *position = end_of_last;
    return result;
  }

  // substr throws when its start lies past the end, hence the min.
  std::u16string rest(text.substr(std::min(*position, text.size())));
  *position = text.size();
  // Comes before the report check, so that a complete reply starting with "\r\n<Server" matches as
  // well.
  if (last) rest = NormalizeLineBreaks(rest);
  static constexpr std::u16string_view kServerReport = u"\n<Server";
  if (std::u16string_view(rest).starts_with(kServerReport)) {
    if (errors != nullptr) *errors = ServerProblemMessage(GetXmlElement(rest, u"Server"));
    return {};
  }
  return rest;
}

}  // namespace maravel
