#include "tools/translate/file_jobs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/output_text.h"
#include "tools/translate/text_translation.h"
#include "tools/translate/utf16_pages.h"
#include "tools/translate/whole_documents.h"

namespace translate_tool {
namespace {

using FilePointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The translation a file job writes, copied to the output as the core
// writes it. The core's writers only ever add to the file (an HTML page's
// output waits in the core until the page is judged), so whatever the file
// holds is final.
class GrowingFileCopy {
 public:
  GrowingFileCopy(std::string path, bool readable_marks, OutputSink& out)
      : path_(std::move(path)), readable_(readable_marks), out_(out), block_(new char[kInputBlockBytes]) {}
  GrowingFileCopy(const GrowingFileCopy&) = delete;
  GrowingFileCopy& operator=(const GrowingFileCopy&) = delete;
  ~GrowingFileCopy() {
    if (file_ != nullptr) std::fclose(file_);
  }

  // Copies what the file holds beyond what was copied; false when it
  // cannot be read.
  bool CopyNew() {
    if (file_ == nullptr) {
      file_ = std::fopen(path_.c_str(), "rb");
      if (file_ == nullptr) return false;
    }
    std::clearerr(file_);  // the file may have grown since its end was read
    for (;;) {
      size_t n = std::fread(block_.get(), 1, kInputBlockBytes, file_);
      if (n == 0) return !std::ferror(file_);
      std::string_view bytes(block_.get(), n);
      if (readable_) {
        marks_.Convert(bytes, &converted_);
        bytes = converted_;
      }
      out_.Write(bytes);
    }
  }

  // After each of the core's sentences: now and then, what is new.
  void Poll() {
    if (++calls_ % kSentencesBetweenCopies == 0) CopyNew();
  }

 private:
  static constexpr uint32_t kSentencesBetweenCopies = 16;
  std::string path_;
  bool readable_;
  OutputSink& out_;
  std::unique_ptr<char[]> block_;
  std::FILE* file_ = nullptr;
  ReadableAnsiMarks marks_;
  std::string converted_;
  uint32_t calls_ = 0;
};

// The copy of the file job that runs, for the core's progress calls.
GrowingFileCopy* g_running_copy = nullptr;

// The input's copy in a file of this run's own; every failure is
// reported, naming the file.
class InputCopy {
 public:
  explicit InputCopy(std::string path)
      : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wb"), std::fclose) {}

  // False after a message when the file could not be made.
  bool Opened() const { return file_ != nullptr || Failed(); }
  bool Write(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size() || Failed();
  }
  bool Flush() { return std::fflush(file_.get()) == 0 || Failed(); }

 private:
  bool Failed() const {
    std::cerr << "translate: cannot write \"" << path_ << "\": " << std::strerror(errno) << "\n";
    return false;
  }

  std::string path_;
  FilePointer file_;
};

// Whether two files hold the same bytes; false when either cannot be read.
bool SameFileContents(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error) {
    return false;
  }
  FilePointer fa(std::fopen(a.c_str(), "rb"), std::fclose);
  FilePointer fb(std::fopen(b.c_str(), "rb"), std::fclose);
  if (fa == nullptr || fb == nullptr) return false;
  std::unique_ptr<char[]> block_a(new char[kInputBlockBytes]);
  std::unique_ptr<char[]> block_b(new char[kInputBlockBytes]);
  for (;;) {
    size_t na = std::fread(block_a.get(), 1, kInputBlockBytes, fa.get());
    size_t nb = std::fread(block_b.get(), 1, kInputBlockBytes, fb.get());
    if (na != nb || std::memcmp(block_a.get(), block_b.get(), na) != 0) return false;
    if (na == 0) return !std::ferror(fa.get()) && !std::ferror(fb.get());
  }
}

}  // namespace

int32_t CopyTranslationSoFar(int32_t /*percent*/) {
  if (g_running_copy != nullptr) g_running_copy->Poll();
  return 0;
}

