/*
 * Builds the tables through which the host interfaces' methods can be called by name or dispatch
 * id instead of by slot. Each entry ties a method pointer to its name and its id.
 */
#include "server/engine/host_interfaces.h"

namespace platform {

using maravel::IDictionaryBrowseCallback;
using maravel::ITranslationSink;
using maravel::ITranslationSource;

DispatchTable DispatchTraits<ITranslationSource>::Table() {
  // The array is static, so a table that refers to it stays valid after the return.
  static constexpr DispatchEntry kTable[] = {
      DispatchMember<&ITranslationSource::ReadText>(u"ReadText",
                                                    maravel::kDispIdReadText),
  };
  return kTable;
}

DispatchTable DispatchTraits<ITranslationSink>::Table() {
  // WriteText shares id 1 with ReadText and WriteEntry; ids need to differ only within one
  // interface.
  static constexpr DispatchEntry kTable[] = {
      DispatchMember<&ITranslationSink::WriteText>(u"WriteText",
                                                   maravel::kDispIdWriteText),
      DispatchMember<&ITranslationSink::Done>(u"Done", maravel::kDispIdDone),
  };
  return kTable;
}

DispatchTable DispatchTraits<IDictionaryBrowseCallback>::Table() {
  static constexpr DispatchEntry kTable[] = {
      DispatchMember<&IDictionaryBrowseCallback::WriteEntry>(
          u"WriteEntry", maravel::kDispIdWriteEntry),
      DispatchMember<&IDictionaryBrowseCallback::Done>(u"Done",
                                                       maravel::kDispIdDone),
  };
  return kTable;
}

}  // namespace platform
