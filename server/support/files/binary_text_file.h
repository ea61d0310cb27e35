// Files as text of numbers: each byte is written as its value taken as a
// signed 8-bit number in decimal, followed by 'X', with no separator, so the
// bytes 41 FF 00 read "65X-1X0X".
#ifndef SERVER_SUPPORT_FILES_BINARY_TEXT_FILE_H_
#define SERVER_SUPPORT_FILES_BINARY_TEXT_FILE_H_

#include <string>

namespace maravel {

// The whole file at `path` as text. Throws SystemErrorException
// ("CFile::Open", error) when the file does not open and FileException when
// it cannot be read (or is larger than kMaxTextFileSize).
std::u16string ConvertBinaryFileToText(const std::string& path);

// Creates or empties the file at `path` and writes one byte per item of
// `text`: the characters before each 'X', read as a decimal number, give the
// byte's low 8 bits. Items of 10 characters or more and text after the last
// 'X' are dropped; a text without items leaves an empty file. Throws as
// ConvertBinaryFileToText (FileException when the write fails).
void WriteBinaryTextToFile(const std::string& path, const std::u16string& text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_BINARY_TEXT_FILE_H_
