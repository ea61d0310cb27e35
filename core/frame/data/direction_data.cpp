// The linguistic data of a direction: the files its table lists. Apart
// from linguistic_data.cpp, which the data compiler shares and which knows
// no direction's table.
#include "core/frame/data/linguistic_data.h"
#include "core/frame/plug_ins.h"

namespace vesk {

uint32_t LoadLinguisticData(uint8_t direction) {
  return LoadLinguisticDataFiles(direction, RulesOf(direction).data_files);
}

}  // namespace vesk
