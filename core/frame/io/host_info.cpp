/*
 * Reads the platform id from the system's version record, and derives the core's folder by cutting
 * its module's file name after the last backslash.
 */
#include "core/frame/io/host_info.h"

#include <string>

#include "platform/module.h"
#include "platform/system_info.h"

namespace vesk {

namespace {
constexpr size_t kMaxModuleFileName = 260;
}  // namespace

bool IsWindowsNT() {
  platform::OsVersionInfoA info{};
  info.size = sizeof info;
  return platform::GetVersionExA(&info) && info.platform_id == platform::kPlatformNt;
}

Text255 DirectoryOfModuleFile(std::string_view file_name) {
  file_name = file_name.substr(0, kMaxModuleFileName);
  size_t cut = file_name.rfind('\\');
  std::string_view folder =
      cut == std::string_view::npos ? std::string_view() : file_name.substr(0, cut + 1);
  Text255 out(folder);  // keeps at most 255 characters
  // A name without a backslash leaves the text empty here, so "vesk.dll" comes out as a lone
  // backslash.
  if (out.back() != '\\') out.PushBack('\\');
  return out;
}

Text255 ModuleDirectory() {
  // Any address inside the core names the core's module.
  static const char kInsideCore = 0;
  return DirectoryOfModuleFile(platform::ModuleFileNameOf(&kInsideCore));
}

}  // namespace vesk
