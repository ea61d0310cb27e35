"""Paradigm matching: the paradigm codes (content/paradigms.txt) whose
generated forms hunspell knows, for each Russian word of a translation, and
the Russian wording of a translation with its codes and its government.
"""

import re
from collections import defaultdict

from hunspell_forms import fold
from mueller_parser import PREPOSITION_CASE, split_government


class Paradigms:
    """The rows of paradigms.txt by group and code."""

    def __init__(self, path):
        self.rows = defaultdict(dict)  # group -> code -> sub -> [endings]
        with open(path, encoding='utf-8') as f:
            for line in f:
                p = line.split('#')[0].split()
                if len(p) < 4:
                    continue
                ends = ['' if e == '-' else e for e in p[4:]]
                self.rows[p[0]].setdefault(p[1], {})[p[2]] = ends

    def codes(self, group):
        return list(self.rows[group].keys())

    def row(self, group, code, sub='0'):
        return self.rows[group].get(code, {}).get(sub)


# Noun codes the importer may give, with what they mean. Pronoun and special
# classes of the hand-written content are left out.
NOUN_SINGULAR = {
    # code: (gender, animate)
    'а1': (1, False), 'а2': (1, True), 'а3': (1, False), 'а4': (1, True),
    'а5': (1, False), 'а6': (1, True), 'а7': (1, False), 'а8': (1, False),
    'а9': (1, True), 'ак': (1, True), 'ап': (1, False),
    'б0': (3, None), 'б1': (3, None), 'б2': (3, None), 'б3': (3, None),
    'б5': (3, None), 'б6': (3, None), 'б7': (3, None), 'бв': (3, None),
    'в1': (4, None), 'в2': (4, False), 'в3': (4, False), 'в4': (4, False),
    'в5': (4, None), 'вк': (4, False), 'вл': (4, False), 'вп': (4, False),
    'ам': (1, True), '53': (1, True), '65': (3, None), '86': (4, None),
    'вн': (0, None), 'б8': (3, None),
    # A fleeting vowel (рынок, танец, палец, угол, ветер, сон, рот, огонь,
    # церковь), a changing stem (путь, гражданин), the animate nouns in a
    # hushing consonant (муж, товарищ) and -ье (платье).
    'н1': (1, False), 'н2': (1, False), 'н3': (1, True), 'н4': (1, False),
    'н5': (1, True), 'н6': (1, False), 'н7': (1, False), 'н8': (1, False),
    'н9': (1, False), 'нб': (1, False), 'нв': (3, None), 'нг': (1, False),
    'нд': (1, True), 'не': (1, True), 'нж': (4, False), 'нз': (4, False),
    # More fleeting vowels: -ек (кусочек, человечек), -ёк (кошелёк,
    # мотылёк), -оть (локоть), -ел (узел, осёл), лоб, лёд, -ей (улей,
    # муравей), -ец after a vowel (китаец, боец); -ий with -ии (критерий,
    # гений); курица, ухо, кольцо, яйцо, ложь, -ло with -ел (кресло); nouns
    # declined like adjectives in -ий, -ой, -ое after к, г, х, -ее, -ая
    # after a hushing consonant (полицейский, святой, лёгкое, будущее,
    # прихожая).
    'к1': (1, False), 'к2': (1, True), 'к3': (1, False), 'к4': (1, True),
    'к6': (1, False), 'к7': (1, False), 'к8': (1, True), 'к9': (1, False),
    'ка': (1, False), 'кб': (1, False), 'кв': (1, True), 'кг': (1, True),
    'кд': (1, True), 'ке': (1, False), 'кж': (1, True), 'кз': (3, True),
    'ки': (4, False), 'кк': (4, False), 'кл': (4, None), 'км': (3, None),
    'кн': (4, False), 'м1': (1, True), 'м2': (1, True), 'м3': (4, False),
    'м4': (4, None), 'м5': (3, None), 'ал': (1, True),
    # -йка with -ек (ячейка, чайка), -оль (уголь).
    'к5': (3, False), 'ко': (3, True), 'к0': (1, False),
    # -ель with a fleeting е (кашель, кашля).
    'нк': (1, False),
}
NOUN_PLURAL = {
    # code: animate
    'г1': False, 'г2': True, 'г3': False, 'г4': True, 'г5': False, 'г6': True,
    'г7': False, 'г8': True, 'г9': False, 'гп': False,
    'д1': False, 'д2': True, 'д3': False, 'д4': True, 'д5': False, 'д6': False,
    'д7': False, 'д8': False, 'дв': False, 'дг': True, 'дп': False, 'дл': False,
    'ж1': False, 'ж2': False, 'ж3': False, 'ж4': False, 'ж5': False, 'ж6': False,
    'ж7': True, 'жб': True, 'жв': True, 'жг': True, 'жк': False, 'жл': False,
    'жм': False, 'ж0': False, 'в9': True, 'жо': False, 'жа': True, 'жн': None,
    'д9': True, 'жп': True, 'ж9': False, 'дк': False,
    'о1': False, 'о2': False, 'о3': True, 'о4': False, 'о5': True, 'о6': False,
    'о7': False, 'о8': False, 'о9': False, 'об': False, 'ов': False, 'ог': False,
    'од': True,
    'л1': True, 'л2': False, 'л3': True, 'л4': False, 'л5': True, 'л6': False,
    'л7': False, 'л8': False, 'л9': True, 'ла': True, 'лб': True, 'лв': False,
    'лг': None, 'лд': False, 'лж': False, 'лз': True, 'ли': True, 'лк': False,
    'лм': False, 'лн': True, 'ло': False,
}
# The plural rows a singular row may take, in order of preference, where
# it is not free to take any: the rows of a fleeting vowel or a changing
# stem pair with their own plural, and the forms hunspell keeps apart are
# taken only for such a pair (сон is not смена, смён).
PLURAL_OF = {
    'н1': ('о1',), 'н2': ('о2',), 'н3': ('о3',), 'н4': ('о4',), 'н5': ('о5',),
    'н6': ('о6',), 'н7': ('о7',), 'н8': ('о8',), 'н9': ('о9',), 'нб': ('гп',),
    'нв': ('об',), 'нг': ('г5',), 'нд': ('жп', 'жг'), 'не': ('од', 'д2'),
    'нж': ('ж9', 'ог'), 'нз': ('ов',), 'а8': ('ж6',), 'а9': ('ж7',), 'б8': ('д9',),
    'ак': ('л1',), 'ал': ('ли',), 'к1': ('о1',), 'к2': ('л1',), 'к3': ('л2',),
    'к4': ('л3',), 'к6': ('л4',), 'к7': ('о6',), 'к8': ('л5',), 'к9': ('л6',),
    'ка': ('л7',), 'кб': ('л8',), 'кв': ('л9',), 'кг': ('ла',), 'кд': ('лб',),
    'ке': ('г7',), 'кж': ('г8',), 'кз': ('д2',), 'ки': ('лв',), 'кк': ('лк',),
    'кл': ('лг',), 'кн': ('лд',), 'к5': ('лм',), 'ко': ('лн',), 'к0': ('ло',),
    'нк': (),
}
# Singular rows whose forms hunspell often keeps under lemmas of their own
# (кашля, мочой)
# and often gives no plural: such a noun keeps its singular forms where all
# the forms hunspell gives it are singular ones.
SINGULAR_APART = {'б2', 'нк'}
# Singular rows that always have a plural, and the endings of the lemmas
# they serve.
PLURAL_NEEDED = {'нд', 'не', 'кз', 'ки', 'кк', 'кл', 'кн', 'к5', 'ко'}
LEMMA_ENDS = {'нд': ('ж', 'ш', 'ч', 'щ'), 'не': ('анин', 'янин')}
# The genders a plural row serves, by its code or the code's first letter,
# where the forms hunspell keeps apart decide (others: any gender).
PLURAL_GENDERS = {'г': (1,), 'д': (3, 4), 'о': (1,), 'об': (3,), 'ов': (4,), 'ог': (4,),
                  'л': (1,), 'лв': (4,), 'лг': (4,), 'лд': (4,), 'лз': (4,), 'лк': (4,),
                  'лм': (3,), 'лн': (3,)}
