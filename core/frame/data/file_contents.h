// The bytes of a file read into memory whole. Their store is not zeroed
// when it is taken: the read that follows writes every byte, and zeroing
// first would touch each fresh page from the program (a page fault each)
// before the system fills it far more cheaply. Anything that grows the
// store must write what it adds before reading it.
#ifndef CORE_FRAME_DATA_FILE_CONTENTS_H_
#define CORE_FRAME_DATA_FILE_CONTENTS_H_

#include <cstdint>
#include <vector>

#include "platform/heap.h"

namespace vesk {

using FileContents = std::vector<uint8_t, platform::UninitializedAllocator<uint8_t>>;

}  // namespace vesk

#endif  // CORE_FRAME_DATA_FILE_CONTENTS_H_
