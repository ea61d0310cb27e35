// The program's heap: how much of what it frees it keeps for reuse.
//
// Every page the system hands the program afresh is faulted in on its first
// touch, and on a virtual machine a fault costs far more than the work done
// on the page. By default the heap gives large blocks back to the system as
// soon as they are freed, so a program that takes and frees large blocks
// over and over (a document translated piece by piece, an output block for
// each call) pays for all their pages again every time. Such a program asks
// once, at its start, that the heap keep what it frees.
#ifndef PLATFORM_HEAP_H_
#define PLATFORM_HEAP_H_

#include <cstddef>

namespace platform {

// Blocks smaller than `bytes` come from the program's heap and go back to
// it when freed, and up to `bytes` of free memory at the heap's end stay
// with the program instead of going back to the system: the program holds
// at most what it has in use plus about `bytes`. Returns false when the
// heap does not take the setting (the program runs on as before). A program
// calls it once, before it takes its large blocks and before it starts
// threads.
bool KeepFreedMemory(size_t bytes);

}  // namespace platform

#endif  // PLATFORM_HEAP_H_
