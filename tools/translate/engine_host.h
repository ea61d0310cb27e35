// translate --server: the document goes through the engine server's
// TranslationEngine, in a `maravel` process or in this one, exactly as a
// host would send it:
// TranslateText with the request options, one text, English to Russian. The
// program prints the text of each "Translation" element of the answer and
// the message of each "Errors" element on standard error.
#ifndef TOOLS_TRANSLATE_ENGINE_HOST_H_
#define TOOLS_TRANSLATE_ENGINE_HOST_H_

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base.h"

namespace maravel {
class IKBSTranslationEngine;
}

namespace translate_tool {

// One request option, NAME=VALUE on the command line.
using EngineOption = std::pair<std::string, std::string>;

// Splits "NAME=VALUE" at its first "="; false when there is none or the
// name is empty.
bool ParseEngineOption(const std::string& text, EngineOption* option);

// Empty when the engine knows the request option `name`; otherwise the
// message for `program` that refuses it and lists the names the engine
// knows. The engine passes over a name it does not know, so a misspelt
// option would change nothing, unseen.
std::string UnknownEngineOptionMessage(const std::string& program, const std::string& name);

// The request options text for `options`, in the order given.
std::u16string EngineOptionsText(const std::vector<EngineOption>& options);

// The contents of every element `tag` of the engine's answer `document`,
// empty ones included, in document order, as maravel::FindXmlElement finds
// them one after another: a start tag is looked for before the first zero
// unit, its end tag anywhere after it, the next start tag from the end of
// the previous start tag; an element without an end tag has empty contents.
std::vector<std::u16string> ElementsOf(std::u16string_view document, std::u16string_view tag);

// Where the engine object lives: in this process (the core and the data are
// found in the program's own folder), or in a `maravel` process that COM
// starts from the registry store, registering the `maravel` beside this
// program first when the store names no other program for the class.
enum class EngineRoad { kInProcess, kLocalServer };

// Makes the engine object on `road` in *engine (released by the caller),
// as a host would: the host's entry in the registry store is marked as
// offering user dictionaries when it says nothing of them. With the
// COM initialised on the calling thread. Returns the creation's HRESULT.
platform::HRESULT CreateEngine(EngineRoad road, maravel::IKBSTranslationEngine** engine,
                               std::ostream& err);

// One engine object for a run of texts, released with the session.
class EngineSession {
 public:
  EngineSession() = default;
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;
  ~EngineSession();

  // Reaches the engine. Returns 0, or 1 after a message on `err`.
  int Open(EngineRoad road, std::ostream& err);

  // Translates `text` with the request options `options`; the translation
  // replaces *translation, the engine's messages go to `err` (a message
  // the previous text gave too is not written again). Returns 0, or 1 when
  // the engine failed, reported an error or gave nothing for a non-empty
  // text. REQUIRES: Open returned 0.
  int Translate(std::u16string_view text, const std::vector<EngineOption>& options,
                std::u16string* translation, std::ostream& err);

 private:
  struct Engine;
  Engine* engine_ = nullptr;
  bool initialized_ = false;
  std::vector<std::u16string> last_messages_;
};

// Translates `text` through the engine in one session and writes the
// translation to `translation`, messages to `err`. Returns 0, or 1 when
// the engine could not be reached, reported an error or gave nothing for a
// non-empty text.
int TranslateThroughEngine(const std::u16string& text, const std::vector<EngineOption>& options,
                           std::u16string* translation, std::ostream& err,
                           EngineRoad road = EngineRoad::kInProcess);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_ENGINE_HOST_H_