# The rows of nouns declined like adjectives, singular and plural.
ADJECTIVAL = {'ам', '53', '65', '86', 'в9', 'жм', 'жа', 'жо', 'м1', 'м2', 'м3', 'м4', 'м5'}
ADJECTIVE = ['а1', 'а2', 'а3', 'а4', 'а5', 'а6', 'а7']
# Verb classes of a changing stem (-нуть, -евать, тереть, грозить, чистить,
# прятать, плакать, искать, жечь, течь, мести, расти, бороться): their
# imperative, which the verb's own forms often lack, must be a word hunspell
# spells (прятать is not conjugated like бормотать: прячьте, бормочите).
SHOWN_IMPERATIVE = {'п1', 'п2', 'п3', 'п4', 'п5', 'п6', 'п7', 'п8', 'п9', 'пб', 'пв', 'пг',
                    'пд', 'пе', 'пж', 'пз', 'пи'}
VERB_EXCLUDED = {'24', '34', 'дб', '01', '07', '17', '37', '57', 'и8', 'г2', 'б9'}


class Accepted:
    """The forms a paradigm check accepts: the lemma's own forms, the words
    hunspell lists alone, and the forms hunspell makes of another form of
    the same paradigm (`family`): углам of углы for угол. A form that
    hunspell makes of another word (краны of кран) is not one of край."""

    def __init__(self, hunspell, own, family):
        self.h = hunspell
        self.own = own
        self.family = family

    def __contains__(self, form):
        return (form in self.own or form in self.h.bare
                or not self.h.sources(form).isdisjoint(self.family))


