#include "core/frame/model/word_table.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace vesk {

SentenceModel sentence_model;

namespace {

// The freed readings kept for reuse: a list threaded through the blocks
// themselves. A block in the stock is poisoned for the address sanitizer,
// so a use after free is still caught. Emptied when the library unloads;
// readings freed after that go straight back to the heap.
struct ReadingStock {
  struct Block {
    Block* next;
  };
  static_assert(sizeof(Block) <= sizeof(Reading));

  Block* head = nullptr;
  int count = 0;
  bool closed = false;

  ReadingStock() = default;
  ReadingStock(const ReadingStock&) = delete;
  ReadingStock& operator=(const ReadingStock&) = delete;
  ~ReadingStock() {
    while (head != nullptr) {
      Block* block = Take();
      ::operator delete(block);
    }
    closed = true;
  }

  Block* Take() {
    Block* block = head;
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Reading));
    head = block->next;
    --count;
    return block;
  }

  void Put(void* memory) {
    auto* block = static_cast<Block*>(memory);
    block->next = head;
    head = block;
    ++count;
    ASAN_POISON_MEMORY_REGION(block, sizeof(Reading));
  }
};

ReadingStock reading_stock;

// What a read of a missing variant sees: not a cleared variant (whose marks
// are blank) but one with every text and mark empty, so that it matches no
// mark a rule asks for.
Variant MakeNoVariant() {
  Variant v;
  v.mark.Clear();
  v.attribute.Clear();
  return v;
}

}  // namespace

GrammarCode GrammarCodeForLetters(uint8_t part_of_speech, uint8_t verb_type) {
  switch (part_of_speech) {
    case 0:
      return GrammarCode(kCodeNone);
    case 'p':
      return GrammarCode(kCodePreposition);
    case 'a':
      return GrammarCode(kCodeAdjective);
    case 'r':
      return GrammarCode(kCodeParticiple);
    case 's':
      return GrammarCode(kCodeShortAdjective);
    case 'm':
    case 'n':
      return GrammarCode(kCodeNoun);
    case 'c':
      return GrammarCode(kCodeConjunction);
    case 'd':
      return GrammarCode(kCodeAdverb);
    case 't':
      return GrammarCode(kCodeArticle);
    case 'u':
      return GrammarCode(kCodeNumeral);
    case 'y':
      return GrammarCode(kCodeVerbDerived);
    case '1':
      return GrammarCode(kCodeSubordinator1);
    case '2':
      return GrammarCode(kCodeSubordinator2);
    case '3':
      return GrammarCode(kCodeSubordinator3);
    case 'w':
      return GrammarCode(kCodeReflexiveVerb);
    case 'v':
      switch (verb_type) {
        case 'i':
          return GrammarCode(kCodeBe);
        case 'h':
          return GrammarCode(kCodeHave);
        case 'm':
          return GrammarCode(kCodeModal);
        case 'd':
          return GrammarCode(kCodeDo);
        case 'b':
          return GrammarCode(kCodeBeen);
        default:
          return GrammarCode(kCodePlainVerb);
      }
    default:
      return GrammarCode(std::string_view("\0", 1));
  }
}

const Variant& Reading::NoVariant() {
  static const Variant no_variant = MakeNoVariant();
  return no_variant;
}

void Reading::AllocateVariants(int n) {
  CheckRange(n >= 0 && n <= 255);
  if (n == 1) {
    variant_array_.reset();
    single_variant_ = Variant();
    variants_ = &single_variant_;
  } else {
    variant_array_.reset(n > 0 ? new Variant[n] : nullptr);
    variants_ = variant_array_.get();
  }
  variants_allocated_ = static_cast<uint8_t>(n);
}

void Reading::AssignVariants(std::span<const Variant> variants) {
  const size_t n = variants.size();
  CheckRange(n <= 255);
  if (n == 1) {
    // Copied straight into place, without clearing it first.
    variant_array_.reset();
    single_variant_ = variants[0];
    variants_ = &single_variant_;
  } else {
    variant_array_.reset(n > 0 ? new Variant[n] : nullptr);
    variants_ = variant_array_.get();
    for (size_t v = 0; v < n; ++v) variants_[v] = variants[v];
  }
  variants_allocated_ = static_cast<uint8_t>(n);
}

void Reading::FreeVariants() {
  variant_array_.reset();
  variants_ = nullptr;
  variants_allocated_ = 0;
}

void* Reading::operator new(size_t size) {
  if (size == sizeof(Reading) && reading_stock.head != nullptr) return reading_stock.Take();
  return ::operator new(size);
}

void Reading::operator delete(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size == sizeof(Reading) && !reading_stock.closed &&
      reading_stock.count < kStockedReadings) {
    reading_stock.Put(block);
    return;
  }
  ::operator delete(block);
}

int Reading::StockedReadings() { return reading_stock.count; }

Reading* Reading::Clone() const {
  auto* copy = new Reading;
  copy->span = span;
  copy->variants_used = variants_used;
  copy->source = source;
  copy->base = base;
  copy->class_mark = class_mark;
  copy->name_mark = name_mark;
  copy->extra_code = extra_code;
  copy->AssignVariants(std::span<const Variant>(variants_, variants_allocated_));
  return copy;
}

const WordSlot& WordTable::EmptySlot() {
  // No readings, no markup.
  static const WordSlot slot{};
  return slot;
}

const Reading& WordTable::EmptyReading() {
  static const Reading reading;
  return reading;
}

}  // namespace vesk
