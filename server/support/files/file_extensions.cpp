/*
 * Classifies extensions by lowering a copy of the text and comparing it with fixed lower-case
 * names. The two document tests compare the text as given, while the image test first adds a
 * missing dot and then searches a shared list.
 */
#include "server/support/files/file_extensions.h"

#include "server/support/text/ascii_case.h"

namespace maravel {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  LowerCaseNarrowInPlace(lowered);
  return lowered;
}

const std::vector<std::string>& ImageExtensions() {
  // Built on the first call and kept; its order is the one callers of GetImageExtensions receive.
  static const std::vector<std::string> extensions = {
      ".bmp", ".dcx", ".djvu", ".djv", ".gif", ".jb2", ".jfif", ".jpg",
      ".jpeg", ".jp2", ".jpc", ".pcx", ".png", ".tif", ".tiff",
  };
  return extensions;
}

}  // namespace

bool IsClassicDocumentExtension(std::string_view extension) {
  const std::string lowered = Lowered(extension);
  return lowered == "doc" || lowered == "wpd" || lowered == "wps";
}

bool IsPackagedDocumentExtension(std::string_view extension) {
  const std::string lowered = Lowered(extension);
  return lowered == "docx" || lowered == "dotx" || lowered == "sxw" || lowered == "odt";
}

bool IsImageExtension(std::string_view extension) {
  std::string lowered = Lowered(extension);
  // "JPG" becomes ".jpg". Empty text stays empty and matches nothing, and "..jpg" is left alone
  // and fails.
  if (!lowered.empty() && lowered[0] != '.') lowered.insert(0, 1, '.');
  for (const std::string& image : ImageExtensions()) {
    if (image == lowered) return true;
  }
  return false;
}

std::vector<std::string> GetImageExtensions() { return ImageExtensions(); }

}  // namespace maravel