def plural_only_fits(hunspell, lemma, stem, forms, known, adjectival):
    """Whether hunspell knows every form of a noun of the plural alone:
    a form of the lemma, or of its singular (выборов of выбор; данных of
    the adjective данный), the bare stem (a genitive plural) only when
    hunspell lists it as it is (денег; not прыщ, whose plural is прыщей)."""
    family = {lemma, stem}
    if adjectival:
        family |= {stem + e for e in ('ый', 'ий', 'ой')}
    check = Accepted(hunspell, known, family)
    return all(f in known or f in hunspell.bare if f == stem else f in check for f in forms)


class Matcher:
    """Finds the paradigm codes whose forms hunspell knows for a lemma."""

    def __init__(self, paradigms, hunspell):
        self.p = paradigms
        self.h = hunspell
        self.verb_codes = [c for c in paradigms.codes('4а')
                           if c not in VERB_EXCLUDED and paradigms.row('4б', c)
                           and paradigms.row('40', c)]
        self.cache = {}

    def _fits(self, stem, endings, known):
        forms = {fold(stem + e) for e in endings}
        return forms <= known, len(forms & known)

    def noun(self, lemma, animate):
        """(stem, gender, code1, code2) or None. animate: True/False/None."""
        key = ('n', lemma, animate)
        if key in self.cache:
            return self.cache[key]
        result = None
        own = self.h.known(lemma)
        if own or lemma.endswith(('ая', 'ое', 'ый', 'ий', 'ой', 'ее', 'яя')):
            own_forms = self.h.forms(lemma) if own else set()
            # A noun declined like an adjective (переменная) may stand in
            # hunspell as a form of its adjective alone: the adjective-like
            # rows are checked against the adjective's forms too.
            adjective_forms = own_forms
            for end, lemma_ends, _ in ADJ_FORMS:
                if lemma.endswith(end):
                    for le in lemma_ends:
                        adjective = lemma[:len(lemma) - len(end)] + le
                        if adjective != lemma and self.h.known(adjective):
                            adjective_forms = adjective_forms | self.h.forms(adjective)
            best = self._noun_rows(lemma, animate, own_forms, adjective_forms, False)
            # Only where no row fits the lemma's own forms: the forms hunspell
            # keeps under lemmas of their own count too (углы, матери: угол,
            # мать), each checked as hunspell checks a word.
            if best is None:
                best = self._noun_rows(lemma, animate, own_forms, adjective_forms, True)
            if best:
                result = best[1]
        if result is None and (own or self.h.sources(lemma)):
            # A word hunspell knows only as a form (выборы of выбор) may be
            # a noun of the plural alone.
            forms = self.h.forms(lemma) if own else {lemma}
            result = self._plural_only(lemma, animate, forms, forms)
        self.cache[key] = result
        return result

    def _noun_rows(self, lemma, animate, own_forms, adjective_forms, wide):
        """(score, (stem, gender, code1, code2)) of the best row, or None."""
        best = None
        best_order = []
        for code, (gender, anim) in NOUN_SINGULAR.items():
            known = adjective_forms if code in ADJECTIVAL else own_forms
            row = self.p.row('33', code)
            if row is None or not known:
                continue
            end = row[0]
            # A row's ending written with е also serves a lemma written with
            # ё (котёл, ковёр: the stem keeps the е the dictionary writes).
            folded = fold(lemma)
            if (not folded.endswith(tuple(fold(e) for e in LEMMA_ENDS.get(code, (end,))))
                    or not folded.endswith(fold(end))):
                continue
            # An indeclinable noun is a word of several letters ending in
            # a vowel that hunspell gives no other form (пальто, меню);
            # short ones (по, же) are prepositions and particles.
            if gender == 0 and (len(known) > 1 or len(lemma) < 4
                                or lemma[-1] not in 'оеиуюэ'
                                or self.adverb_of_adjective(lemma)):
                continue
            if anim is not None and animate is not None and anim != animate:
                continue
            stem = lemma[:len(lemma) - len(end)]
            if not stem:
                continue
            singular = {fold(stem + e) for e in row[:6]}
            check = Accepted(self.h, known, singular) if wide else known
            if self.h.listed(singular, check) != singular:
                continue
            # The plural with the same stem that gives the most forms of
            # its own (a plural whose forms repeat the singular's is a
            # poorer fit: век, века beside веков).
            # The lemma's own forms first; only where no plural fits them,
            # the forms hunspell keeps apart (углы, углов for угол).
            # A row of its own plurals takes the first that fits, the forms
            # hunspell keeps apart counting too (углы, углов for угол).
            plural, own = self._plural(stem, code, row, gender, animate, singular, known,
                                       check, code in PLURAL_OF)
            if plural is None and code in PLURAL_NEEDED:
                continue
            if plural is None:
                # A noun hunspell gives no plural keeps its singular
                # forms; one whose plural no row makes is left out, and so
                # is one whose forms stand under other lemmas.
                if (wide and code not in SINGULAR_APART) or {
                        f for f in known - singular if not f.endswith(('ою', 'ею'))}:
                    continue
                plural, own = code, (0, False)
            own = own[0]
            if gender == 0:
                gender = 1 if lemma.endswith('фе') else 4
            # On a tie the row with the longer ending wins: разрешение
            # is stem разрешен + ие (в3, plural здания), not разрешени +
            # е, whose rows make разрешении a nominative plural.
            score = (len(singular) + own, len(end), -len(best_order))
            best_order.append(code)
            if best is None or score > best[0]:
                best = (score, (stem, gender, code, plural))
        return best

    def _plural_only(self, lemma, animate, own_forms, adjective_forms):
        """(stem, 2, '', code) of a noun no singular row fits whose lemma is
        a plural all of whose forms hunspell knows (деньги, выборы, данные),
        or None."""
        best = None
        for pcode, panim in NOUN_PLURAL.items():
            prow = self.p.row('33', pcode)
            if prow is None or pcode == 'жн' or not lemma.endswith(prow[0]) or (
                    panim is not None and animate is not None and panim != bool(animate)):
                continue
            if prow[0] not in ('ы', 'и', 'ые', 'ие', 'ьги', 'ки'):
                continue  # курица, a singular, is no plural of ж1
            known = adjective_forms if pcode in ADJECTIVAL else own_forms
            stem = lemma[:len(lemma) - len(prow[0])]
            forms = {fold(stem + e) for e in prow[:6]}
            if stem and plural_only_fits(self.h, lemma, stem, forms, known, pcode in ADJECTIVAL) and (
                    best is None or len(forms) > best[0]):
                best = (len(forms), (stem, 2, '', pcode))
        return best[1] if best else None

    def _plural(self, stem, code, row, gender, animate, singular, known, check, wide):
        """(plural code, fit) of the best plural row, or (None, None)."""
        plural, own = None, (-1, False)
        rows = NOUN_PLURAL
        if code in PLURAL_OF:
            rows = {c: NOUN_PLURAL[c] for c in PLURAL_OF[code]}
        for pcode, panim in rows.items():
            prow = self.p.row('33', pcode)
            if prow is None or (panim is not None and animate is not None
                                and panim != bool(animate)):
                continue
            if (pcode == 'жн') != (gender == 0):
                continue
            if (pcode in ADJECTIVAL) != (code in ADJECTIVAL):
                continue
            # Forms kept apart are taken only for a plural of the
            # singular's gender (путы is another word than пути); the rows
            # of a fleeting vowel serve their gender alone (отцы, not отца).
            genders = PLURAL_GENDERS.get(pcode) or PLURAL_GENDERS.get(pcode[0])
            if genders and (wide or pcode[0] in 'ол') and gender not in genders:
                continue
            forms = {fold(stem + e) for e in prow[:6]}
            # Between plurals that fit alike, a feminine or neuter
            # noun takes the one whose nominative is the singular's
            # genitive (здания, линии), not one that repeats another
            # case (разрешении).
            fit = (len(forms - singular),
                   gender in (3, 4) and prow[0] == row[1])
            if wide:
                # The bare stem (мат of маты) may be another word.
                check = Accepted(self.h, known, (singular | forms) - {stem})
            if self.h.listed(forms, check) == forms and (plural is None or fit > own):
                plural, own = pcode, fit
        return plural, own

    def adverb_of_adjective(self, word):
        """Whether a word in -о, -е is the adverb of an adjective (легко)."""
        return any(self.h.known(word[:-1] + end) for end in ('ый', 'ий', 'ой'))

    def adjective(self, lemma):
        """(stem, code) or None."""
        key = ('a', lemma)
        if key in self.cache:
            return self.cache[key]
        result = None
        if self.h.known(lemma):
            known = self.h.forms(lemma)
            for code in ADJECTIVE:
                rows = [self.p.row('22', code, s) for s in '1234']
                end = rows[0][0]
                if not lemma.endswith(end):
                    continue
                stem = lemma[:len(lemma) - len(end)]
                forms = {fold(stem + e) for r in rows for e in r[:6]}
                if stem and forms <= known and (result is None or len(forms) > result[2]):
                    result = (stem, code, len(forms))
        if result:
            result = result[:2]
        self.cache[key] = result
        return result

    def verb(self, lemma, perfective=False, every_class=False):
        """(stem, group, code) or None; reflexive verbs take group 4б.
        Every form the synthesis can make of the verb must be one hunspell
        knows: the conjugation, and of a verb in 4а the imperative and the
        verbal adverb of its aspect (писать is not conjugated like читать:
        писайте is no form of it)."""
        key = ('v', lemma, perfective, every_class)
        if key in self.cache:
            return self.cache[key]
        result = None
        if self.h.known(lemma):
            known = self.h.forms(lemma)
            group = '4б' if lemma.endswith(('ся', 'сь')) else '4а'
            best = None
            codes = self.verb_codes
            if every_class:
                codes = [c for c in self.p.codes('4а') if self.p.row('4б', c) and self.p.row('40', c)]
            # The lemma's own forms first; only where no class fits them, the
            # forms hunspell keeps under lemmas of their own count too (пишу,
            # жгу, тру).
            for wide in (False, True):
                for code in codes:
                    row = self.p.row(group, code)
                    if not row or not lemma.endswith(row[0]):
                        continue
                    stem = lemma[:len(lemma) - len(row[0])]
                    if not stem:
                        continue
                    ok, cover = verb_fit(self.p, stem, group, code, perfective, known,
                                         self.h if wide else None,
                                         wide or code in SHOWN_IMPERATIVE, lone=self.h)
                    if ok and (best is None or cover > best[0]):
                        best = (cover, (stem, group, code))
                if best:
                    break
            result = best[1] if best else None
        self.cache[key] = result
        return result


