// The modal predicatives: нужно, надо, необходимо (need, must), можно
// (can), нельзя and невозможно (cannot, unable to), and следует (should)
// before an infinitive. The clause says whom the need or the possibility concerns:
// - a dative before it (мне нужно, пользователю можно) is the one who
//   needs or can; the predicate keeps its modal (need, can) for the
//   dative's own pass;
// - a noun group that opens the clause in the nominative or accusative,
//   the infinitive having no object after it, is what the act is done to
//   (Файл нельзя открыть, Этот ключ можно удалить): the English passive,
//   "cannot be opened", "can be removed", "must be";
// - nothing before it in its clause (Необходимо указать имя; Чтобы войти,
//   нужно ввести пароль) is anyone: "you" is its subject (you need to
//   enter), but for нельзя and невозможно, which a message writes without
//   one (cannot open).
// Without an infinitive, at the end of a clause (если нужно, если можно),
// it reads "necessary" or "possible".
#ifndef CORE_RU_EN_SENTENCE_PASS_MODAL_PREDICATIVES_H_
#define CORE_RU_EN_SENTENCE_PASS_MODAL_PREDICATIVES_H_

namespace vesk {

// Renders the modal predicatives of the sentence.
void RenderModalPredicatives();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_MODAL_PREDICATIVES_H_
