// Japanese code-type detection and conversion to Shift-JIS. Japanese text
// may arrive as 7-bit JIS (with escape sequences), as EUC or as Shift-JIS;
// the detector tells them apart from the bytes themselves with a small
// automaton, and the mapper turns whatever it finds into Shift-JIS, which
// code page 932 then converts to UTF-16.
//
// The automaton is constant data; detectors and mappers hold only their own
// state and belong to one thread each.
#ifndef SERVER_SUPPORT_CODEPAGES_JAPANESE_CHARSET_MAPPER_H_
#define SERVER_SUPPORT_CODEPAGES_JAPANESE_CHARSET_MAPPER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace maravel {

// Code types the detector reports.
constexpr int32_t kCodeTypeUndecided = 0;
constexpr int32_t kCodeTypeJisEscK = 2;       // JIS begun with ESC K
constexpr int32_t kCodeTypeEuc = 3;
constexpr int32_t kCodeTypeShiftJis = 4;
constexpr int32_t kCodeTypeJisEscDollarB = 5;  // JIS begun with ESC $ B
constexpr int32_t kCodeTypeJisEscDollarAt = 6;  // JIS begun with ESC $ @

// The states of the detector's automaton.
enum class CodeTypeState {
  kStart,
  kAfterEsc,
  kAfterEscDollar,
  kAfter8E,
  kAfterE0ToEF,
  kAfterA1ToDF,
  kUndecided,
};

// One record of the automaton: the bytes low..high (inclusive) either end
// the detection with `code_type` (final) or lead to `next`.
struct CodeTypeRange {
  uint8_t low;
  uint8_t high;
  bool final;
  int32_t code_type;
  CodeTypeState next;
};

// Feeds bytes through the automaton until a code type is decided.
class CodeTypeDetector {
 public:
  CodeTypeDetector() { Reset(); }

  // Back to the start state, undecided.
  void Reset();

  // Moves the automaton by one byte. Does nothing once decided.
  void Feed(uint8_t byte);

  bool done() const { return done_; }
  int32_t result() const { return result_; }
  CodeTypeState state() const { return state_; }

 private:
  CodeTypeState state_;
  bool done_;
  int32_t result_;
};

// The code page of Japanese text by its first decisive bytes: 51932 for JIS
// or EUC, 932 for Shift-JIS, -1 when the bytes never decide.
int32_t DetectJapaneseCodeType(const uint8_t* bytes, size_t count);

// One JIS X 0208 row/cell pair (each 0x21-0x7E) as its Shift-JIS pair, in
// place.
void JisToShiftJis(uint8_t* first, uint8_t* second);

// The number of leading bytes below 0x80 that are not ESC: the part of a
// text that reads the same in every Japanese encoding.
size_t CountPlainBytes(const uint8_t* bytes, size_t count);

// A converter of one Japanese encoding to Shift-JIS. Its state carries over
// between calls, so a sequence may be split across them.
class RealCodeTypeConvertor {
 public:
  virtual ~RealCodeTypeConvertor() = default;

  // Converts `count` bytes, appending the Shift-JIS bytes to `out`; returns
  // the number appended (at most 2 x count).
  virtual size_t Convert(const uint8_t* in, size_t count, std::string* out) = 0;

  // At the end of the input: appends a byte still held back waiting for its
  // partner, unchanged, so nothing is lost. Returns the number appended.
  virtual size_t Finish(std::string* out) = 0;
};

// 7-bit JIS: ESC $ x switches two-byte mode on, ESC ( x off, ESC K on and
// ESC H off; CR and LF end two-byte mode and are written.
class SevenToShiftJISConvertor : public RealCodeTypeConvertor {
 public:
  SevenToShiftJISConvertor() { Reset(); }
  size_t Convert(const uint8_t* in, size_t count, std::string* out) override;
  size_t Finish(std::string* out) override;

 private:
  void Reset();

  bool escape_pending_;
  bool two_byte_;
  bool skip_next_;
  bool first_held_;
  int32_t held_;
};

// EUC-JP: pairs of 0xA1-0xFE bytes become Shift-JIS pairs, 0x8E x becomes
// the half-width katakana x, everything else passes unchanged.
class EUCToShiftJISConvertor : public RealCodeTypeConvertor {
 public:
  EUCToShiftJISConvertor() { Reset(); }
  size_t Convert(const uint8_t* in, size_t count, std::string* out) override;
  size_t Finish(std::string* out) override;

 private:
  void Reset();

  bool first_held_;
  bool single_shift_;
  int32_t held_;
};

// Selects and owns the converter for a decided code type.
class ConvertorHolder {
 public:
  // Does nothing when a code type is already selected. Otherwise records
  // `code_type` and creates its converter: EUC for 3, 7-bit for 2, 5 and 6,
  // none for 4 (Shift-JIS needs none) and for any other value.
  void Select(int32_t code_type);

  // Converts through the selected converter; with none, nothing is written
  // and 0 returned.
  size_t Convert(const uint8_t* in, size_t count, std::string* out);
  size_t Finish(std::string* out);

  int32_t code_type() const { return code_type_; }
  bool has_convertor() const { return convertor_ != nullptr; }

 private:
  int32_t code_type_ = kCodeTypeUndecided;
  std::unique_ptr<RealCodeTypeConvertor> convertor_;
};

// Takes Japanese text in pieces and gives it back as Shift-JIS. Until the
// code type is decided it holds the text back, except its leading plain
// bytes, which read the same in every encoding.
class CharsetMapper2SJIS {
 public:
  // Accepts the next piece of input.
  void Write(const uint8_t* bytes, size_t count);

  // Marks the end of the input: everything buffered becomes available, and
  // a byte held back for a partner that never came is passed on.
  void EndOfInput();

  // When the bytes have not decided the code type, takes `code_type` as
  // decided and converts what is buffered. Does nothing once decided.
  void Settle(int32_t code_type);

  // True when the input has ended and everything has been read.
  bool IsDone() const { return end_of_input_ && Available() == 0; }

  // The number of bytes Read can give now.
  size_t Available() const;

  // Copies up to `max` available bytes to `out`, removes them and returns
  // their number.
  size_t Read(uint8_t* out, size_t max);

  int32_t code_type() const { return holder_.code_type(); }

 private:
  void Decide(int32_t code_type);

  std::string pending_;
  bool end_of_input_ = false;
  CodeTypeDetector detector_;
  ConvertorHolder holder_;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_CODEPAGES_JAPANESE_CHARSET_MAPPER_H_
