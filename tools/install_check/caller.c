/* The same caller written in C: the public header and the platform
 * library's block functions serve a C program too. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vesk.h>

int main(int argc, char** argv) {
  static const char kGeneral[] = "/DIC/gen_";
  char dictionaries[4096];
  size_t n;
  size_t length;
  uint16_t* units;
  const uint16_t* unit;
  HGLOBAL input;
  HGLOBAL output = NULL;
  if (argc < 2 || strlen(VESK_PROGRAM_DIR) + sizeof kGeneral + 1 > sizeof dictionaries) return 1;
  /* The prefix, its NUL, and the empty name that ends the list. */
  n = (size_t)sprintf(dictionaries, "%s%s", VESK_PROGRAM_DIR, kGeneral);
  dictionaries[n + 1] = '\0';
  if (InitContext(0, dictionaries, 0, 0, 0, 0, NULL, 1) != 0) return 1;
  length = strlen(argv[1]);
  input = GlobalAlloc(VESK_GHND, 2 * (length + 1));
  units = (uint16_t*)GlobalLock(input);
  for (n = 0; n < length; ++n) units[n] = (unsigned char)argv[1][n];
  units[length] = 0;
  GlobalUnlock(input);
  if (TranslateMem(kVeskFormatUnicodeText, input, &output) != 0) return 2;
  for (unit = (const uint16_t*)GlobalLock(output); *unit; ++unit) {
    if (*unit < 0x80) putchar(*unit);
    else printf("%c%c", 0xC0 | (*unit >> 6), 0x80 | (*unit & 0x3F));
  }
  putchar('\n');
  GlobalFree(input);
  GlobalFree(output);
  CloseContext();
  return 0;
}
