// The pass-through driver: reads the job's input through the format hooks,
// cuts it into words, punctuation words and sentences with the format's
// character sets, and writes every word unchanged through JobWriter(),
// markup attached to the word before it (items before a sentence's first
// word go before it). It calls ProgressHook after each sentence and stops
// when that answers true. With output suppressed it writes nothing and frees
// the markup.
//
// It exercises a format's reader and writer without translating; jobs run
// the sentence driver (core/frame/driver/sentence_driver.h).
#ifndef CORE_FRAME_PASS_THROUGH_DRIVER_H_
#define CORE_FRAME_PASS_THROUGH_DRIVER_H_

namespace vesk {

void RunPassThroughDriver();

}  // namespace vesk

#endif  // CORE_FRAME_PASS_THROUGH_DRIVER_H_
