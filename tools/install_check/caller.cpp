// A program of another project that links the installed core: translates
// its argument (English, ASCII) and prints the Russian as UTF-8. Built with
// the pkg-config flags alone and through find_package(vesk).
#include <cstdio>
#include <cstring>
#include <string>

#include <vesk.h>

int main(int argc, char** argv) {
  const std::string program_dir = VESK_PROGRAM_DIR;  // from the installed header
  std::string dictionaries = program_dir + "/DIC/gen_";  // the general dictionary
  dictionaries.append(2, '\0');  // the list ends with an empty name
  if (argc < 2 || InitContext(0, dictionaries.data(), 0, 0, 0, 0, nullptr, 1) != 0) return 1;
  std::u16string text(argv[1], argv[1] + std::strlen(argv[1]));
  platform::HGLOBAL input = platform::GlobalAlloc(platform::kGHnd, 2 * (text.size() + 1));
  std::memcpy(platform::GlobalLock(input), text.c_str(), 2 * (text.size() + 1));
  platform::GlobalUnlock(input);
  platform::HGLOBAL output = nullptr;
  int32_t result = TranslateMem(kVeskFormatUnicodeText, input, &output);
  if (result != 0) return 2;
  for (auto* unit = static_cast<const char16_t*>(platform::GlobalLock(output)); *unit; ++unit) {
    if (*unit < 0x80) std::putchar(*unit);
    else std::printf("%c%c", 0xC0 | (*unit >> 6), 0x80 | (*unit & 0x3F));  // Cyrillic: 2 bytes
  }
  std::putchar('\n');
  platform::GlobalFree(input);
  platform::GlobalFree(output);
  CloseContext();
}
