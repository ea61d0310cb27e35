/*
 * Looks up directions by index and formats by linear search in the context's plug-in lists, and
 * passes a forget request on to each direction that takes one.
 */
#include "core/frame/plug_ins.h"

namespace vesk {

const DirectionRules* FindDirection(uint8_t direction) {
  const auto& directions = g_context.plug_ins->directions;
  // An index past the list gives null, as an empty entry does.
  return direction < directions.size() ? directions[direction] : nullptr;
}

const DocumentFormat* FindDocumentFormat(int type) {
  for (const DocumentFormat* format : g_context.plug_ins->formats) {
    if (format != nullptr && format->document_type == type) return format;
  }
  return nullptr;
}

void ForgetPendingWordForms(int position) {
  for (const DirectionRules* rules : g_context.plug_ins->directions) {
    if (rules != nullptr && rules->forget_pending_word != nullptr) rules->forget_pending_word(position);
  }
}

}  // namespace vesk
