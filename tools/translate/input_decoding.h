// Input decoding of the translate program: the bytes of a document as the
// core's text formats take them. Every fault of the input is reported with
// its byte offset; nothing is replaced silently.
//
// A document may arrive in blocks of any size: TextDecoder keeps the bytes
// of a character cut by a block's end for the next block, so that the
// result and every message are the same however the input was cut.
#ifndef TOOLS_TRANSLATE_INPUT_DECODING_H_
#define TOOLS_TRANSLATE_INPUT_DECODING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace translate_tool {

// What decoding learnt of the input, for writing the translation back the
// same way.
struct InputShape {
  bool byte_order_mark = false;  // the input began with one
  std::string final_line_end;    // "\n", "\r\n" or empty: how the text ended
};

// UTF-8 or UTF-16 text to UTF-16 units, block by block.
// UTF-8: a byte-order mark is skipped; invalid UTF-8 is refused with the
// byte offset and a hint at the 8-bit format. UTF-16: a little-endian
// byte-order mark is skipped, a big-endian one makes the text big-endian;
// an odd length is refused, and so is a document with no mark whose first
// block holds no zero byte (8-bit or UTF-8 text). Either way a NUL character is refused, as it
// would end the text.
// cp1251: every byte is a character; NUL and end-of-file bytes are refused.
class TextDecoder {
 public:
  enum class Encoding { kUtf8, kUtf16, kCp1251 };
  explicit TextDecoder(Encoding encoding) : encoding_(encoding) {}

  // Appends the units of `bytes` to `units`. `last`: no block follows.
  // Returns false with a message in `error` at the first fault; the units
  // before it have been appended.
  bool Decode(std::string_view bytes, bool last, std::u16string* units, std::string* error);

  // Complete once the last block was decoded.
  const InputShape& shape() const { return shape_; }
  bool big_endian() const { return big_endian_; }

 private:
  bool DecodeUtf8(std::string_view bytes, bool last, std::u16string* units, std::string* error);
  bool DecodeUtf16(std::string_view bytes, bool last, std::u16string* units, std::string* error);
  bool DecodeCp1251(std::string_view bytes, std::u16string* units, std::string* error);
  void NoteEnd(uint16_t unit);

  Encoding encoding_;
  InputShape shape_;
  bool big_endian_ = false;
  bool started_ = false;    // the byte-order mark was looked for
  uint64_t offset_ = 0;     // input bytes before the held ones
  std::string held_;        // the start of a character cut by a block's end
  uint16_t last_units_[2] = {0, 0};  // the text's last two units
};

// The whole of a UTF-8 document, as one block.
bool DecodeUtf8Text(std::string_view input, std::u16string* units, InputShape* shape,
                    std::string* error);
// The whole of a UTF-16 document, as one block; `big_endian` says how it
// was read.
bool DecodeUtf16Text(std::string_view input, std::u16string* units, InputShape* shape,
                     bool* big_endian, std::string* error);

// 8-bit text: false with a message for a NUL byte.
bool CheckAnsiText(const std::string& input, InputShape* shape, std::string* error);

// Whether `bytes` start with a UTF-16 byte-order mark.
bool IsUtf16Mark(std::string_view bytes);

// What a document's first bytes show it to be.
enum class DocumentKind { kText, kRtf, kHtml, kUtf16Text };

// RTF for a document that starts with "{\rtf"; HTML for one whose first
// markup, after blanks, a byte-order mark, comments and an XML declaration,
// is a doctype or an "<html" tag; text otherwise. A head in UTF-16 (it
// starts with its byte-order mark) is read as UTF-16: kUtf16Text when it is
// no page.
DocumentKind RecognizeDocument(std::string_view head);

// Whether a whole RTF or HTML document can go to the core: RTF must start
// with "{\rtf"; neither may hold a NUL byte (the core's blocks end at the
// first one, so the rest would be lost). False with a message otherwise.
bool CheckRtfDocument(std::string_view input, std::string* error);
bool CheckHtmlDocument(std::string_view input, std::string* error);

// The checks of CheckAnsiText, CheckRtfDocument and CheckHtmlDocument over
// a document given in blocks of any size, with the same messages: the
// whole document is looked at before the answer, as the whole-document
// checks look at it. An 8-bit text's final line end is learnt on the way,
// and of a page whether it holds text outside its tags (HasPageText).
class DocumentCheck {
 public:
  enum class Kind { kAnsi, kRtf, kHtml };
  explicit DocumentCheck(Kind kind) : kind_(kind) {}

  void Add(std::string_view block);
  // After the last block: false with a message when the document is
  // refused.
  bool Finish(std::string* error) const;
  // After the last block of an 8-bit text: false with a message naming the
  // right format when it is plainly UTF-8 (valid, with characters past
  // ASCII, or its mark) or UTF-16 (its mark).
  bool FinishEightBit(std::string* error) const;
  // The 8-bit text holds one of its format's markers ({TROFF}, {TRON},
  // {ContOn}, {ContOff}, in any letter case).
  bool has_marker() const { return marker_; }

  // Complete after the last block.
  const InputShape& shape() const { return shape_; }
  bool has_page_text() const { return page_text_; }

 private:
  static constexpr uint64_t kNone = ~uint64_t{0};
  void NoteEightBit(std::string_view block);

  Kind kind_;
  InputShape shape_;
  uint64_t offset_ = 0;         // bytes added so far
  uint64_t first_nul_ = kNone;  // offsets of the first NUL and 0x1A bytes
  uint64_t first_end_ = kNone;
  bool past_blanks_ = false;  // the blanks the document starts with were passed
  std::string start_;         // its first bytes after them (up to five)
  char last_[2] = {0, 0};     // the last two bytes
  bool in_tag_ = false;
  bool page_text_ = false;
  // Of an 8-bit text: UTF-8 so far, the bytes still due in a sequence,
  // sequences past ASCII seen, a marker seen, and the last bytes read (a
  // marker cut by a block's end).
  bool utf8_ = true;
  int utf8_due_ = 0;
  bool utf8_wide_ = false;
  bool marker_ = false;
  std::string tail_;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_INPUT_DECODING_H_
