/*
 * Calls the host's source, sink and browse callback through references taken once at construction,
 * and turns COM results into exceptions or an end flag. Calls through the interfaces take an extra
 * reference from Get, which throws for an empty holder, and Held gives it back on every way out.
 * Reads by view and moved writes go round COM strings when the object is the engine's own memory
 * source or sink.
 */
#include "server/engine/host_interface_refs.h"

#include "platform/bstr.h"
#include "platform/com_remote.h"
#include "server/engine/memory_translation_sink.h"
#include "server/engine/memory_translation_source.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {

namespace {

// The result code is dropped, as a refusal shows in the null left in `found`. On success the
// reference that QueryInterface added passes to the caller.
template <typename Interface>
Interface* QueryHostInterface(platform::IDispatch* dispatch) {
  if (dispatch == nullptr) return nullptr;
  void* found = nullptr;
  dispatch->QueryInterface(Interface::kIid, &found);
  return static_cast<Interface*>(found);
}

template <typename Interface>
Interface* AddRefOrThrow(Interface* pointer) {
  if (pointer == nullptr) ThrowIfFailed(platform::kENoInterface);
  pointer->AddRef();
  return pointer;
}

// Releases one reference when it goes out of scope.
template <typename Interface>
struct Held {
  Interface* pointer;
  ~Held() { pointer->Release(); }
  Interface* operator->() const { return pointer; }
};

}  // namespace

TranslationSourceRef::TranslationSourceRef(platform::IDispatch* dispatch)
    : source_(QueryHostInterface<ITranslationSource>(dispatch)) {}

TranslationSourceRef::~TranslationSourceRef() {
  if (source_ != nullptr) source_->Release();
}

ITranslationSource* TranslationSourceRef::Get() const { return AddRefOrThrow(source_); }

// `hr` lives outside the try so that the code after the catch can tell a lost host from other
// failures. A missing pointer throws in Get while `hr` is still kSOk, so it only sets `end`.
platform::UniqueBstr TranslationSourceRef::ReadNextString(bool& end) {
  platform::HRESULT hr = platform::kSOk;
  try {
    Held<ITranslationSource> source{Get()};
    BSTR raw = nullptr;
    hr = source->ReadText(&raw);
    // Owned before `hr` is checked, so a string stored by a failing call is freed as well.
    platform::UniqueBstr piece(raw);
    ThrowIfFailed(hr);
    return piece;
  } catch (...) {
    end = true;
  }
  // A host that no longer answers has not ended its input: the job fails.
  if (hr == platform::kRpcETimeout || hr == platform::kRpcEDisconnected) {
    throw HResultException(hr);
  }
  return nullptr;
}

// An empty holder also takes the second road, because a dynamic_cast of null gives null;
// ReadNextString then sets `end`. On that road the view points into `*holder`, which must outlive
// it.
std::u16string_view TranslationSourceRef::ReadNextPiece(bool& end,
                                                        platform::UniqueBstr* holder) {
  // A proxy for a source elsewhere is never the memory source itself.
  if (auto* memory = dynamic_cast<MemoryTranslationSource*>(source_)) {
    std::u16string_view piece;
    if (!memory->ReadPiece(&piece)) end = true;
    return piece;
  }
  *holder = ReadNextString(end);
  return TextBeforeZero(platform::BstrView(holder->get()));
}

std::u16string TranslationSourceRef::ReadNext(bool& end) {
  const platform::UniqueBstr piece = ReadNextString(end);
  return std::u16string(TextBeforeZero(platform::BstrView(piece.get())));
}

TranslationSinkRef::TranslationSinkRef(platform::IDispatch* dispatch)
    : sink_(QueryHostInterface<ITranslationSink>(dispatch)) {}

TranslationSinkRef::~TranslationSinkRef() {
  if (sink_ != nullptr) sink_->Release();
}

ITranslationSink* TranslationSinkRef::Get() const { return AddRefOrThrow(sink_); }

void TranslationSinkRef::Write(std::u16string_view fragment) {
  Held<ITranslationSink> sink{Get()};
  // The length is passed along, so zero units inside the fragment are kept, and an empty fragment
  // gives an empty string and not null. Null therefore means that the allocation failed.
  platform::UniqueBstr text(
      platform::SysAllocStringLen(fragment.data(), static_cast<uint32_t>(fragment.size())));
  if (!text) throw HResultException(platform::kEOutOfMemory);
  ThrowIfFailed(sink->WriteText(text.get()));
}

void TranslationSinkRef::Write(std::u16string&& fragment) {
  // A proxy for a sink elsewhere is never the memory sink itself.
  if (auto* memory = dynamic_cast<MemoryTranslationSink*>(sink_)) {
    // No extra reference is taken here; the holder's own keeps the sink alive during the call. An
    // empty holder skips this branch and throws in the other Write.
    ThrowIfFailed(memory->TakeFragment(std::move(fragment)));
    return;
  }
  Write(std::u16string_view(fragment));
}

void TranslationSinkRef::Done(bool success) {
  Held<ITranslationSink> sink{Get()};
  sink->Done(success ? 1 : 0);
}

BrowseCallbackRef::BrowseCallbackRef(platform::IDispatch* dispatch)
    : callback_(QueryHostInterface<IDictionaryBrowseCallback>(dispatch)) {}

BrowseCallbackRef::~BrowseCallbackRef() {
  if (callback_ != nullptr) callback_->Release();
}

IDictionaryBrowseCallback* BrowseCallbackRef::Get() const { return AddRefOrThrow(callback_); }

void BrowseCallbackRef::Done(bool success) {
  Held<IDictionaryBrowseCallback> callback{Get()};
  callback->Done(success ? 1 : 0);
}

}  // namespace maravel