def verb_fit(paradigms, stem, group, code, perfective, known, wide=None, shown=False, lone=None):
    """(fits, forms known): whether every form the synthesis makes of a verb
    of the class is one hunspell knows. The eleven columns of its group must
    all be known; of a verb of group 4а also the imperative (column 3 of the
    built forms, 40) and the verbal adverb of its aspect (column 5, читая, for
    an imperfective; column 6, прочитав, for a perfective), wherever hunspell
    lists a form of that kind for the verb (it lists no imperative of
    зависеть, which the synthesis then does not meet in practice).
    писать is not conjugated like читать: hunspell's писать has the
    imperative пишите, so писайте rules the class out. `wide` (a Hunspell,
    or None): a form also
    passes when hunspell lists it alone or makes it of another form of the
    verb (Accepted); the kinds of form hunspell lists are those of `known`,
    the lemma's own. A verbal adverb counts as
    listed only when it is made from the present stem the class writes:
    hunspell's писать is also the verb of писаю, whose писая says nothing
    of пишут. `shown`: the imperative must be a form of `check` even where
    hunspell lists none of the verb. An imperative that is only the class's
    second person plural does not count where hunspell lists another:
    проверить takes a class in -ьте (проверьте), not проверите. `lone` (a
    Hunspell, or None): an imperative whose singular hunspell lists as a
    word of its own (режь, разрежь beside резать) counts as known, so that
    the class that makes it (режьте) wins over one that does not
    (режите)."""
    row = paradigms.row(group, code)
    conjugation = {fold(stem + e) for e in row[:11]}
    built = paradigms.row('40', code) if group == '4а' else None
    check = known
    if wide:
        family = conjugation | {fold(stem + e) for e in (built or ())[2:6] if e}
        # hunspell lists the imperative under its singular (жги: жгите).
        family |= {f[:-2] for f in family if f.endswith(('ите', 'йте', 'ьте'))}
        check = Accepted(wide, known, family)
    fits = all(f in check for f in conjugation)
    cover = sum(f in check for f in conjugation)
    present = fold(stem + row[1])[:-2]  # the third plural less ут, ют, ат, ят
    if built and fits:
        kinds = [(3, ('те',))]
        kinds.append((6, ('в', 'вши')) if perfective else (5, ('я', 'а')))
        for column, endings in kinds:
            if len(built) < column or not built[column - 1]:
                continue
            form = fold(stem + built[column - 1])
            listed = any(f.endswith(endings) and (column != 5 or f.startswith(present))
                         for f in known - conjugation)
            if column == 3 and form in conjugation and listed:
                # The class's imperative is only the second person plural
                # (проверите) while hunspell lists an imperative of its own
                # (проверьте): a stem-stressed verb of a class in -ьте.
                fits = False
            elif form in check:
                cover += 1
            elif column == 3 and lone is not None and form.endswith('те') and lone.known(form[:-2]):
                cover += 1
            elif listed or (shown and column == 3):
                fits = False
    return fits, cover



