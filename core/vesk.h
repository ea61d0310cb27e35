// The public header of the translation core: what a program that links the
// vesk library includes. It declares the five exports and their result codes
// (core/frame/vesk_api.h) and the global memory blocks documents travel in
// (platform/global_memory.h).
#ifndef CORE_VESK_H_
#define CORE_VESK_H_

#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"

#endif  // CORE_VESK_H_
