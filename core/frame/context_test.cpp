#include "core/frame/context.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "core/frame/io/format_hooks.h"
#include "platform/clipboard.h"

namespace vesk {
namespace {

TEST(ContextTest, ClipboardFormatsMapToTheirDocumentTypes) {
  // The library load registered the two document formats.
  const uint32_t rtf = platform::RegisterClipboardFormat("Rich Text Format");
  const uint32_t html = platform::RegisterClipboardFormat("HTML Format");
  EXPECT_EQ(g_context.document_clipboard_formats[kDocumentRtf], rtf);
  EXPECT_EQ(g_context.document_clipboard_formats[kDocumentHtml], html);
  struct Case {
    uint32_t format;
    int type;
  };
  const Case cases[] = {
      {1, kDocumentPlainText},
      {13, kDocumentUnicodeText},
      {rtf, kDocumentRtf},
      {html, kDocumentHtml},
      // CF_OEMTEXT is the format of type 0 inside the core, yet no export
      // reads it.
      {7, kUnknownDocumentType},
      {0, kUnknownDocumentType},
      {2, kUnknownDocumentType},
      {0xFFFF, kUnknownDocumentType},
      {platform::RegisterClipboardFormat("Some Other Format"), kUnknownDocumentType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(MapClipboardFormat(c.format), c.type);
  }
}

int64_t consumed = 0;
int64_t InputConsumed() { return consumed; }

int32_t seen_percent = -1;
int32_t answer = 0;
int32_t RecordPercent(int32_t percent) {
  seen_percent = percent;
  return answer;
}

TEST(ContextTest, ProgressThunkPassesThePercentageOfTheInputConsumed) {
  FormatHooks saved_hooks = g_format_hooks;
  VeskProgressCallback saved_callback = g_context.job_context.progress_callback;
  g_format_hooks.input_pos_hook = InputConsumed;
  g_context.job_context.progress_callback = RecordPercent;
  struct Case {
    int64_t consumed;
    int64_t size;
    int32_t percent;
  };
  const Case cases[] = {
      {0, 200, 0},
      {50, 200, 25},
      {199, 200, 99},  // truncated, not rounded
      {200, 200, 100},
      {0, 1, 0},       // an empty input counts as one byte
      {30000000, 30000000, 100},  // no overflow on large inputs
      {15000000, 30000000, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.consumed);
    consumed = c.consumed;
    g_format_hooks.input_size = c.size;
    for (int32_t stop : {0, 1, -1}) {
      answer = stop;
      seen_percent = -1;
      EXPECT_EQ(ProgressThunk(), stop != 0);
      EXPECT_EQ(seen_percent, c.percent);
    }
  }
  EXPECT_FALSE(NoProgress());
  g_context.job_context.progress_callback = saved_callback;
  g_format_hooks = saved_hooks;
}

}  // namespace
}  // namespace vesk