ADJ_FORMS = [('ая', ('ый', 'ий', 'ой'), 3), ('яя', ('ий',), 3), ('ое', ('ый', 'ой', 'ий'), 4),
             ('ее', ('ий',), 4), ('ые', ('ый', 'ой'), 2), ('ие', ('ий', 'ой'), 2),
             ('ый', ('ый',), 1), ('ий', ('ий',), 1), ('ой', ('ой',), 1)]


def dict_word(text):
    """A Russian text as the dictionary stores it (ё as е), or None."""
    text = fold(text)
    if len(text) > 29 or not re.fullmatch(r'[а-я-]+', text):
        return None
    return text


def governed(translation, government):
    """A verb's translation that governs `government` (preposition, case):
    the case on the verb, the preposition after it as a word of its own."""
    preposition, case = government[0], government[1]
    verb = translation[0].split('/')
    attrs = verb[1]
    if case == 4 and not preposition:
        return translation
    verb[1] = attrs[:2] + str(case) + attrs[3:] if attrs[0] == 'v' else attrs[:2] + str(case)
    words = ['/'.join(verb)] + translation[1:]
    if preposition:
        words.append('%s/p%d' % (preposition, case))
    return words


class Russian:
    def __init__(self, matcher):
        self.m = matcher
        self.tried = 0      # one-word noun/adjective/verb translations tried
        self.passed = 0     # of those, the ones a paradigm fits

    def _count(self, ok):
        self.tried += 1
        self.passed += bool(ok)

    def adjective_of(self, word):
        """The adjective lemma's (stem, code, gender) for a nominative form."""
        for end, lemma_ends, gender in ADJ_FORMS:
            if word.endswith(end):
                for le in lemma_ends:
                    lemma = word[:len(word) - len(end)] + le
                    got = self.m.adjective(lemma)
                    if got:
                        return got[0], got[1], gender
        return None

    def noun_word(self, word, animate):
        got = self.m.noun(word, animate)
        if not got:
            return None
        stem, gender, c1, c2 = got
        stem = dict_word(stem)
        if stem is None:
            return None
        attrs = 'n%d%s' % (gender, 'a' if animate else '')
        return '%s/%s/%s%s' % (stem, attrs, c1, '/' + c2 if c2 else '')

    def noun_phrase(self, words, animate):
        """Adjectives, the head noun, then words kept as written."""
        out = []
        head = None
        for i, w in enumerate(words):
            if head is None:
                n = self.noun_word(w, animate)
                adj = self.adjective_of(w)
                if n and not (adj and i + 1 < len(words)):
                    head = i
                    out.append(n)
                    continue
                if adj and i + 1 < len(words):
                    stem = dict_word(adj[0])
                    if stem is None:
                        return None
                    out.append('%s/a/%s' % (stem, adj[1]))
                    continue
                return None
            t = dict_word(w)
            if t is None:
                return None
            out.append(t + '/d')
        return out if head is not None else None

    def has_reflexive(self, lemma, stem, code, perfective):
        """Whether the verb has a reflexive form of the same conjugation
        that hunspell knows (открывать: открываться), which the rules write
        where the English verb stands without an object and its subject is a
        thing (the door opens: дверь открывается). The forms of a thing's
        verb, the infinitive, the third persons and the past (columns 1 to 7
        of the class's reflexive row), must all be forms hunspell knows;
        hunspell gives many such verbs no first or second person
        (начинаться), and работаться none of the third; a form hunspell
        keeps under a lemma of its own (начнётся) counts."""
        reflexive = lemma + ('сь' if lemma[-1:] in 'аеёиоуыэюя' else 'ся')
        hunspell, paradigms = self.m.h, self.m.p
        row = paradigms.row('4б', code)
        if not row or not hunspell.known(reflexive) or not lemma.endswith(
                (paradigms.row('4а', code) or [''])[0] or '\0'):
            return False
        # A form hunspell keeps under a lemma of its own (начнётся) counts,
        # as it does for the verb's own class.
        forms = {fold(stem + e) for e in row[:7]}
        check = Accepted(hunspell, hunspell.forms(reflexive), forms)
        return all(f in check for f in forms)

    def mark_reflexive(self, line, paradigms):
        """A hand-written translation line (`    tr STEM/v04/CODE/CODE`) with
        the reflexive attribute added where has_reflexive finds one; other
        lines as they are."""
        m = re.fullmatch(r'(\s+tr )(\S+)/v([03])4/(\S+)/(\S+)(\s*(?:#.*)?)', line)
        if not m or m.group(4) != m.group(5):
            return line
        row = paradigms.row('4а', m.group(4))
        if not row or not row[0]:
            return line
        stem = m.group(2)
        if not self.has_reflexive(stem + row[0], stem, m.group(4), m.group(3) == '3'):
            return line
        return '%s%s/v%s4..r/%s/%s%s' % (m.group(1), stem, m.group(3), m.group(4), m.group(5),
                                         m.group(6))

    def translate(self, pos, words, animate, perfective=False, every_class=False):
        """The dictionary words of a translation, or None. A verb's wording
        may end on the marker of the case it governs (split_government):
        the verb then carries that case and the preposition follows it
        (нужда/w06/а1/а1 в/p6); other words drop the marker."""
        words, government = split_government(words)
        if pos == 'v' and government and not government[2]:
            got = self.translate(pos, words, animate, perfective, every_class)
            return governed(got, government) if got else None
        one = len(words) == 1
        if pos == 'n':
            got = self.noun_phrase(words, animate)
            if one:
                self._count(got)
            return got
        if pos == 'a':
            adj = self.m.adjective(words[0])
            if one:
                self._count(adj)
            if not adj:
                return None
            stem = dict_word(adj[0])
            rest = [dict_word(w) for w in words[1:]]
            if stem is None or None in rest:
                return None
            return ['%s/a/%s' % (stem, adj[1])] + [r + '/d' for r in rest]
        if pos == 'v':
            v = self.m.verb(words[0], perfective, every_class)
            if one:
                self._count(v)
            if not v:
                return None
            stem, group, code = v
            stem = dict_word(stem)
            rest = [dict_word(w) for w in words[1:]]
            if stem is None or None in rest:
                return None
            mark = '3' if perfective else '0'
            attrs = ('w' + mark) if group == '4б' else ('v' + mark + '4')
            if group == '4а' and one and self.has_reflexive(words[0], v[0], code, perfective):
                attrs += '..r'
            return ['%s/%s/%s/%s' % (stem, attrs, code, code)] + [r + '/d' for r in rest]
        if pos == 'u':
            word = dict_word(words[0]) if one else None
            return [word + '/u'] if word else None
        if pos == 'p':
            case = PREPOSITION_CASE.get(words[0]) if one else None
            return ['%s/p%d' % (words[0], case)] if case else None
        if pos == 'd':
            rest = [dict_word(w) for w in words]
            if None in rest:
                return None
            return [r + '/d' for r in rest]
        return None
