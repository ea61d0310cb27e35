/*
 * Checks the host interfaces by both roads a caller can take: directly through the slots after a
 * QueryInterface, and late bound by name and dispatch id. IdOf turns a name into its id, and
 * CallWith sends an id to Invoke with at most one argument. The tests count references by hand,
 * taking one after `new` and giving it back at the end.
 */
#include "server/engine/host_interfaces.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com_object.h"
#include "server/engine/testdata/test_host.h"

namespace maravel {
namespace {

using platform::BstrView;
using platform::ComObjectRoot;
using platform::DISPID;
using platform::DISPPARAMS;
using platform::IDispatch;
using platform::IUnknown;
using platform::OLECHAR;
using platform::UniqueBstr;
using platform::VARIANT;
using test_host::RecordingCallback;
using test_host::RecordingSink;

// A host's source that gives one piece, then the empty piece that ends the
// input. The recording sink and callback come from the test host.
class OnePieceSource : public ComObjectRoot<ITranslationSource> {
 public:
  HRESULT ReadText(BSTR* piece) override {
    // Refused before `read_` changes, so a bad call does not use up the piece.
    if (piece == nullptr) return platform::kEFail;
    *piece = platform::SysAllocString(read_ ? u"" : u"One piece.");
    read_ = true;
    return platform::kSOk;
  }

