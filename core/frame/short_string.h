// ShortString<N>: the core's text type for words, codes, marks and names: at
// most N bytes (N <= 255) with a length, as the dictionaries and tables store
// them. Bytes are cp1251 in memory (cp866 where a dictionary file is read)
// and always compared as unsigned values.
//
// Building a ShortString from a longer text keeps its first N bytes; that is
// the designed limit of each field, not an error. Reading or writing a byte
// position outside the current text is a range violation (RunTimeError 201).
#ifndef CORE_FRAME_SHORT_STRING_H_
#define CORE_FRAME_SHORT_STRING_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/frame/run_time_error.h"

namespace vesk {

template <size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds at most 255 bytes");

 public:
  static constexpr size_t kCapacity = N;

  ShortString() = default;
  // Keeps the first N bytes of `text`.
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose
  ShortString(const char* text) : ShortString(std::string_view(text)) {}  // NOLINT
  template <size_t M>
  explicit ShortString(const ShortString<M>& other) { Assign(other.view()); }

  void Assign(std::string_view text) {
    size_ = static_cast<uint8_t>(text.size() < N ? text.size() : N);
    if (size_ > 0) std::memcpy(bytes_, text.data(), size_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }
  const char* data() const { return reinterpret_cast<const char*>(bytes_); }
  std::string_view view() const { return std::string_view(data(), size_); }
  std::string str() const { return std::string(view()); }

  // Byte i (0-based) as an unsigned value.
  uint8_t operator[](size_t i) const {
    CheckRange(i < size_);
    return bytes_[i];
  }
  void Set(size_t i, uint8_t byte) {
    CheckRange(i < size_);
    bytes_[i] = byte;
  }
  // The last byte, or 0 for an empty text.
  uint8_t back() const { return size_ == 0 ? 0 : bytes_[size_ - 1]; }

  // Appends one byte; returns false (and changes nothing) when full.
  bool PushBack(uint8_t byte) {
    if (size_ == N) return false;
    bytes_[size_++] = byte;
    return true;
  }
  // Appends as much of `text` as fits; returns false when something was cut.
  bool Append(std::string_view text) {
    size_t room = N - size_;
    size_t take = text.size() < room ? text.size() : room;
    if (take > 0) std::memcpy(bytes_ + size_, text.data(), take);
    size_ = static_cast<uint8_t>(size_ + take);
    return take == text.size();
  }
  // Shortens the text to `n` bytes (n <= size()).
  void Truncate(size_t n) {
    CheckRange(n <= size_);
    size_ = static_cast<uint8_t>(n);
  }
  void Clear() { size_ = 0; }

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.size_ == b.size_ && SameBytes(a.data(), b.data(), a.size_);
  }
  friend bool operator==(const ShortString& a, std::string_view b) {
    return a.size_ == b.size() && SameBytes(a.data(), b.data(), a.size_);
  }
  // Byte-wise unsigned order; a prefix comes first.
  friend std::strong_ordering operator<=>(const ShortString& a, const ShortString& b) {
    return CompareBytes(a.view(), b.view());
  }

 private:
  // Codes and marks are a few bytes long: compared in place, they need no
  // call of the library.
  static bool SameBytes(const char* a, const char* b, size_t n) {
    if constexpr (N > 8) {
      if (n > 8) return std::memcmp(a, b, n) == 0;
    }
    for (size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  static std::strong_ordering CompareBytes(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    if constexpr (N <= 8) {
      for (size_t i = 0; i < n; ++i) {
        uint8_t x = static_cast<uint8_t>(a[i]);
        uint8_t y = static_cast<uint8_t>(b[i]);
        if (x != y) return x < y ? std::strong_ordering::less : std::strong_ordering::greater;
      }
      return a.size() <=> b.size();
    }
    int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);  // memcmp compares unsigned
    if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.size() <=> b.size();
  }

  uint8_t size_ = 0;
  uint8_t bytes_[N] = {};
};

// The general short string of the core: any text of at most 255 bytes.
using Text255 = ShortString<255>;

}  // namespace vesk

#endif  // CORE_FRAME_SHORT_STRING_H_
