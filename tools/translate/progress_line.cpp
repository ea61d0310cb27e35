/*
 * Formats the progress of reading and redraws it in place with carriage returns. Update remembers
 * the text on screen, to skip identical redraws and to blank leftovers; End erases by the same
 * record and then clears it, so a second End writes nothing.
 */
#include "tools/translate/progress_line.h"

#include <cstdio>

namespace translate_tool {

namespace {

// Megabytes with one decimal.
std::string Megabytes(uint64_t bytes) {
  // Rounded to the nearest tenth by adding half of 2^20: 1572864 bytes give 15 tenths, "1.5".
  uint64_t tenths = (bytes * 10 + (1u << 19)) >> 20;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string ProgressText(uint64_t done, uint64_t total) {
  if (total == 0) return "translate: " + Megabytes(done) + " MB read";
  if (done > total) done = total;
  uint64_t percent = done * 100 / total;
  return "translate: " + std::to_string(percent) + "% (" + Megabytes(done) + " of " +
         Megabytes(total) + " MB)";
}

void ProgressLine::Update(uint64_t done) {
  if (!shown_) return;
  if (total_ != 0 ? total_ < kProgressMinBytes : done < kProgressMinBytes) return;
  std::string text = ProgressText(done, total_);
  if (text == last_) return;
  std::string line = "\r" + text;
  // A shorter text covers the end of the longer one before it.
  if (text.size() < last_.size()) line.append(last_.size() - text.size(), ' ');
  out_ << line << std::flush;
  last_ = text;
}

void ProgressLine::End() {
  if (last_.empty()) return;
  out_ << "\r" << std::string(last_.size(), ' ') << "\r" << std::flush;
  last_.clear();
}

}  // namespace translate_tool
