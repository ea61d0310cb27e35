/*
 * Runs tables of small documents through the HTML repairs and compares the exact text, index or
 * URL that results. The editing functions change their argument in place, so their loops work on a
 * fresh copy of the table's document and check both the edited text and the value handed back.
 * Outside the tables, single checks cover a charset supplied by the caller, a document that stops
 * right after "charset=" and a frame search resumed from a returned index.
 */
#include "server/support/web/html_document.h"

#include <string>

#include "gtest/gtest.h"

namespace maravel {
namespace {

// Keeps the low eight bits of each unit, which is enough for the ASCII documents used here, so
// that failure messages show readable text.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(HtmlDocumentTest, ForceUtf8Charset) {
  const std::u16string meta = kUtf8MetaLine;
  // Where two values are replaced, `declared` holds only the first: iso-8859-1 and KOI8-R both
  // become UTF-8, and the table expects iso-8859-1.
  const struct {
    std::u16string in, out, declared;
  } cases[] = {
      {u"no markup here", u"no markup here", u""},
      {u"<script>document.write('<html><body>')</script>",
       u"<script>document.write('<html><body>')</script>", u""},
      {u"<html><body>x</body></html>",
       u"<html><head><meta content=\"text/html; charset=UTF-8\" "
       u"http-equiv=\"Content-Type\"></head>\n<body>x</body></html>",
       u""},
      {u"<html lang=en><body>x</body></html>",
       std::u16string(kUtf8HeadBlock) + u"<html lang=en><body>x</body></html>", u""},
      {u"<html><head><title>t</title></head></html>", u"<html><head><title>t</title></head></html>",
       u""},
      {u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
       u"charset=windows-1251\"></head><body>",
       u"<html><head>" + meta +
           u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head><body>",
       u"windows-1251"},
      {u"<html><head><meta charset=\"iso-8859-1\"><meta charset='KOI8-R'></head><body>",
       u"<html><head>" + meta + u"<meta charset=\"UTF-8\"><meta charset='UTF-8'></head><body>",
       u"iso-8859-1"},
      {u"<HTML><HEAD><META CHARSET=KOI8-R></HEAD><BODY>",
       u"<HTML><HEAD>" + meta + u"<META CHARSET=UTF-8></HEAD><BODY>", u"KOI8-R"},
      {u"<html><head id=1><title>x</title></head><body>",
       u"<html><head id=1>" + meta + u"<title>x</title></head><body>", u""},
      // A charset in the head's own start tag moves where the meta line goes.
      {u"<html><head charset=ab><body>", u"<html><head charset=UTF-8>" + meta + u"<body>", u"ab"},
      // A value that holds "charset=" again is one value.
      {u"<html><head><meta charset=charset=" + std::u16string(44, u'a') + u"></head><body>x",
       u"<html><head>" + meta + u"<meta charset=UTF-8></head><body>x",
       u"charset=" + std::u16string(44, u'a')},
      {u"<html><head><meta charset=\"charset=ab\" charset=cd></head><body>",
       u"<html><head>" + meta + u"<meta charset=\"UTF-8\" charset=UTF-8></head><body>",
       u"charset=ab"},
      // The head tag's ">" taken into a value: the meta line follows the
      // ">" that now closes the tag, never inside the new value.
      {u"<html><head charset=><title>T</title></head><body>x",
       u"<html><head charset=UTF-8>" + meta + u"T</title></head><body>x", u"><title"},
      // Faulty documents stay unchanged and nothing past them is read.
      {u"<html><head><meta charset=<body>", u"<html><head><meta charset=<body>", u""},
      {u"<html><head><meta charset=\"<body>", u"<html><head><meta charset=\"<body>", u""},
      {u"<html><head<body", u"<html><head<body", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.in));
    std::u16string document = c.in;
    std::u16string declared;
    ForceUtf8Charset(document, declared);
    EXPECT_EQ(Narrow(document), Narrow(c.out));
    EXPECT_EQ(Narrow(declared), Narrow(c.declared));
  }
  // A declared charset given on entry is kept.
  std::u16string document = u"<html><head><meta charset=koi8-r></head><body>";
  // A non-empty text on entry turns the taking off, but the value in the document is still
  // replaced.
  std::u16string declared = u"cp1251";
  ForceUtf8Charset(document, declared);
  EXPECT_EQ(declared, u"cp1251");
  // The ">" right after the value tells the replaced one from the inserted meta line, in which a
  // quote follows "UTF-8".
  EXPECT_NE(document.find(u"charset=UTF-8>"), std::u16string::npos);
}

TEST(HtmlDocumentTest, ForceUtf8CharsetNeverReadsPastTheDocument) {
  // The document ends right after "charset=" inside a longer buffer.
  const std::u16string backing = u"<html><head><body>charset=x";
  // Dropping the last unit makes the text end in "charset=". The head text is only "<head>", units
  // 6 to 11, so no value is found there; the meta line is still inserted, but only the declared
  // charset is checked.
  std::u16string document = backing.substr(0, backing.size() - 1);
  std::u16string declared;
  ForceUtf8Charset(document, declared);  // the head text ends before "charset="
  EXPECT_TRUE(declared.empty());
}

