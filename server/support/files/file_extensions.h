// Tests that classify file-name extensions (8-bit texts): word-processor
// documents and images. Case of ASCII letters is ignored.
#ifndef SERVER_SUPPORT_FILES_FILE_EXTENSIONS_H_
#define SERVER_SUPPORT_FILES_FILE_EXTENSIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// "doc", "wpd" or "wps" (without a dot).
bool IsClassicDocumentExtension(std::string_view extension);
// "docx", "dotx", "sxw" or "odt" (without a dot).
bool IsPackagedDocumentExtension(std::string_view extension);
// One of GetImageExtensions(), with or without its leading dot.
bool IsImageExtension(std::string_view extension);
// ".bmp", ".dcx", ".djvu", ".djv", ".gif", ".jb2", ".jfif", ".jpg", ".jpeg",
// ".jp2", ".jpc", ".pcx", ".png", ".tif", ".tiff", in this order.
std::vector<std::string> GetImageExtensions();

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_FILE_EXTENSIONS_H_
