// BSTR: the string type that crosses every COM interface. A BSTR points at
// UTF-16 units preceded by a 32-bit byte count and followed by one zero unit,
// so it carries its own length and may hold embedded zeros. A null BSTR is a
// valid empty string everywhere. BSTRs come only from SysAllocString* and go
// back only through SysFreeString; the layer's allocator is shared by every
// module of the process, so a BSTR made on one side may be freed on the other.
#ifndef PLATFORM_BSTR_H_
#define PLATFORM_BSTR_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A new BSTR holding `text` up to its first zero unit. Returns null when
// `text` is null or memory is short.
BSTR SysAllocString(const OLECHAR* text);

// A new BSTR of `length` units copied from `text` (embedded zeros included),
// or of `length` zero units when `text` is null. Returns null when memory is
// short or the length cannot be represented.
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);

// A new BSTR of `length` units whose bytes, in this machine's order, are
// copied from `bytes` (which need not sit where a unit may be read: a text
// inside a message). Returns null when memory is short or the length cannot
// be represented.
BSTR SysAllocStringFromBytes(const void* bytes, uint32_t length);

// Frees a BSTR; null is accepted and ignored.
void SysFreeString(BSTR text);

// The number of units of the BSTR, embedded zeros counted, without the
// terminating zero; 0 for null.
uint32_t SysStringLen(BSTR text);

// The BSTR's units as a view, embedded zeros included; empty for null.
inline std::u16string_view BstrView(BSTR text) {
  return text == nullptr ? std::u16string_view()
                         : std::u16string_view(text, SysStringLen(text));
}

// Owns one BSTR and frees it when it goes out of scope.
struct BstrDeleter {
  void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<OLECHAR, BstrDeleter>;

// A BSTR made from `text` for one scope, passed where a BSTR is taken.
class ScopedBstr {
 public:
  explicit ScopedBstr(std::u16string_view text)
      : text_(SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))) {}
  ~ScopedBstr() { SysFreeString(text_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

// The text of a BSTR given to the caller, which is freed.
inline std::u16string TakeBstr(BSTR text) {
  std::u16string taken(BstrView(text));
  SysFreeString(text);
  return taken;
}

}  // namespace platform

#endif  // PLATFORM_BSTR_H_
