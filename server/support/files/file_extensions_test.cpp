/*
 * Runs one table of extensions through all three classifiers, so each row also shows which groups
 * must refuse it, then checks the size and order of the image list.
 */
#include "server/support/files/file_extensions.h"

#include <string>

#include <gtest/gtest.h>

namespace maravel {
namespace {

TEST(FileExtensionsTest, Classification) {
  const struct {
    // A leading dot counts only for images: ".doc" is refused, ".Jpg" accepted. "jpe" shows that
    // the beginning of a listed extension is not enough.
    const char* extension;
    bool classic, packaged, image;
  } cases[] = {
      {"doc", true, false, false},   {"DOC", true, false, false},  {".doc", false, false, false},
      {"wpd", true, false, false},   {"Wps", true, false, false},  {"docx", false, true, false},
      {"DOTX", false, true, false},  {"sxw", false, true, false},  {"odt", false, true, false},
      {"JPG", false, false, true},   {"jpg", false, false, true},  {".Jpg", false, false, true},
      {".tiff", false, false, true}, {"djvu", false, false, true}, {"jpe", false, false, false},
      {"", false, false, false},     {".", false, false, false},   {"..jpg", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(IsClassicDocumentExtension(c.extension), c.classic);
    EXPECT_EQ(IsPackagedDocumentExtension(c.extension), c.packaged);
    EXPECT_EQ(IsImageExtension(c.extension), c.image);
  }
  const std::vector<std::string> images = GetImageExtensions();
  // Fatal on a mismatch, so the indexing below cannot run past a shorter list.
  ASSERT_EQ(images.size(), 15u);
  EXPECT_EQ(images.front(), ".bmp");
  EXPECT_EQ(images[2], ".djvu");
  EXPECT_EQ(images.back(), ".tiff");
}

}  // namespace
}  // namespace maravel
