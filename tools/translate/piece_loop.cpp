#include "tools/translate/piece_loop.h"

#include <cstdlib>
#include <memory>

#include "platform/console.h"
#include "tools/translate/progress_line.h"
#include "tools/translate/translate_options.h"

namespace translate_tool {
namespace {

// The size a piece reaches before it is cut at the next place the
// document allows.
constexpr size_t kPieceUnits = 64u << 10;

}  // namespace

int TranslateInPieces(InputFile& in, PieceCutter& cutter, PieceRoad& road) {
  ProgressLine progress(std::cerr, platform::IsConsole(platform::StandardStream::kError),
                        in.size());
  // Not zero-filled: only what a read fills is used.
  std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
  std::u16string& pending = road.pending_;  // the current piece starts at `start`
  size_t start = 0;
  std::string error;
  for (;;) {
    size_t n = in.Read(block.get(), kInputBlockBytes);
    if (in.failed()) return kFailure;
    bool last = n == 0;
    if (!road.Take(std::string_view(block.get(), n), last, &pending, &error)) {
      progress.End();
      std::cerr << "translate: " << error << "\n";
      return kFailure;
    }
    // Every whole piece of what came in so far.
    for (;;) {
      std::u16string_view rest = std::u16string_view(pending).substr(start);
      size_t end = cutter.FindEnd(rest, kPieceUnits);
      if (end == std::u16string_view::npos) break;
      if (road.TranslatePiece(rest.substr(0, end), false) != 0) return kFailure;
      start += end;
      progress.Update(in.read());
    }
    if (last) break;
    if (start > 0 && start >= pending.size() / 2) {
      pending.erase(0, start);
      road.Dropped(start);
      start = 0;
    }
  }
  progress.End();
  return road.TranslatePiece(std::u16string_view(pending).substr(start), true) != 0 ? kFailure : 0;
}

void LowerPieceBoundForTests([[maybe_unused]] PieceCutter& cutter) {
#ifdef VESK_TEST_HOOKS
  if (const char* units = std::getenv("VESK_TEST_MAX_PIECE_UNITS"); units != nullptr) {
    cutter.set_max_units(std::strtoul(units, nullptr, 10));
  }
#endif
}

}  // namespace translate_tool
