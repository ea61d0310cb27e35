#include "core/en_ru/shared/name_kinds.h"

#include <iterator>

namespace vesk {

namespace {

// Kinds of place, body and building that English names with a proper name
// beside them. Singular; plurals are read by their -s.
constexpr std::string_view kKindNouns[] = {
    "academy",   "airport",  "avenue",    "bank",       "bay",        "beach",      "boulevard",
    "bridge",    "canal",    "canyon",    "cape",       "castle",     "cathedral",  "center",
    "centre",    "church",   "clinic",    "college",    "company",    "corporation", "county",
    "desert",    "district", "falls",     "forest",     "fort",       "gallery",    "gulf",
    "hall",      "harbor",   "harbour",   "highway",    "hospital",   "hotel",      "institute",
    "island",    "lake",     "library",   "market",     "monastery",  "mount",      "mountain",
    "museum",    "palace",   "park",      "peninsula",  "plaza",      "prison",     "province",
    "railway",   "region",   "reservoir", "river",
    "road",      "school",   "square",    "stadium",    "station",    "strait",     "street",
    "temple",    "theater",  "theatre",   "tower",      "university", "valley",     "volcano",
    "zoo",
};

// Of those, the ones English writes before the name (Lake Baikal).
constexpr std::string_view kLeadingKindNouns[] = {"cape", "fort", "lake", "mount", "mountain"};

// Whether `noun` or its singular (without a plural -s) is in the list.
bool InList(std::string_view noun, const std::string_view* begin, const std::string_view* end) {
  std::string_view singular = noun;
  if (singular.size() > 2 && singular.back() == 's' && !singular.ends_with("ss")) singular.remove_suffix(1);
  for (const std::string_view* p = begin; p != end; ++p) {
    if (*p == noun || *p == singular) return true;
  }
  return false;
}

}  // namespace

bool IsNameKindNoun(std::string_view noun) {
  return InList(noun, std::begin(kKindNouns), std::end(kKindNouns));
}

bool LeadsItsName(std::string_view noun) {
  return InList(noun, std::begin(kLeadingKindNouns), std::end(kLeadingKindNouns));
}

}  // namespace vesk
