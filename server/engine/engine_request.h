// The state of the one request that holds the engine lock: a copy of its
// options, whether it asks for word-correspondence data, the user and
// technical dictionaries it selects, its failed-piece count and whether the
// core context it opened is open.
//
// Creating a request opens a core context (English to Russian) with its
// dictionaries; only EngineLock creates and destroys requests, so at most
// one exists at a time. The operations of the request live in the units of
// the jobs they serve (piece_translation.cpp, alternative_words.cpp).
#ifndef SERVER_ENGINE_ENGINE_REQUEST_H_
#define SERVER_ENGINE_ENGINE_REQUEST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/engine/request_options.h"

namespace maravel {

class BrowseCallbackRef;
class DictionaryLock;
class IntermediateTranslationRecord;
struct SpanRecord;

// The folders of the user and technical dictionaries below the data folder.
inline constexpr char kUserDictionaryFolder[] = "\\User Dictionaries\\";
inline constexpr char kTechnicalDictionaryFolder[] = "\\Technical Dictionaries\\";

// The extension of the user dictionaries' dictionary files.
const char* GetDictionaryExtension();

class EngineRequest {
 public:
  // Copies `options`, reads "CorrespondingWord" and the dictionary lists and
  // opens the core context. Throws the "Cannot find needed DLLs"
  // StringException when the core is missing, and HResultException with the
  // core's code when it refuses the context.
  explicit EngineRequest(const RequestOptions& options);
  // Closes the context when still open; failures are dropped (use
  // CloseContext first to see them).
  ~EngineRequest();
  EngineRequest(const EngineRequest&) = delete;
  EngineRequest& operator=(const EngineRequest&) = delete;

  // Fills the dictionary name lists from the "UDs_" and "TDs_" options, in
  // UTF-8 (WideToFileName). A name that IsSafeRelativeName refuses is left
  // out, and an "Invalid dictionary name: " message naming it is kept for
  // the request's Errors (dictionary_errors()).
  void CollectDictionaries();

  // (Re)opens the core context with the request's dictionaries: each user
  // and technical dictionary that can be used, then the general
  // dictionary. A dictionary that is missing, or whose files do not hold
  // together (DictionaryFault) or cannot be read, is left out with a
  // message naming it and the reason (dictionary_errors()). `alternatives`
  // asks for the alternatives marks. On failure the context stays closed
  // and the exception propagates.
  void OpenContext(bool alternatives);

  // Closes the context this request opened, if it is open. Throws the
  // "Cannot find needed DLLs" StringException when the core has no
  // CloseContext (the context counts as closed all the same).
  void CloseContext();

  // Translates one piece of the host's text into its result fragment (see
  // piece_translation.h). `stop` is cleared, and set when the job must not
  // translate another piece.
  std::u16string TranslatePiece(std::u16string_view piece, bool& stop);

  // The "A" elements of the alternatives of one word (alternative_words.h).
  std::u16string AlternateWords(const IntermediateTranslationRecord& record);

  // The Features description for the request's message language and
  // user-dictionary folders (engine_features.h).
  std::u16string BuildFeatures();

  // The dictionary-browsing operations (dictionary_browsing.h), each in the
  // request's message language, over the request's user-dictionary folders
  // and the installed technical dictionaries.
  std::u16string GetDictionaryMetaData();
  std::u16string GetFieldUINames();
  std::u16string GetDictionaryInfo();
  void CreateUserDictionary(const std::u16string& name);
  void DeleteUserDictionary(const std::u16string& name);
  std::u16string ReplaceEntry(const std::u16string& old_entry, const std::u16string& new_entry);
  // Streams every entry found for `search_request` to `callback`.
  void SearchDictionary(const std::u16string& search_request, BrowseCallbackRef& callback);
  // The private commands.
  std::u16string GetInflectionPatterns(const std::u16string& entry);
  std::u16string Inflect(const std::u16string& entry);
  std::u16string GetAlterationPatterns(const std::u16string& entry);
  std::u16string GetPrefixAndSuffixLists(const std::u16string& entry);

  // The "Correspondance" element for the core's span tables; empty when no
  // span carries an id.
  static std::u16string BuildWordCorrespondence(const std::vector<SpanRecord>& source_spans,
                                                const std::vector<SpanRecord>& translation_spans);

  RequestOptions& options() { return options_; }
  bool corresponding_word() const { return corresponding_word_; }
  const std::vector<std::string>& technical_dictionaries() const {
    return technical_dictionaries_;
  }
  const std::vector<std::string>& user_dictionaries() const { return user_dictionaries_; }
  int32_t failure_count() const { return failure_count_; }
  bool context_open() const { return context_open_; }
  // The messages about dictionaries the request names but cannot use, in
  // option order, each once. The first translated piece carries them in its
  // "Errors" (a later piece those found when the context is opened again).
  const std::vector<std::u16string>& dictionary_errors() const { return dictionary_errors_; }

 private:
  // The "Errors" element of a piece: the dictionary errors not told yet,
  // then `failure` when not empty, one message a line; empty when there is
  // nothing to tell.
  std::u16string TakeDictionaryErrors(const std::u16string& failure);

  // The dictionary path prefixes that OpenContext hands to the core, with
  // the reader's locks of their folders in `locks`; a dictionary left out
  // gets its message.
  std::vector<std::string> UsableDictionaryPrefixes(
      std::vector<std::unique_ptr<DictionaryLock>>* locks);
  void AddDictionaryError(std::u16string message);

  // After a piece failed with the program's own exception: a fresh core,
  // and the context opened again on it. When that fails the context stays
  // closed and `stop` is set.
  void RecoverFromPieceFailure(bool& stop);

  RequestOptions options_;
  bool corresponding_word_ = false;
  std::vector<std::string> technical_dictionaries_;
  std::vector<std::string> user_dictionaries_;
  std::vector<std::u16string> dictionary_errors_;
  size_t dictionary_errors_told_ = 0;  // how many the pieces told
  int32_t failure_count_ = 0;
  bool context_open_ = false;
  bool alternatives_ = false;  // the mode of the open context
};

}  // namespace maravel

#endif  // SERVER_ENGINE_ENGINE_REQUEST_H_
