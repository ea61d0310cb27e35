// Holders of the host's interface pointers that a job calls: the source it
// reads pieces from, the sink it writes fragments to and the browse callback
// it streams dictionary entries to. Each holds one reference, obtained by
// QueryInterface on the dispatch object the host passed, and releases it
// when destroyed. A null argument or a refused query leaves the holder
// empty; using an empty holder throws HResultException(E_NOINTERFACE).
#ifndef SERVER_ENGINE_HOST_INTERFACE_REFS_H_
#define SERVER_ENGINE_HOST_INTERFACE_REFS_H_

#include <string>
#include <string_view>

#include "platform/bstr.h"
#include "platform/dispatch.h"
#include "server/engine/host_interfaces.h"

namespace maravel {

class TranslationSourceRef {
 public:
  explicit TranslationSourceRef(platform::IDispatch* dispatch);
  ~TranslationSourceRef();
  TranslationSourceRef(const TranslationSourceRef&) = delete;
  TranslationSourceRef& operator=(const TranslationSourceRef&) = delete;

  // The pointer with one more reference for the caller to release.
  ITranslationSource* Get() const;

  // The next piece: the text up to its first zero unit (an empty or null
  // string gives an empty text). Any failure on the way (a missing pointer,
  // a failing ReadText) only sets `end`, except a host in another process
  // that did not answer in time or is gone: that throws
  // HResultException(kRpcETimeout or kRpcEDisconnected), so the job fails.
  std::u16string ReadNext(bool& end);
  // As ReadNext, with the piece left in the string the source handed out
  // (null when there is none): its text is
  // TextBeforeZero(platform::BstrView(piece.get())).
  platform::UniqueBstr ReadNextString(bool& end);
  // As ReadNext, the text left where it stands: in `*holder`, or, for a
  // source of this process that holds its pieces in memory, in the source
  // (valid as long as the source hands it out; see
  // MemoryTranslationSource::ReadPiece).
  std::u16string_view ReadNextPiece(bool& end, platform::UniqueBstr* holder);

 private:
  ITranslationSource* source_ = nullptr;
};

class TranslationSinkRef {
 public:
  explicit TranslationSinkRef(platform::IDispatch* dispatch);
  ~TranslationSinkRef();
  TranslationSinkRef(const TranslationSinkRef&) = delete;
  TranslationSinkRef& operator=(const TranslationSinkRef&) = delete;

  ITranslationSink* Get() const;

  // Writes one fragment; throws HResultException with the sink's failure
  // code, or E_OUTOFMEMORY when the string cannot be made.
  void Write(std::u16string_view fragment);
  // Write for a fragment the caller no longer needs: a sink of this
  // process that collects fragments in memory takes it over uncopied.
  void Write(std::u16string&& fragment);

  // Tells the sink the job ended (1 success, 0 failure); its answer is not
  // looked at. Throws only for a missing pointer.
  void Done(bool success);

 private:
  ITranslationSink* sink_ = nullptr;
};

class BrowseCallbackRef {
 public:
  explicit BrowseCallbackRef(platform::IDispatch* dispatch);
  ~BrowseCallbackRef();
  BrowseCallbackRef(const BrowseCallbackRef&) = delete;
  BrowseCallbackRef& operator=(const BrowseCallbackRef&) = delete;

  IDictionaryBrowseCallback* Get() const;

  // As TranslationSinkRef::Done.
  void Done(bool success);

 private:
  IDictionaryBrowseCallback* callback_ = nullptr;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_HOST_INTERFACE_REFS_H_
