// An in-memory sink for a translation job: collects the fragments written to
// it and signals an event when the job ends. TranslateText collects the
// result of its one text through it.
//
// A COM object with a count of 0 at construction; it deletes itself at its
// last Release. The event belongs to the caller, who keeps it open for the
// sink's life; the sink only signals it. It takes no lock: while a job runs,
// the job's worker is its only caller.
#ifndef SERVER_ENGINE_MEMORY_TRANSLATION_SINK_H_
#define SERVER_ENGINE_MEMORY_TRANSLATION_SINK_H_

#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/bstr.h"
#include "platform/com_object.h"
#include "platform/sync.h"
#include "server/engine/host_interfaces.h"

namespace maravel {

class MemoryTranslationSink : public platform::ComObjectRoot<ITranslationSink> {
 public:
  // `done_event` may be null: Done then answers E_INVALIDARG.
  explicit MemoryTranslationSink(platform::HANDLE done_event) : done_event_(done_event) {}

  // Appends the fragment's characters up to its first zero unit. When that
  // fails, signals the event and answers E_FAIL.
  HRESULT WriteText(BSTR fragment) override;
  // Signals the event (the success flag is not looked at); E_INVALIDARG
  // without an event.
  HRESULT Done(BYTE success) override;

  // *text := a new string holding everything collected, which is emptied.
  // E_FAIL for a null `text` or when the string cannot be made (the text
  // then stays collected).
  virtual HRESULT TakeText(BSTR* text);

  // WriteText for a job of this process that holds the fragment as a string
  // it no longer needs: the fragment is taken over instead of copied. Fails
  // as WriteText does. REQUIRES: the fragment holds no zero unit (an
  // engine's fragment never does: its texts are escaped).
  HRESULT TakeFragment(std::u16string&& fragment);

 protected:
  ~MemoryTranslationSink() override = default;

 private:
  // The fragments collected, each up to its first zero unit; empty ones are
  // not kept.
  std::vector<std::u16string> fragments_;
  platform::HANDLE done_event_;
};

}  // namespace maravel

#endif  // SERVER_ENGINE_MEMORY_TRANSLATION_SINK_H_