int TranslateDocumentFile(const Options& options, InputFile& in, CoreLibrary& core,
                          OutputSink& out, const TemporaryFolder& folder) {
  DocumentCheck::Kind kind = options.format == Format::kAnsi  ? DocumentCheck::Kind::kAnsi
                             : options.format == Format::kRtf ? DocumentCheck::Kind::kRtf
                                                              : DocumentCheck::Kind::kHtml;
  DocumentCheck check(kind);
  std::string source = folder.File("document");
  std::string target = folder.File("translation");
  {
    InputCopy copy(source);
    if (!copy.Opened()) return kFailure;
    std::unique_ptr<Utf16PageDecoder> utf16;
    if (kind == DocumentCheck::Kind::kHtml && IsUtf16Mark(in.Head(2))) {
      utf16 = std::make_unique<Utf16PageDecoder>();
    }
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    std::string decoded;
    for (bool last = false; !last;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      last = n == 0;
      std::string_view bytes(block.get(), n);
      if (utf16 != nullptr) {
        std::string error;
        if (!utf16->Decode(bytes, last, &decoded, &error)) {
          std::cerr << "translate: " << error << "\n";
          return kFailure;
        }
        bytes = decoded;
      }
      if (bytes.empty()) continue;
      check.Add(bytes);
      if (!copy.Write(bytes)) return kFailure;
    }
    if (!copy.Flush()) return kFailure;
  }
  std::string error;
  if (!check.Finish(&error)) {
    std::cerr << "translate: " << error << "\n";
    return kFailure;
  }
  int32_t format = kVeskFormatText;
  if (kind != DocumentCheck::Kind::kAnsi) {
    format = static_cast<int32_t>(platform::RegisterClipboardFormat(
        kind == DocumentCheck::Kind::kRtf ? "Rich Text Format" : "HTML Format"));
  }
  bool readable = kind == DocumentCheck::Kind::kAnsi && options.alternatives && !options.raw_marks;
  GrowingFileCopy copy(target, readable, out);
  g_running_copy = &copy;
  int status = core.TranslateFile(format, source, target);
  g_running_copy = nullptr;
  // What the core wrote before a failure stays written, as a text's pieces
  // do.
  if (!copy.CopyNew()) {
    if (status != 0) return status;
    std::cerr << "translate: the translation cannot be read\n";
    return kFailure;
  }
  if (status != 0) return status;
  // A page the core could not read, or one too little of which is in the
  // source language, comes back as it was: the user is told.
  if (kind == DocumentCheck::Kind::kHtml && check.has_page_text() &&
      SameFileContents(source, target)) {
    ReportPageLeftAsItWas();
  }
  return 0;
}

int TranslateEightBitText(const Options& options, InputFile& in, CoreLibrary& core,
                          OutputSink& out, const TemporaryFolder& folder) {
  DocumentCheck check(DocumentCheck::Kind::kAnsi);
  const std::string copy_name = folder.File("text");
  {
    InputCopy copy(copy_name);
    if (!copy.Opened()) return kFailure;
    std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
    for (;;) {
      size_t n = in.Read(block.get(), kInputBlockBytes);
      if (in.failed()) return kFailure;
      if (n == 0) break;
      check.Add(std::string_view(block.get(), n));
      if (!copy.Write(std::string_view(block.get(), n))) return kFailure;
    }
    if (!copy.Flush()) return kFailure;
  }
  std::string error;
  if (!check.FinishEightBit(&error) || !check.Finish(&error)) {
    std::cerr << "translate: " << error << "\n";
    return kFailure;
  }
  InputFile text;
  if (!text.Open(copy_name)) return kFailure;
  if (check.has_marker()) {
    if (folder.File("translation").size() > kLongestCoreFileName) {
      return TranslateWholeDocument(options, text, core, out);
    }
    return TranslateDocumentFile(options, text, core, out, folder);
  }
  TextTranslation translation(options, &core, nullptr, out);
  return translation.Run(text);
}

}  // namespace translate_tool
