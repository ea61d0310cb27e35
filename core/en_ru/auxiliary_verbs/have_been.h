// "have" + "been" entered as one word.
#ifndef CORE_EN_RU_AUXILIARY_VERBS_HAVE_BEEN_H_
#define CORE_EN_RU_AUXILIARY_VERBS_HAVE_BEEN_H_

namespace vesk {

// When the last slot is "have", the pending word is "been" and the
// dictionary knows "have been", "been" is folded into that slot: its
// readings other than "have been" are deleted and the pending word's markup
// joins the slot. Returns true when it was.
bool FoldBeen();

}  // namespace vesk

#endif  // CORE_EN_RU_AUXILIARY_VERBS_HAVE_BEEN_H_
