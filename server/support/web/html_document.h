// Text-level repairs of an HTML document held as a wide string: declaring it
// as UTF-8, reading its base URL from its "<base" tag, adding a base line
// when it has none, and finding "<frame" tags outside comments. They build no
// document tree: tags are found by plain search on a copy whose ASCII
// capitals are lower-cased (the same length as the document), and positions
// found there are used on the document itself. Positions are indexes of
// UTF-16 units; -1 is "not found". Stateless; any thread, each call on its
// own document.
#ifndef SERVER_SUPPORT_WEB_HTML_DOCUMENT_H_
#define SERVER_SUPPORT_WEB_HTML_DOCUMENT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace maravel {

inline constexpr char16_t kUtf8MetaLine[] =
    u"<meta content=\"text/html; charset=UTF-8\" http-equiv=\"Content-Type\">\n";
inline constexpr char16_t kUtf8HeadBlock[] =
    u"<head><meta content=\"text/html; charset=UTF-8\" http-equiv=\"Content-Type\"></head>\n";

// Declares `document` as UTF-8. Nothing changes without a "<html", when the
// first "<html" follows "write('" (part of a script), when a "<head" after it
// has no "<body" after it, or no ">" closing its start tag, or when a
// "charset=" (with its quote) ends the head and so has no value. Without a
// "<head" the UTF-8 head block goes right after the first "<html>" (at the
// start when there is none). Otherwise every charset value in the head
// becomes "UTF-8" and the UTF-8 meta line is inserted right after the head's
// start tag. `declared_charset`, when empty on entry, receives the first
// value replaced, in the document's own case, without enclosing double
// quotes. Running out of memory while editing leaves the edits made so far
// and is not reported.
void ForceUtf8Charset(std::u16string& document, std::u16string& declared_charset);

// A text of two or more units without a leading and without a trailing
// double quote (each removed only where present); shorter texts unchanged.
std::u16string StripDoubleQuotes(std::u16string_view text);

// The next "<frame" (exact case; "<frameset" too) at or after `start`, or -1.
// When the nearest "<!--" at or before it is closed by a "-->" that begins
// after it, the frame lies in that comment: `in_comment` becomes true and the
// index of that "-->" is returned, from which the caller searches on.
// Otherwise `in_comment` is false and the frame's index is returned.
int32_t FindFrameTag(std::u16string_view document, int32_t start, bool& in_comment);

// The directory URL to use as a document's base: `url` percent-decoded,
// "http://" put in front unless it starts so (ASCII case ignored), and cut
// just after its last "/" when `marker` occurs at or after that "/" (never
// at the scheme's own "//").
std::u16string MakeBaseUrl(std::u16string_view url, char16_t marker);

// The href value of the document's first "<base" tag, taken from the
// lower-cased copy (so in lower case); empty when there is none. With
// `already_lower_case` the document is searched as it stands.
std::u16string GetBaseHref(std::u16string_view document, bool already_lower_case);

// The base URL of `document`: its own (lower-cased) when it has a "<base"
// tag with an href, the document then unchanged; otherwise a base line built
// from MakeBaseUrl(url, '?') is inserted (in a new head at the "<body" or at
// the start when the document has no head, else before the first "<link" or
// the "</head>") and its URL returned. A head start tag without its ">" or
// without a "</head>" gets nothing.
std::u16string EnsureBaseHref(std::u16string& document, std::u16string_view url);

}  // namespace maravel

#endif  // SERVER_SUPPORT_WEB_HTML_DOCUMENT_H_