 private:
  bool read_ = false;
};

DISPID IdOf(IDispatch* object, const char16_t* name) {
  // GetIDsOfNames takes an array of non-const names, hence the cast; this array holds one.
  OLECHAR* names[] = {const_cast<OLECHAR*>(name)};
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(platform::kGuidNull, names, 1, 0, &id),
            platform::kSOk);
  return id;
}

HRESULT CallWith(IDispatch* object, DISPID id, VARIANT* arg,
                 VARIANT* result = nullptr) {
  // Without an argument the count is 0, and a method with an out parameter has to hand its value
  // back through `result`.
  DISPPARAMS params{arg, nullptr, arg == nullptr ? 0u : 1u, 0};
  return object->Invoke(id, platform::kGuidNull, 0, platform::kDispatchMethod,
                        &params, result, nullptr, nullptr);
}

// The texts are spelled out again here, so a change to any kIid fails the test; a host that knows
// the old identifier would refuse the query.
TEST(HostInterfacesTest, IdentifiersAreTheHostsOwn) {
  EXPECT_EQ(platform::GuidToText(ITranslationSource::kIid),
            "{D49B2E07-3F8A-4C61-B2D5-7A1C6E9F4B35}");
  EXPECT_EQ(platform::GuidToText(ITranslationSink::kIid),
            "{1E7C5A38-9D2F-4B84-86A1-3B9D5C7E2F16}");
  EXPECT_EQ(platform::GuidToText(IDictionaryBrowseCallback::kIid),
            "{7A2F9D41-5E6B-4C38-9B17-E4C2A6D8F053}");
}

TEST(HostInterfacesTest, SinkAnswersItsInterfacesOnly) {
  RecordingSink* sink = new RecordingSink;
  sink->AddRef();
  struct Case {
    const char* name;
    platform::IID iid;
    bool answered;
  } const kCases[] = {
      {"ITranslationSink", ITranslationSink::kIid, true},
      {"IDispatch", IDispatch::kIid, true},
      {"IUnknown", IUnknown::kIid, true},
      {"ITranslationSource", ITranslationSource::kIid, false},
      {"IDictionaryBrowseCallback", IDictionaryBrowseCallback::kIid, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    void* object = nullptr;
    EXPECT_EQ(sink->QueryInterface(c.iid, &object),
              c.answered ? platform::kSOk : platform::kENoInterface);
    // Each answered query added a reference. It is released through IUnknown because the interface
    // behind the void pointer differs from row to row.
    if (object != nullptr) platform::AsUnknown(object)->Release();
  }
  sink->Release();
}

TEST(HostInterfacesTest, SinkByDispatch) {
  RecordingSink* sink = new RecordingSink;
  sink->AddRef();
  IDispatch* dispatch = sink;
  // The names are written in another case than in the table, "writetext" for WriteText and "DONE"
  // for Done, so this also checks that the lookup ignores case.
  EXPECT_EQ(IdOf(dispatch, u"writetext"), kDispIdWriteText);
  EXPECT_EQ(IdOf(dispatch, u"DONE"), kDispIdDone);

  UniqueBstr text(platform::SysAllocString(u"<Translation>Привет</Translation>\n"));
  VARIANT arg;
  platform::VariantInit(&arg);
  arg.vt = platform::kVtBstr;
  // The variant only borrows the string that `text` owns. Clearing the variant would free it a
  // second time.
  arg.bstr_value = text.get();
  EXPECT_EQ(CallWith(dispatch, kDispIdWriteText, &arg), platform::kSOk);
  arg.vt = platform::kVtBool;
  // Automation's true is -1, all bits set, yet the sink must record the byte 1 and not 255.
  arg.bool_value = platform::kVariantTrue;
  EXPECT_EQ(CallWith(dispatch, kDispIdDone, &arg), platform::kSOk);

  ASSERT_EQ(sink->fragments.size(), 1u);
  EXPECT_EQ(sink->fragments[0], u"<Translation>Привет</Translation>\n");
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  sink->Release();
}

TEST(HostInterfacesTest, SourceReturnsItsPieceByDispatch) {
  OnePieceSource* source = new OnePieceSource;
  source->AddRef();
  IDispatch* dispatch = source;
  ASSERT_EQ(IdOf(dispatch, u"ReadText"), kDispIdReadText);
  // As a return value...
  VARIANT result;
  platform::VariantInit(&result);
  ASSERT_EQ(CallWith(dispatch, kDispIdReadText, nullptr, &result),
            platform::kSOk);
  EXPECT_EQ(BstrView(result.bstr_value), u"One piece.");
  // The variant owns the returned string, and clearing it frees the string.
  platform::VariantClear(&result);
  // ...and through a by-reference argument.
  BSTR piece = nullptr;
  VARIANT out;
  platform::VariantInit(&out);
  // With the by-reference flag the variant carries the address of `piece`, and the method stores
  // its string there.
  out.vt = platform::kVtBstr | platform::kVtByRef;
  out.bstr_ref = &piece;
  ASSERT_EQ(CallWith(dispatch, kDispIdReadText, &out), platform::kSOk);
  UniqueBstr owned(piece);
  // This is the second read, so the source gives its empty piece. Length 0 alone would also fit a
  // null string.
  EXPECT_EQ(platform::SysStringLen(piece), 0u);
  source->Release();
}

TEST(HostInterfacesTest, BrowseCallbackThroughItsSlots) {
  RecordingCallback* callback = new RecordingCallback;
  callback->AddRef();
  IDictionaryBrowseCallback* host = nullptr;
  // The queried pointer is used from here on, so WriteEntry and Done run through the interface's
  // slots and not through the recording class.
  ASSERT_EQ(callback->QueryInterface(IDictionaryBrowseCallback::kIid,
                                     reinterpret_cast<void**>(&host)),
            platform::kSOk);
  UniqueBstr entry(platform::SysAllocString(u"<F>cat</F>"));
  EXPECT_EQ(host->WriteEntry(entry.get()), platform::kSOk);
  EXPECT_EQ(host->Done(0), platform::kSOk);
  host->Release();
  EXPECT_EQ(callback->entries, std::vector<std::u16string>{u"<F>cat</F>"});
  EXPECT_EQ(callback->done, std::vector<BYTE>{0});
  EXPECT_EQ(IdOf(callback, u"WriteEntry"), kDispIdWriteEntry);
  callback->Release();
}

}  // namespace
}  // namespace maravel
