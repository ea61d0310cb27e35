// translate: translates a document with the core library, as any caller of
// its exports does, or with --server through the engine server's
// TranslationEngine, piece by piece as a host would send it (the engine's
// error messages go to standard error). "translate --help" describes the
// command line (translate_options.cpp); the input is decoded and checked in
// input_decoding.cpp. Each kind of document takes its own road:
//
// - UTF-8 and UTF-16 text (and 8-bit text without --spans, through a copy
//   of its own, file_jobs.h) is translated in pieces as it is read
//   (text_translation.h), each piece's translation written as it comes in
//   the input's own shape;
// - 8-bit text with --spans, which the core records for documents in
//   memory, in pieces of its bytes (ansi_text_pieces.h);
// - RTF and HTML documents (and 8-bit text with its format's markers) are
//   copied in blocks to a file of their own and translated by the core as
//   a file (file_jobs.h), or, when no file of theirs can be made, whole in
//   memory (whole_documents.h).
//
// Memory stays bounded whatever the document's size, and the output is
// byte for byte that of the whole document at once.
#include <exception>
#include <iostream>
#include <string>

#include "platform/heap.h"
#include "tools/translate/ansi_text_pieces.h"
#include "tools/translate/core_library.h"
#include "tools/translate/engine_host.h"
#include "tools/translate/file_jobs.h"
#include "tools/translate/input_decoding.h"
#include "tools/translate/input_file.h"
#include "tools/translate/leftover_files.h"
#include "tools/translate/output_file.h"
#include "tools/translate/technical_dictionaries.h"
#include "tools/translate/text_translation.h"
#include "tools/translate/translate_options.h"
#include "tools/translate/whole_documents.h"

namespace {

using translate_tool::AnsiTextPieces;
using translate_tool::CoreLibrary;
using translate_tool::DocumentKind;
using translate_tool::EngineRoad;
using translate_tool::EngineSession;
using translate_tool::Format;
using translate_tool::InputFile;
using translate_tool::kFailure;
using translate_tool::kUsageError;
using translate_tool::Options;
using translate_tool::OutputSink;
using translate_tool::TemporaryFolder;
using translate_tool::TextTranslation;

// What the heap keeps of the memory freed between pieces: several times
// the blocks a piece takes.
constexpr size_t kKeptHeapBytes = 4u << 20;

// How much of the input's start is looked at to tell an RTF document or an
// HTML page from text.
constexpr size_t kRecognizedBytes = 4096;

// Translates `in` into `out` (opened here) through the engine server;
// 0, or a status after a message.
int TranslateWithEngine(const Options& options, InputFile& in, OutputSink& out) {
  // The pieces and their answers pass through buffers of a few hundred
  // kilobytes each, one after another, and the engine may run in this
  // process on threads of its own: one heap that stays grown serves them
  // all without mapping and faulting in fresh pages for each.
  platform::ShareOneHeapAcrossThreads();
  EngineSession engine;
  if (engine.Open(options.in_process ? EngineRoad::kInProcess : EngineRoad::kLocalServer,
                  std::cerr) != 0) {
    return kFailure;
  }
  if (!out.Open(options.output)) return kFailure;
  TextTranslation translation(options, nullptr, &engine, out);
  return translation.Run(in);
}

// Translates `in` into `out` (opened here) with the core library, on the
// road its format takes; 0, or a status after a message.
int TranslateWithCore(const Options& options, InputFile& in, OutputSink& out) {
  CoreLibrary core;
  if (!core.Open(options, translate_tool::CopyTranslationSoFar)) return kFailure;
  if (!out.Open(options.output)) return kFailure;
  TemporaryFolder folder;
  if (options.format == Format::kText || options.format == Format::kUtf16) {
    TextTranslation translation(options, &core, nullptr, out);
    return translation.Run(in);
  }
  if (options.spans && options.format == Format::kAnsi) {
    AnsiTextPieces translation(options, core, out);
    return translation.Run(in);
  }
  if (options.format == Format::kAnsi && folder.Create()) {
    return translate_tool::TranslateEightBitText(options, in, core, out, folder);
  }
  if (folder.Create() && folder.File("translation").size() <= translate_tool::kLongestCoreFileName) {
    return translate_tool::TranslateDocumentFile(options, in, core, out, folder);
  }
  return translate_tool::TranslateWholeDocument(options, in, core, out);
}

int Run(int argc, char** argv) {
  Options options;
  if (!translate_tool::ParseOptions(argc, argv, options, std::cerr)) {
    translate_tool::PrintUsage(std::cerr);
    return kUsageError;
  }
  if (options.list || !options.technical.empty()) {
    if (!translate_tool::ChooseTechnicalDictionaries(options)) return kUsageError;
  }
  if (options.help || options.version || options.list) {
    if (options.help) translate_tool::PrintHelp(std::cout);
    if (options.version) translate_tool::PrintVersion(std::cout);
    if (options.list) translate_tool::PrintList(std::cout, translate_tool::InstalledTechnicalDictionaries());
    std::cout.flush();
    return std::cout ? 0 : kFailure;
  }
  InputFile in;
  if (!in.Open(options.file)) return kFailure;
  if (!options.format_given) {
    // An RTF document or an HTML page is translated as one without
    // --format, not as text made of its code.
    DocumentKind kind = translate_tool::RecognizeDocument(in.Head(kRecognizedBytes));
    if (kind == DocumentKind::kUtf16Text) {
      // UTF-16 text, known by its byte-order mark.
      options.format = Format::kUtf16;
    } else if (kind != DocumentKind::kText) {
      if (options.server) {
        std::cerr << "translate: the input is " << (kind == DocumentKind::kRtf ? "an RTF document" : "an HTML page")
                  << "; --server translates text only\n";
        return kFailure;
      }
      options.format = kind == DocumentKind::kRtf ? Format::kRtf : Format::kHtml;
    }
  }
  OutputSink out;
  int status = options.server ? TranslateWithEngine(options, in, out)
                              : TranslateWithCore(options, in, out);
  // A failed translation leaves a named output file as it was, on every
  // road; on standard output what was translated before the failure
  // stands.
  bool keep = status == 0 || options.output.empty() || options.output == "-";
  if (!keep) {
    out.Abandon();
    return status;
  }
  if (!out.Commit()) return kFailure;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A document's pieces take and free blocks of the same sizes one after
  // the other: the heap keeps them rather than have their pages faulted in
  // again for each piece.
  platform::KeepFreedMemory(kKeptHeapBytes);
  // An interrupted run leaves no temporary file behind.
  translate_tool::RemoveLeftoversOnSignals();
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "translate: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "translate: unexpected failure\n";
  }
  return kFailure;
}