TEST(HtmlDocumentTest, StripDoubleQuotes) {
  // A lone quote has fewer than two units and stays as it is, while two quotes together give an
  // empty text.
  const struct {
    std::u16string in, out;
  } cases[] = {{u"\"abc\"", u"abc"}, {u"\"abc", u"abc"}, {u"abc\"", u"abc"}, {u"\"", u"\""},
               {u"\"\"", u""},       {u"", u""},         {u"a", u"a"}};
  for (const auto& c : cases) EXPECT_EQ(StripDoubleQuotes(c.in), c.out) << Narrow(c.in);
}

TEST(HtmlDocumentTest, FindFrameTag) {
  const std::u16string document = u"<!-- <frame src=a> --><frame src=b>";
  bool in_comment = false;
  // The first frame is at 5, and the comment opened at 0 closes at 19, so 19 is returned in place
  // of the frame.
  const int32_t close = FindFrameTag(document, 0, in_comment);
  EXPECT_EQ(close, 19);
  EXPECT_TRUE(in_comment);
  // Searching on from 19 finds the frame at 22. The nearest "<!--" is still the one at 0, but its
  // close at 19 comes before this frame.
  EXPECT_EQ(FindFrameTag(document, close, in_comment), 22);
  EXPECT_FALSE(in_comment);
  EXPECT_EQ(FindFrameTag(document, 23, in_comment), -1);

  const struct {
    std::u16string document;
    int32_t start, found;
    bool in_comment;
  } cases[] = {
      {u"<frameset>", 0, 0, false},
      {u"<FRAME>", 0, -1, false},
      {u"<!-- x --> <frame>", 0, 11, false},
      {u"<!-- never closed <frame>", 0, 18, false},
      {u"<frame>", -1, -1, false},
      {u"<frame>", 8, -1, false},
      {u"", 0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.document));
    // Set to true first, so that the expected false proves the function clears it, also when it
    // returns -1.
    in_comment = true;
    EXPECT_EQ(FindFrameTag(c.document, c.start, in_comment), c.found);
    EXPECT_EQ(in_comment, c.in_comment);
  }
}

TEST(HtmlDocumentTest, MakeBaseUrl) {
  // Without the marker nothing is cut: "page.html" stays in the second case, where the scheme in
  // capitals is also accepted and kept.
  const struct {
    std::u16string url;
    char16_t marker;
    std::u16string out;
  } cases[] = {
      {u"www.x.com/a/page?q=1", u'?', u"http://www.x.com/a/"},
      {u"HTTP://www.x.com/a/page.html", u'?', u"HTTP://www.x.com/a/page.html"},
      {u"http://www.x.com/a%20b/p?x", u'?', u"http://www.x.com/a b/"},
      {u"http://x?y", u'?', u"http://x?y"},  // only the scheme's slashes
      {u"", u'?', u"http://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.url));
    EXPECT_EQ(MakeBaseUrl(c.url, c.marker), c.out);
  }
}

TEST(HtmlDocumentTest, GetBaseHref) {
  // A value whose closing quote is missing ends at the ">", giving "abc"; when the ">" is missing
  // too, the result is empty. An href in a following "<a" tag is not taken.
  const struct {
    std::u16string document;
    bool already_lower_case;
    std::u16string out;
  } cases[] = {
      {u"<BASE HREF=\"/Docs/\">", false, u"/docs/"},
      {u"<base href=\"/Docs/\">", true, u"/Docs/"},
      {u"<base target=\"_top\">", false, u""},
      {u"<p>no base</p>", false, u""},
      {u"<base target=x> <a href=\"y\">", false, u""},
      {u"<base href=\"a\\\"b\">", false, u"a"},
      {u"<base href=\"abc>", false, u"abc"},
      {u"<base href=\"", false, u""},
      {u"<base href=\"\">", false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.document));
    EXPECT_EQ(GetBaseHref(c.document, c.already_lower_case), c.out);
  }
}

TEST(HtmlDocumentTest, EnsureBaseHref) {
  const std::u16string line = u"<base href=\"http://h/d/\">\n";
  // In the last two cases the head lacks its "</head>" or its own ">", so the text stays the same,
  // yet the URL is still returned.
  const struct {
    std::u16string document, out, base;
  } cases[] = {
      {u"<html><head><BASE HREF=\"/Kept/\"></head>", u"<html><head><BASE HREF=\"/Kept/\"></head>",
       u"/kept/"},
      {u"plain", u"<head>\n" + line + u"</head>\nplain", u"http://h/d/"},
      {u"<html><body>x", u"<html><head>\n" + line + u"</head>\n<body>x", u"http://h/d/"},
      {u"<html><head><title>t</title></head><body>",
       u"<html><head><title>t</title>" + line + u"</head><body>", u"http://h/d/"},
      {u"<html><head><LINK rel=a></head>", u"<html><head>" + line + u"<LINK rel=a></head>",
       u"http://h/d/"},
      // "<body" is searched from the "</head>" on.
      {u"<html><body><head></head>", u"<html><body><head>" + line + u"</head>", u"http://h/d/"},
      {u"<body><html>", u"<head>\n" + line + u"</head>\n<body><html>", u"http://h/d/"},
      {u"<html><head><title>", u"<html><head><title>", u"http://h/d/"},
      {u"<html><head", u"<html><head", u"http://h/d/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.document));
    std::u16string document = c.document;
    EXPECT_EQ(EnsureBaseHref(document, u"h/d/page?x=1"), c.base);
    EXPECT_EQ(Narrow(document), Narrow(c.out));
  }
}

}  // namespace
}  // namespace maravel
