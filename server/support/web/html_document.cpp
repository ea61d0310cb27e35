/*
 * Reads and edits HTML by substring search. An index found in the lower-cased copy fits the
 * original only until an edit before it changes the length, so ForceUtf8Charset carries a running
 * shift and puts its meta line in last, while EnsureBaseHref makes a single insertion.
 * EnsureBaseHref first asks GetBaseHref for an existing address and builds one with MakeBaseUrl
 * only when that comes back empty.
 */
#include "server/support/web/html_document.h"

#include <new>
#include <vector>

#include "server/support/text/ascii_case.h"
#include "server/support/web/url_codec.h"

namespace maravel {
namespace {

constexpr size_t kNotFound = std::u16string::npos;

std::u16string LowerCaseCopy(std::u16string_view document) {
  std::u16string copy(document);
  LowerCaseInPlace(copy);
  return copy;
}

// One charset value: where it stands in the document and how long it is.
struct CharsetValue {
  size_t position;
  size_t length;
};

// The charset values of the head text [head, body) of `copy`. False when a
// "charset=" has no value unit before the head text ends.
bool FindCharsetValues(std::u16string_view copy, size_t head, size_t body,
                       std::vector<CharsetValue>& values) {
  static constexpr std::u16string_view kCharset = u"charset=";
  const std::u16string_view head_text = copy.substr(head, body - head);
  // The next "charset=" is looked for after the value, so that values never
  // overlap ("charset=charset=x" is one value).
  for (size_t at = head_text.find(kCharset); at != kNotFound;) {
    size_t start = at + kCharset.size();
    if (start < head_text.size() && (head_text[start] == u'"' || head_text[start] == u'\'')) {
      ++start;
    }
    if (start >= head_text.size()) return false;
    // Searching from start + 1 makes each value at least one unit long, even when its first unit
    // is itself a delimiter: in "charset=><title>" the value is "><title".
    size_t end = head_text.find_first_of(u" \"'>", start + 1);
    if (end == kNotFound) end = head_text.size();
    values.push_back({head + start, end - start});
    at = head_text.find(kCharset, end);
  }
  return true;
}

}  // namespace

void ForceUtf8Charset(std::u16string& document, std::u16string& declared_charset) {
  static constexpr std::u16string_view kScriptWrite = u"write('";
  const std::u16string copy = LowerCaseCopy(document);
  const size_t html = copy.find(u"<html");
  if (html == kNotFound) return;
  // The bound keeps html - 7, the start of the seven units compared, from wrapping below zero.
  if (html >= 10 && copy.compare(html - kScriptWrite.size(), kScriptWrite.size(), kScriptWrite) == 0) {
    return;
  }
  try {
    const size_t head = copy.find(u"<head", html);
    if (head == kNotFound) {
      const size_t html_tag = copy.find(u"<html>");
      document.insert(html_tag == kNotFound ? 0 : html_tag + 6, kUtf8HeadBlock);
      return;
    }
    const size_t body = copy.find(u"<body", head);
    if (body == kNotFound) return;
    const size_t head_tag_end = copy.find(u'>', head + 5);
    if (head_tag_end == kNotFound) return;
    // The values are collected before the first replacement, so a failure found late in the head
    // still leaves the document untouched.
    std::vector<CharsetValue> values;
    if (!FindCharsetValues(copy, head, body, values)) return;

    static constexpr std::u16string_view kUtf8 = u"UTF-8";
    bool take_declared = declared_charset.empty();
    // Positions in the document move by each earlier replacement.
    ptrdiff_t shift = 0;
    for (const CharsetValue& value : values) {
      if (take_declared) {
        // Read from the document, not the copy, to keep the original case, and before the
        // replacement below overwrites it.
        declared_charset = StripDoubleQuotes(
            std::u16string_view(document).substr(value.position + shift, value.length));
        take_declared = declared_charset.empty();
      }
      document.replace(value.position + shift, value.length, kUtf8);
      // The lengths are subtracted as signed numbers because a longer value makes the change
      // negative: "windows-1251" has 12 units, so 5 - 12 = -7 and later positions move back by 7.
      const ptrdiff_t change =
          static_cast<ptrdiff_t>(kUtf8.size()) - static_cast<ptrdiff_t>(value.length);
      shift += change;
    }
    // The head's start tag ends at its first ">" as the document now stands:
    // a value is cut before a ">", except one that begins with the tag's own
    // ">", and then the ">" that ended that value closes the tag.
    const size_t tag_end = document.find(u'>', head + 5);
    if (tag_end == kNotFound) return;
    document.insert(tag_end + 1, kUtf8MetaLine);
  } catch (const std::bad_alloc&) {
    // The document keeps the edits made so far.
  }
}

std::u16string StripDoubleQuotes(std::u16string_view text) {
  if (text.size() < 2) return std::u16string(text);
  // At most one quote goes from each end. Of two quotes alone, the first removal leaves one unit
  // and the second takes it, giving an empty text.
  if (text.front() == u'"') text.remove_prefix(1);
  if (!text.empty() && text.back() == u'"') text.remove_suffix(1);
  return std::u16string(text);
}

int32_t FindFrameTag(std::u16string_view document, int32_t start, bool& in_comment) {
  in_comment = false;
  if (start < 0 || static_cast<size_t>(start) > document.size()) return -1;
  const size_t frame = document.find(u"<frame", static_cast<size_t>(start));
  if (frame == kNotFound) return -1;
  const size_t comment = document.rfind(u"<!--", frame);
  if (comment != kNotFound) {
    // Starting past the four units of "<!--" keeps its own dashes from being taken as part of a
    // "-->".
    const size_t close = document.find(u"-->", comment + 4);
    // A close before the frame means that comment has already ended; a comment that is not closed
    // does not hide the frame either.
    if (close != kNotFound && close > frame) {
      in_comment = true;
      return static_cast<int32_t>(close);
    }
  }
  return static_cast<int32_t>(frame);
}

std::u16string MakeBaseUrl(std::u16string_view url, char16_t marker) {
  static constexpr std::u16string_view kScheme = u"http://";
  std::u16string base = UrlDecode(url);
  if (!EqualsNoCaseNW(base, kScheme, kScheme.size())) base.insert(0, kScheme);
  const size_t slash = base.rfind(u'/');
  if (slash != kNotFound && slash != kScheme.size() - 1 &&
      base.find(marker, slash) != kNotFound) {
    base.resize(slash + 1);
  }
  return base;
}

std::u16string GetBaseHref(std::u16string_view document, bool already_lower_case) {
  static constexpr std::u16string_view kBase = u"<base";
  static constexpr std::u16string_view kHref = u"href=\"";
  // Declared outside the block because `document` is pointed at this string's units and read until
  // the return.
  std::u16string lowered;
  if (!already_lower_case) {
    lowered = LowerCaseCopy(document);
    document = lowered;
  }
  const size_t base = document.find(kBase);
  if (base == kNotFound) return {};
  const size_t tag_end = document.find(u'>', base + kBase.size());
  const size_t href = document.find(kHref, base + kBase.size());
  // An href beyond the first ">" belongs to later markup. As kHref holds no ">", passing this test
  // also means tag_end >= begin, so the length taken below cannot wrap.
  if (href == kNotFound || tag_end == kNotFound || href >= tag_end) return {};
  const size_t begin = href + kHref.size();
  size_t end = document.find(u'"', begin);
  // A quote with a backslash before it still ends the value, and the backslash is dropped.
  if (end != kNotFound && end > begin && document[end - 1] == u'\\') --end;
  if (end == kNotFound || tag_end < end) end = tag_end;
  return std::u16string(document.substr(begin, end - begin));
}

std::u16string EnsureBaseHref(std::u16string& document, std::u16string_view url) {
  const std::u16string copy = LowerCaseCopy(document);
  std::u16string existing = GetBaseHref(copy, true);
  // An empty href counts as none, so a base line can still be added for it.
  if (!existing.empty()) return existing;

  const std::u16string base_url = MakeBaseUrl(url, u'?');
  std::u16string line = u"<base href=\"" + base_url + u"\">\n";
  const size_t head = copy.find(u"<head");
  if (head != kNotFound && copy.find(u'>', head + 5) == kNotFound) return base_url;
  const size_t head_end = copy.find(u"</head>", head == kNotFound ? 0 : head);
  const size_t body = copy.find(u"<body", head_end == kNotFound ? 0 : head_end);
  if (head == kNotFound || (body != kNotFound && body < head)) {
    document.insert(body == kNotFound ? 0 : body, u"<head>\n" + line + u"</head>\n");
  } else if (head_end != kNotFound) {
    // The base line goes before the first link because a base address has to precede the elements
    // whose addresses it resolves.
    const size_t link = copy.find(u"<link");
    document.insert(link == kNotFound ? head_end : link, line);
  }
  return base_url;
}

}  // namespace maravel
