/*
 * Both directions end in one pair of functions, WideToNarrow and NarrowToWide, which hand the text
 * to the platform's converters; the ANSI and file-name variants differ mainly in the code page
 * they pass. Only WideToFileName changes the text first. WideToInt stands apart and parses without
 * any conversion.
 */
#include "server/support/codepages/text_conversion.h"

#include <climits>

#include "platform/code_page.h"
#include "server/support/codepages/code_page_converter.h"
#include "server/support/text/unit_scan.h"

namespace maravel {

std::u16string_view TextBeforeZero(std::u16string_view text) {
  // Eight units at a time: a piece runs to tens of thousands of them.
  return text.substr(0, SkipPlainUnits(
                            text, 0, [](UnitVector units) { return units != SplatUnit(0); },
                            [](char16_t unit) { return unit != 0; }));
}

std::string WideToNarrow(std::u16string_view text, int32_t code_page) {
  if (text.empty()) return std::string();
  return Utf16ToMultiByte(text.data(), text.size(), code_page, false);
}

std::u16string NarrowToWide(std::string_view text, int32_t code_page) {
  if (text.empty()) return std::u16string();
  // The terminating zero byte goes along, as a zero-terminated text would.
  std::string terminated(text);
  terminated.push_back('\0');
  return MultiByteToUtf16(terminated.data(), terminated.size(), code_page, false);
}

std::u16string AnsiToWide(std::string_view text) {
  return NarrowToWide(text, static_cast<int32_t>(platform::GetACP()));
}

std::string WideToAnsi(std::u16string_view text) {
  return WideToNarrow(text, static_cast<int32_t>(platform::GetACP()));
}

std::string WideToFileName(std::u16string_view text) {
  constexpr int32_t kUtf8 = 65001;
  std::u16string units(text);
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high unit counts as paired only with a low unit right after it. Stepping over that low
    // unit keeps the next round from taking it for a lone one; D83D followed by A becomes "?A".
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;  // a pair: one character
    } else if (high || low) {
      units[i] = u'?';
    }
  }
  return WideToNarrow(units, kUtf8);
}

std::u16string FileNameToWide(std::string_view text) { return NarrowToWide(text, 65001); }

bool IsUtf16CodePage(int32_t code_page) { return code_page == 1200 || code_page == 1201; }

int32_t WideToInt(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // The loop lets 2147483648 through because it is valid after a minus sign. One more digit gives
  // at most 21474836489, which 64 bits hold easily, and the limits are applied once the sign is
  // known.
  int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Past the range the answer is the limit; stop before the sum grows.
    if (value > static_cast<int64_t>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

int32_t NoOperation() { return 0; }

}  // namespace maravel
