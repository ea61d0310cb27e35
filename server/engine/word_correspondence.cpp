/*
 * Turns a word alignment into nested XML text and back. Writing formats each span as four
 * blank-separated numbers in a "W" element, gathers these into the source and translation lists,
 * and wraps them with the shared words in one outer element. Reading finds the three lists by name
 * and walks their repeated elements with a position that the find call moves on. Both directions
 * rely on the same number order and element names, so a change to one needs the matching change in
 * the other.
 */
#include "server/engine/word_correspondence.h"

#include <limits>

#include "server/engine/request_options.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {

namespace {

// Room reserved ahead: the whole element, per shared word, per span list.
constexpr size_t kElementReserve = 5000;
constexpr size_t kSharedWordReserve = 75;
constexpr size_t kSpanListReserve = 2000;

// The order of the numbers must match the `fields` array in ReadSpans.
std::u16string FormatSpan(const WordSpan& span) {
  std::u16string text = IntToWString(span.position);
  text += u' ';
  text += IntToWString(span.length);
  text += u' ';
  text += IntToWString(span.index);
  text += u' ';
  text += IntToWString(span.reserved);
  return text;
}

std::u16string FormatSpans(const std::vector<WordSpan>& spans) {
  std::u16string text;
  text.reserve(kSpanListReserve);
  for (const WordSpan& span : spans) text += MakeXmlElement(u"W", FormatSpan(span));
  return text;
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Reads the decimal numbers of "%d %d %d %d" into `out` until one cannot be
// read; the rest keep their value. Out-of-range numbers give the nearest
// limit.
void ReadNumbers(std::u16string_view text, int32_t* const out[], size_t count) {
  size_t p = 0;
  for (size_t i = 0; i < count; ++i) {
    while (p < text.size() && IsBlank(text[p])) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) {
      negative = text[p] == u'-';
      ++p;
    }
    // Stops at the first unreadable number, leaving its field and all later ones untouched: "1 2"
    // sets position and length only.
    if (p >= text.size() || text[p] < u'0' || text[p] > u'9') return;
    int64_t value = 0;
    while (p < text.size() && text[p] >= u'0' && text[p] <= u'9') {
      // Once the value passes the 32-bit maximum, further digits are skipped but still consumed,
      // so the 64-bit value cannot overflow and the next number starts in the right place.
      // 99999999999 stops growing at 9999999999 and is then clamped to 2147483647.
      if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (text[p] - u'0');
      ++p;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
    *out[i] = static_cast<int32_t>(value);
  }
}

std::vector<WordSpan> ReadSpans(std::u16string_view list) {
  std::vector<WordSpan> spans;
  int position = 0;
  while (true) {
    std::u16string content = FindXmlElement(list, u"W", position);
    // The end is told by the position, not by empty content, because an empty element still counts
    // as an entry.
    if (position == -1) break;
    WordSpan span;
    int32_t* const fields[] = {&span.position, &span.length, &span.index, &span.reserved};
    ReadNumbers(content, fields, 4);
    spans.push_back(span);
  }
  return spans;
}

}  // namespace

std::u16string WordCorrespondence::WriteXml() const {
  // Spans are dropped too in this case, even if the lists hold some.
  if (sharedWords.empty()) return std::u16string();
  std::u16string shared;
  shared.reserve(kSharedWordReserve * sharedWords.size());
  for (const SharedWord& word : sharedWords) {
    std::u16string content;
    // A word with both texts empty still gets its "E" element, since spans refer to shared words
    // by index and a skipped entry would shift the later ones.
    if (!word.first.empty()) content += MakeXmlElement(u"D", word.first);
    if (!word.second.empty()) content += MakeXmlElement(u"P", word.second);
    shared += MakeXmlElement(u"E", content);
  }
  std::u16string content;
  content.reserve(kElementReserve);
  content += MakeXmlElement(u"Shared", shared);
  content += MakeXmlElement(u"Source", FormatSpans(sourceWords));
  content += MakeXmlElement(u"Trans", FormatSpans(translationWords));
  return MakeXmlElement(u"Correspondance", content);
}

void WordCorrespondence::ReadXml(std::u16string_view text) {
  // The old entries go before `text` is read, so `text` must not view a string held by this
  // record.
  sharedWords.clear();
  sourceWords.clear();
  translationWords.clear();
  std::u16string shared = GetXmlElement(text, u"Shared");
  int position = 0;
  while (true) {
    std::u16string entry = FindXmlElement(shared, u"E", position);
    if (position == -1) break;
    sharedWords.push_back({GetXmlElement(entry, u"D"), GetXmlElement(entry, u"P")});
  }
  sourceWords = ReadSpans(GetXmlElement(text, u"Source"));
  translationWords = ReadSpans(GetXmlElement(text, u"Trans"));
}

}  // namespace maravel
