// Russian written as Russian in the code. Inside the core every 8-bit text is
// cp1251 while source files are UTF-8, so each Russian text, ending and
// grammar code is written through this conversion, which the compiler runs:
//
//   "не "_cp1251   the bytes 0xED 0xE5 0x20 and a terminating zero
//   "4а"_cp1251    the grammar code 0x34 0xE0
//   u'ё'_cp1251    the single byte 0xB8, as a char
//
// A literal holding a character that cp1251 cannot hold (an accented Latin
// letter, a Chinese character, U+0098, which cp1251 leaves unassigned) or
// bytes that are not UTF-8 does not compile: the error names
// CharacterThatCp1251CannotHold or MalformedUtf8.
//
// "..."_cp1251 behaves as a plain string literal does: it is a reference to a
// constant char array (static storage, terminating zero), so it decays to
// const char*, converts to std::string_view, initialises a std::string and
// concatenates with an adjacent plain literal ("не"_cp1251 " " is "не ").
#ifndef CORE_FRAME_IO_CP1251_LITERAL_H_
#define CORE_FRAME_IO_CP1251_LITERAL_H_

#include <cstddef>

// The conversion reads the bytes the compiler stored for a plain literal; they
// are UTF-8 only when the execution character set is (g++'s and clang's
// default).
static_assert(sizeof("я") == 3 && static_cast<unsigned char>("я"[0]) == 0xD1 &&
                  static_cast<unsigned char>("я"[1]) == 0x8F,
              "plain string literals must be stored as UTF-8");

namespace vesk {

// The characters of cp1251 bytes 0x80-0xBF; 0x98 is unassigned and listed as
// U+0098. Bytes 0xC0-0xFF are А-я (U+0410-U+044F), bytes below 0x80 ASCII.
inline constexpr char16_t kCp1251Symbols[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// The cp1251 byte that holds `code` (0x00-0xFF), or -1 when cp1251 has no
// byte for it (0x98 included). No folding: a character maps to its own byte
// or to nothing.
constexpr int Cp1251ByteOf(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  if (code >= 0x0410 && code <= 0x044F) return static_cast<int>(code - 0x0410 + 0xC0);
  if (code == 0x0098) return -1;
  for (int i = 0; i < 64; ++i) {
    if (kCp1251Symbols[i] == code) return 0x80 + i;
  }
  return -1;
}

namespace cp1251_literal_internal {

// Never defined as constexpr: reaching a call stops the compilation, and the
// compiler's message names the reason.
void CharacterThatCp1251CannotHold();
void MalformedUtf8();

// A plain string literal as a template argument, its terminating zero included.
template <size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&literal)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
};

// The character that starts at text[pos] (pos < end); moves pos past it.
consteval char32_t NextCharacter(const char* text, size_t end, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  size_t trail = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    trail = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    trail = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    trail = 3;
    code = lead & 0x07;
  } else {
    MalformedUtf8();
  }
  for (size_t i = 0; i < trail; ++i) {
    if (pos >= end || (byte(pos) & 0xC0) != 0x80) MalformedUtf8();
    code = (code << 6) | (byte(pos++) & 0x3F);
  }
  return code;
}

// The number of characters before the terminating zero; every one checked.
template <size_t N>
consteval size_t CharacterCount(const Utf8Literal<N>& s) {
  size_t count = 0;
  for (size_t pos = 0; pos < N - 1; ++count) {
    if (Cp1251ByteOf(NextCharacter(s.text, N - 1, pos)) < 0) CharacterThatCp1251CannotHold();
  }
  return count;
}

template <size_t N>
struct Cp1251Array {
  char bytes[N];
};

template <Utf8Literal S>
consteval auto Convert() {
  constexpr size_t kEnd = sizeof(S.text) - 1;
  Cp1251Array<CharacterCount(S) + 1> out{};
  size_t pos = 0;
  for (size_t i = 0; pos < kEnd; ++i) {
    out.bytes[i] = static_cast<char>(Cp1251ByteOf(NextCharacter(S.text, kEnd, pos)));
  }
  return out;
}

// One converted array per distinct literal, in static storage.
template <Utf8Literal S>
inline constexpr auto kConverted = Convert<S>();

}  // namespace cp1251_literal_internal

// "..."_cp1251: the literal's cp1251 bytes, terminating zero included.
template <cp1251_literal_internal::Utf8Literal S>
consteval const auto& operator""_cp1251() {
  return cp1251_literal_internal::kConverted<S>.bytes;
}

// u'ё'_cp1251: the character's cp1251 byte.
consteval char operator""_cp1251(char16_t character) {
  int byte = Cp1251ByteOf(character);
  if (byte < 0) cp1251_literal_internal::CharacterThatCp1251CannotHold();
  return static_cast<char>(byte);
}

}  // namespace vesk

#endif  // CORE_FRAME_IO_CP1251_LITERAL_H_
