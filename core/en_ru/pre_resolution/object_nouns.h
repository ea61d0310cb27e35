// Words that may be a noun or a verb where only the noun fits, settled
// before the homonym elimination reads them against their neighbours: a
// plural right after a verb form is its object ("for executing
// commands"), and a word after a term no dictionary holds, inside a noun
// group, is that group's head ("IPv6 addresses", "two untrusted hosts").
#ifndef CORE_EN_RU_PRE_RESOLUTION_OBJECT_NOUNS_H_
#define CORE_EN_RU_PRE_RESOLUTION_OBJECT_NOUNS_H_

namespace vesk {

// Drops the verb readings of word i when one of the two cases above holds.
void ReadObjectNoun(int i);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_OBJECT_NOUNS_H_
