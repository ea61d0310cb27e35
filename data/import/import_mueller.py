#!/usr/bin/env python3
"""Builds the source of the general English-Russian dictionary from the
hand-written source and Debian's Mueller dictionary and Russian hunspell
morphology.

The hand-written articles come first and stay as they are; an imported
article is added only for a key the hand-written source lacks. Each Russian
word of an imported translation gets the paradigm codes whose generated
forms hunspell knows; a word no paradigm fits leaves its translation out.
The override file chooses the translation of a word outright.

Standard library only, so that the build needs nothing beyond Python 3.
"""

import argparse
import bisect
import gzip
import os
import re
import sys
from collections import defaultdict

# ---------------------------------------------------------------- hunspell


def fold(text):
    return text.replace('ё', 'е').replace('Ё', 'Е')


class Hunspell:
    """Expands the suffix rules of a hunspell dictionary, lemma by lemma."""

    def __init__(self, aff_path, dic_path):
        self.rules = defaultdict(list)  # flag -> [(strip, add, condition regex)]
        with open(aff_path, encoding='utf-8') as f:
            for line in f:
                p = line.split()
                if len(p) >= 5 and p[0] == 'SFX':
                    strip = '' if p[2] == '0' else p[2]
                    add = '' if p[3] == '0' else p[3].split('/')[0]
                    self.rules[p[1]].append((strip, add, re.compile('(?:' + p[4] + ')$')))
        self.flags = defaultdict(str)  # lemma -> flags (all its lines)
        with open(dic_path, encoding='utf-8') as f:
            next(f, None)  # the count
            for line in f:
                line = line.strip()
                if not line:
                    continue
                word, _, flags = line.partition('/')
                self.flags[word] += flags
        self.cache = {}
        # Words listed without flags: hunspell-ru lists so the forms its
        # rules do not make, such as many genitive plurals (дел, лиц,
        # концов), apart from their lemma.
        self.bare = {fold(w) for w, f in self.flags.items() if not f}
        self.by_add = None
        self.sources_cache = {}

    def sources(self, form):
        """The listed words (ё written е) whose suffix rules make a form, the
        form itself among them when it is listed. hunspell-ru keeps the
        forms of many words with a fleeting vowel or a changing stem under
        another of their forms (углы, матери, пути) or alone (угла, пишу)."""
        got = self.sources_cache.get(form)
        if got is not None:
            return got
        if self.by_add is None:
            self.by_add = defaultdict(list)  # added text -> [(flag, strip, cond)]
            for flag, rules in self.rules.items():
                for strip, add, cond in rules:
                    self.by_add[fold(add)].append((flag, fold(strip), cond))
            self.folded = defaultdict(set)  # folded lemma -> lemmas
            for lemma in self.flags:
                self.folded[fold(lemma)].add(lemma)
        got = set()
        if form in self.folded:
            got.add(form)
        for cut in range(0, len(form)):
            add = form[len(form) - cut:]
            for flag, strip, cond in self.by_add.get(add, ()):
                base = form[:len(form) - cut] + strip
                for lemma in self.folded.get(base, ()):
                    if flag in self.flags[lemma] and cond.search(lemma):
                        got.add(base)
        self.sources_cache[form] = got
        return got

    def listed(self, forms, known):
        """The forms that are forms of the lemma (known) or listed words."""
        return {f for f in forms if f in known or f in self.bare}

    def known(self, lemma):
        return lemma in self.flags

    def forms(self, lemma):
        """Every form the rules give the lemma, ё written е."""
        got = self.cache.get(lemma)
        if got is not None:
            return got
        out = {fold(lemma)}
        for flag in set(self.flags.get(lemma, '')):
            for strip, add, cond in self.rules.get(flag, ()):
                if cond.search(lemma) and lemma.endswith(strip):
                    out.add(fold(lemma[:len(lemma) - len(strip)] + add))
        self.cache[lemma] = out
        return out


# ---------------------------------------------------------------- paradigms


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


# ---------------------------------------------------------------- Russian words

ADJ_FORMS = [('ая', ('ый', 'ий', 'ой'), 3), ('яя', ('ий',), 3), ('ое', ('ый', 'ой', 'ий'), 4),
             ('ее', ('ий',), 4), ('ые', ('ый', 'ой'), 2), ('ие', ('ий', 'ой'), 2),
             ('ый', ('ый',), 1), ('ий', ('ий',), 1), ('ой', ('ой',), 1)]
CYRILLIC_WORD = re.compile(r'^[а-яё]+(?:-[а-яё]+)*$')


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


# ---------------------------------------------------------------- Mueller

POS_NAMES = {'n': 'n', 'v': 'v', 'a': 'a', 'adv': 'd'}
# Sections of function words, taken where the hand-written source has no
# article: a cardinal numeral as written (thirteen: тринадцать), an
# ordinal and a pronoun that the Russian side declines as an adjective
# (another: другой), a preposition of one word with the case it governs
# (towards: к).
FUNCTION_POS = {'n-card': 'u', 'n-ord': 'a', 'pron': 'a', 'prep': 'p'}
PREPOSITION_CASE = {
    'к': 3, 'по': 3, 'для': 2, 'из': 2, 'от': 2, 'до': 2, 'без': 2, 'у': 2, 'около': 2,
    'после': 2, 'через': 4, 'сквозь': 4, 'над': 5, 'перед': 5, 'между': 5, 'при': 6,
    'о': 6, 'об': 6, 'против': 2, 'вокруг': 2, 'среди': 2, 'кроме': 2, 'вдоль': 2,
    'внутри': 2, 'вне': 2, 'мимо': 2, 'вместо': 2, 'ради': 2, 'благодаря': 3,
    'согласно': 3, 'вопреки': 3, 'насчет': 2, 'возле': 2, 'позади': 2, 'впереди': 2,
    'напротив': 2, 'среди': 2, 'в': 6, 'на': 6, 'с': 5, 'за': 5, 'под': 5}
POS_MARK = re.compile(r'(?:(?<=\s)|^)(?:\d+\.\s*)?_(n|v|a|adv|prep|cj|pron|int|interj|num|'
                      r'n-card|n-ord|p-p|pres-p|p)\.')
HOMONYM = re.compile(r'(?:(?<=\s)|^)_(I|II|III|IV|V|VI|VII|VIII)(?=[\s\[])')
# Labels that make a sense a poor first choice for present-day text.
POOR = {'уст', 'редк', 'ист', 'жарг', 'груб', 'шутл', 'библ', 'поэт', 'диал', 'шотл', 'арх',
        'презр', 'вульг', 'ирл', 'австрал', 'фам', 'неодобр', 'ирон', 'пренебр', 'сл',
        'attr', 'pl', 'церк', 'миф', 'бран', 'книжн', 'ритор', 'ав', 'с.-х', 'бот', 'зоол',
        'мор', 'воен', 'спорт', 'карт', 'муз', 'мед', 'юр', 'хим', 'геол', 'горн', 'анат',
        'метал', 'полигр', 'ам', 'школ', 'текст', 'охот', 'театр', 'архит'}
# Colloquial senses (_разг.) are ordinary ones: Mueller labels many everyday
# translations so.
SENSE = re.compile(r'(?:(?<=\s)|^)\d+\)\s*')


def dictd_number(text):
    n = 0
    alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'
    for ch in text:
        n = n * 64 + alphabet.index(ch)
    return n


def read_mueller(dict_path, index_path):
    with gzip.open(dict_path) as f:
        data = f.read()
    entries = []
    with open(index_path, encoding='utf-8') as f:
        for line in f:
            p = line.rstrip('\n').split('\t')
            if len(p) != 3 or p[0].startswith('00-database') or p[0].startswith('_'):
                continue
            start, size = dictd_number(p[1]), dictd_number(p[2])
            body = data[start:start + size].decode('utf-8', 'replace')
            lines = body.split('\n')
            # The index keys are in small letters; the body's first line is
            # the headword as written (Tom beside tom).
            head = lines[0].strip() if lines[0].strip().lower() == p[0].lower() else p[0]
            entries.append((head, ' '.join(l.strip() for l in lines[1:])))
    return entries


# The case a verb governs, as Mueller notes it after the wording: a
# pronoun of the right case (помогать (кому-л.), бояться (чего-л.)), after a
# preposition (нуждаться (в чём-л.)), or the English prepositions the verb
# takes with the Russian one (зависеть (on, upon от)).
GOVERNMENT_PRONOUNS = {'чего': 2, 'кому': 3, 'чему': 3, 'кем': 5, 'чем': 5, 'ком': 6, 'чём': 6,
                       'что': 4, 'кого': 2}
GOVERNMENT_PREPOSITIONS = {'в', 'во', 'на', 'о', 'об', 'от', 'из', 'к', 'с', 'за', 'над', 'для',
                           'у', 'по', 'против', 'перед', 'без', 'до', 'под', 'через', 'при'}
GOVERNMENT = re.compile(
    r'(?<=[а-яё]) \((?:((?:[a-z]+, )*[a-z]+),? (?:- )?)?(?:([а-яё]+) )??'
    r'([а-яё]+)(-л\.)?(?:, (?:кого|чего|кому|чему|кем|чем|что)-л\.)?\)'
    r'(?=\s*(?:[;,]|$|\d+[.)]|_|\())')
GOVERNMENT_MARK = re.compile(r'^\+([а-я]*)([2-6])((?:\.[a-z]+)*)$')


def government_mark(m):
    """The marker a government note becomes (+в6, +3, +от2.on.upon), or the
    note itself when it notes no case."""
    english, preposition, word, placeholder = m.groups()
    if placeholder:
        case = GOVERNMENT_PRONOUNS.get(word)
        if case is None or (preposition is None and word in ('что', 'кого')):
            return m.group(0)  # the plain accusative, or a case kого-л. leaves open
        if preposition is not None:
            if preposition not in GOVERNMENT_PREPOSITIONS:
                return m.group(0)
            if word == 'кого' and preposition in ('на', 'в', 'во', 'за', 'через', 'под'):
                case = 4
    elif english and word in PREPOSITION_CASE and word not in ('в', 'на', 'с', 'за', 'под'):
        preposition, case = word, PREPOSITION_CASE[word]
    else:
        return m.group(0)
    preposition = 'в' if preposition == 'во' else preposition or ''
    tail = ''.join('.' + e for e in english.split(', ')) if english else ''
    return ' +%s%d%s' % (fold(preposition), case, tail)


def bare_wording(words):
    return split_government(words)[0]


def split_government(words):
    """(the words of a wording, (preposition, case, English prepositions) or
    None): a verb's wording may end on the marker of the case it governs."""
    if words and words[-1].startswith('+'):
        m = GOVERNMENT_MARK.match(words[-1])
        if m:
            return words[:-1], (m.group(1), int(m.group(2)), m.group(3).split('.')[1:])
        return words[:-1], None
    return words, None


def clean(text):
    text = GOVERNMENT.sub(government_mark, text)
    text = re.sub(r'\[[^\]]*\]', ' ', text)     # transcriptions
    text = re.sub(r'\{[^}]*\}', ' ', text)      # cross-reference notes
    for _ in range(3):
        text = re.sub(r'\([^()]*\)', ' ', text)  # glosses
    return re.sub(r'\s+', ' ', text).strip()


def sense_texts(section):
    """The senses of a section: text after the numbers 1), 2), …"""
    parts = SENSE.split(section)
    senses = [s.strip() for s in parts[1:]] if len(parts) > 1 else [section.strip()]
    if len(parts) > 1 and parts[0].strip() and not parts[0].strip().startswith('_'):
        senses.insert(0, parts[0].strip())
    return [s for s in senses if s]


def labels_of(sense):
    labels = []
    while True:
        m = re.match(r'_([^\s.]+(?:\.[^\s.]+)*)\.\s*', sense)
        if not m:
            return labels, sense
        labels.append(m.group(1))
        sense = sense[m.end():]


def alternatives(sense):
    """The Russian wordings of a sense before its examples, each a word list."""
    out = []
    sense = re.sub(r'\s+и\s+(?:пр|т\.\s*п|т\.\s*д)\.', '', sense)
    for chunk in sense.split(';'):
        chunk = chunk.strip()
        if not chunk or '=' in chunk or 'см.' in chunk or english_example(chunk):
            break
        for item in chunk.split(','):
            # A wording may end on the marker of the case its verb governs,
            # which stays its last word.
            words = item.strip().lower().split()
            mark = words[-1:] if words and GOVERNMENT_MARK.match(words[-1]) else []
            words = words[:len(words) - len(mark)]
            if re.search(r'[A-Za-z]', ' '.join(words)):
                continue  # a Latin label or note (predic, smb.), not a wording
            if words and len(words) <= 8 and all(CYRILLIC_WORD.match(w) for w in words):
                if not any(w in ('и', 'т.п', 'или') for w in words):
                    out.append(words + mark)
    return out


def english_example(chunk):
    """Whether a chunk of a sense is an English example with its translation
    (to be afraid of smth. бояться): an item with Latin text followed by
    Cyrillic. An item of Latin alone (a label such as predic) is not one."""
    for item in chunk.split(','):
        m = re.search(r'[A-Za-z]', item)
        if m and re.search(r'[а-яё]', item[m.start():], re.I):
            return True
    return False


# Words a phrase may hold besides frequent ones: particles, prepositions,
# articles and the like, which WordNet does not count.
PHRASE_FUNCTION_WORDS = {
    'a', 'an', 'the', 'to', 'of', 'in', 'on', 'at', 'by', 'for', 'from', 'with', 'into',
    'onto', 'upon', 'about', 'up', 'down', 'out', 'off', 'over', 'back', 'away', 'along',
    'through', 'after', 'as', 'than', 'that', 'this', 'other', 'all', 'any', 'some',
    'no', 'not', 'one', 'it', 'its', 'least', 'most', 'such', 'well', 'so', 'and', 'or',
    'under', 'behind', 'around', 'across', 'against', 'between', 'without', 'within',
    'ahead', 'apart', 'aside', 'together', 'forward', 'due', 'order', 'course', 'hand'}
# The words a fixed phrase of words as written may begin with: prepositions
# and linking words (on the other hand, as follows, due to, at least).
PHRASE_LEADS = {'a', 'as', 'at', 'by', 'due', 'for', 'from', 'in', 'of', 'on', 'out', 'to',
                'under', 'with', 'without', 'after', 'over', 'so', 'such', 'up', 'all'}
# At most this many phrases of the entries join one section, the most
# frequent first.
PHRASES_PER_SECTION = 40
PHRASE_ITEM = re.compile(r"^(?:to\s+)?([a-z]+(?:\s+[a-z]+){1,4})\s+([а-яё].*)$")


def inner_phrases(key, pos, section_senses):
    """The phrases inside an entry's section, (English words, Russian words):
    verb + particle or preposition (count on рассчитывать на), fixed verb
    phrases (take place происходить) and phrases that begin with a
    preposition or a linking word (on the other hand с другой стороны).
    Only the first wording of each, and only phrases that hold the headword
    and no placeholder (smb., smth., one's)."""
    out = []
    for sense in section_senses:
        for chunk in sense.split(';'):
            m = PHRASE_ITEM.match(chunk.strip())
            if not m:
                continue
            english = m.group(1).split()
            if key not in english or any(w in ('smb', 'smth', 'one', 'oneself') for w in english):
                continue
            russian = []
            for w in m.group(2).split(',')[0].split():
                w = w.strip('.!?:').lower()
                if not CYRILLIC_WORD.match(w):
                    break
                russian.append(w)
            if russian and len(russian) <= 8 and not any(w in ('или', 'и', 'см') for w in russian):
                out.append((english, russian))
    return out


def parse_sections(body):
    """(pos, [senses]) for each part of speech of each homonym, in order;
    pos 'ref' with the target word for a cross-reference."""
    body = clean(body)
    out = []
    chunks = HOMONYM.split(body)
    texts = [chunks[0]] + [chunks[i + 1] for i in range(1, len(chunks) - 1, 2)]
    for text in texts:
        text = text.strip()
        if not text:
            continue
        marks = list(POS_MARK.finditer(text))
        if not marks:
            m = re.match(r'=\s*([A-Za-z][A-Za-z\'-]*)', text)
            if m:
                out.append(('ref', m.group(1).lower()))
            continue
        for i, m in enumerate(marks):
            end = marks[i + 1].start() if i + 1 < len(marks) else len(text)
            section = text[m.end():end].strip()
            pos = m.group(1)
            if section.startswith('от ') or re.match(r'(_\S+\s+)*от\s', section):
                out.append(('form', pos))
                continue
            r = re.match(r'=\s*([A-Za-z][A-Za-z\'-]*)', section)
            if r:
                out.append(('ref:' + pos, r.group(1).lower()))
                continue
            out.append((pos, sense_texts(section)))
    return out


# ---------------------------------------------------------------- WordNet


def read_wordnet(folder):
    """English nouns whose most frequent sense is a person or an animal, and
    the tagged-sense count of every word by part of speech."""
    animate, frequency = set(), defaultdict(int)
    if not folder or not os.path.isdir(folder):
        return animate, frequency
    lexfile = {}
    try:
        with open(os.path.join(folder, 'data.noun'), encoding='latin-1') as f:
            for line in f:
                if line.startswith(' '):
                    continue
                p = line.split(' ', 3)
                lexfile[p[0]] = p[1]
        with open(os.path.join(folder, 'index.noun'), encoding='latin-1') as f:
            for line in f:
                if line.startswith(' '):
                    continue
                p = line.split()
                offsets = [x for x in p if len(x) == 8 and x.isdigit()]
                if offsets and lexfile.get(offsets[0]) in ('18', '05'):
                    animate.add(p[0])
        with open(os.path.join(folder, 'cntlist.rev'), encoding='latin-1') as f:
            for line in f:
                p = line.split()
                if len(p) == 3 and '%' in p[0]:
                    lemma, _, rest = p[0].partition('%')
                    pos = {'1': 'n', '2': 'v', '3': 'a', '4': 'd', '5': 'a'}.get(rest[:1])
                    if pos:
                        frequency[(lemma, pos)] += int(p[2])
    except OSError:
        pass
    return animate, frequency


# ---------------------------------------------------------------- sources

KEY = re.compile(r'^[\x21-\x7e]{1,40}$')


def source_lines(path):
    """(line number, text) of every line of a hand-written source that holds
    more than a comment; `#` starts a comment."""
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#')[0].strip()
            if text:
                yield number, text


def read_aspect_pairs(path):
    """imperfective -> perfective, from lines "IMPERFECTIVE PERFECTIVE"."""
    out = {}
    if not path:
        return out
    for number, text in source_lines(path):
        p = text.split()
        if len(p) != 2 or not CYRILLIC_WORD.match(p[0]) or fold(p[0]) in out or not (
                CYRILLIC_WORD.match(p[1]) or re.fullmatch(r'[а-яё]+/v3[^/\s]*/[^/\s]+/[^/\s]+', p[1])):
            sys.exit('%s:%d: write "imperfective perfective" (or the perfective with its '
                     'codes, в/v34/б9/б9), each imperfective once'
                     % (path, number))
        out[fold(p[0])] = fold(p[1])
    return out


def perfective_by_forms(hunspell, verb):
    """Whether hunspell's forms show a verb perfective: a past verbal adverb
    (открыв) and no present one (открывая)."""
    if not hunspell.known(verb):
        return False
    forms = hunspell.forms(verb) - {fold(verb)}
    past = any(f.endswith(('в', 'вши', 'вшись')) for f in forms)
    present = any(f.endswith(('я', 'ясь')) or (f.endswith(('а', 'ась'))
                                               and not f.endswith(('ла', 'лась')))
                  for f in forms)
    return past and not present


def aspect_related(imperfective, perfective):
    """Whether two verbs may be an aspect pair by their letters: a prefix
    (делать, сделать) or a suffix (решать, решить; показывать, показать)."""
    if perfective.endswith(imperfective):
        return len(perfective) - len(imperfective) <= 4
    common = 0
    while (common < min(len(imperfective), len(perfective))
           and imperfective[common] == perfective[common]):
        common += 1
    return (common >= 3 and common >= len(perfective) - 5
            and imperfective.endswith(('ать', 'ять', 'аться', 'яться'))
            and perfective.endswith(('ать', 'ять', 'ить', 'еть', 'уть', 'ыть',
                                     'аться', 'яться', 'иться', 'уться')))


# Imperfectives whose prefixed verbs are no aspect partners: the prefix
# adds a meaning of its own (посидеть is "sit a while", not the act of
# сидеть), so a completed past of them is no perfective.
STATIVE_VERBS = {'работать', 'сидеть', 'стоять', 'лежать', 'гулять', 'играть', 'спать',
                 'жить', 'ждать', 'думать', 'говорить', 'любить', 'знать', 'молчать',
                 'ходить', 'ездить', 'бегать', 'летать', 'плавать', 'носить', 'водить',
                 'возить', 'хотеть', 'бояться', 'верить', 'помнить', 'значить', 'стоить',
                 'болеть', 'жалеть', 'смеяться', 'плакать', 'держать', 'иметь', 'быть'}
# Perfectives whose short participle is an everyday adjective of its own
# (уверен: sure); read back from Russian the participle would outrank it.
SHORT_FORM_ADJECTIVES = {'уверить'}
# Prefixes that make a perfective partner of a simple verb.
ASPECT_PREFIXES = ('с', 'со', 'на', 'по', 'про', 'вы', 'за', 'о', 'об', 'у', 'при', 'раз',
                   'рас', 'из', 'ис', 'от', 'под', 'пере')


def prefixed_partner(imperfective, perfective):
    """Whether a verb is an imperfective with an aspect prefix (делать,
    сделать): the imperfective a simple verb (no prefix of its own that
    hunspell shows by the verb without it), not one of a state."""
    if imperfective in STATIVE_VERBS or not perfective.endswith(imperfective):
        return False
    return perfective[:len(perfective) - len(imperfective)] in ASPECT_PREFIXES


# Imperfective suffixes and the perfective endings they alternate with.
SUFFIX_PAIRS = [('ывать', ('ать',)), ('ивать', ('ать', 'ить')), ('влять', ('вить',)),
                ('блять', ('бить',)), ('плять', ('пить',)), ('млять', ('мить',)),
                ('чать', ('тить', 'чить')), ('щать', ('тить', 'стить')),
                ('жать', ('зить', 'дить', 'жить')), ('шать', ('сить', 'шить')),
                ('ять', ('ить',)), ('ать', ('ить',))]


def suffixed_perfectives(imperfective):
    """The verbs an imperfective's suffix alternates with (решать, решить;
    показывать, показать; отправлять, отправить; отвечать, ответить):
    candidates, each to be checked against hunspell (читать makes читить,
    which hunspell does not know; стоить is no perfective)."""
    reflexive = ''
    verb = imperfective
    if verb.endswith(('ся', 'сь')):
        verb, reflexive = verb[:-2], 'ся'
    for suffix, endings in SUFFIX_PAIRS:
        if verb.endswith(suffix) and not verb.endswith('авать') and len(verb) - len(suffix) >= 3:
            stem = verb[:len(verb) - len(suffix)]
            return [stem + e + reflexive for e in endings]
    return []


def hand_written_keys(path):
    keys = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            p = line.split('#')[0].split()
            if len(p) == 2 and p[0] == 'article':
                keys.add(p[1])
    return keys


def read_irregular(path):
    """The past forms and participles of the irregular verbs."""
    forms = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            p = line.split('#')[0].split()
            for field in p[1:]:
                forms.update(x for x in field.split(',') if x)
            if p:
                forms.discard(p[0])
    return forms


def read_irregular_all(path):
    """Every form of the irregular-verb table, base forms too."""
    forms = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            for field in line.split('#')[0].split():
                forms.update(x for x in field.split(',') if x)
    return forms


def read_overrides(paths):
    """key -> [(pos, [alternatives])], in file order, from every file of
    `paths`, and (key, pos) -> "file:line". A word's part of speech may be
    chosen once in all of them."""
    return read_override_lines((path, number, text) for path in paths
                               for number, text in source_lines(path))


def read_override_lines(lines):
    """read_overrides of (path, line number, text) triples."""
    out = defaultdict(list)
    where = {}
    if True:
        for path, number, text in lines:
            head, _, rest = text.partition(':')
            p = head.split()
            if len(p) != 2 or p[1] not in POS_NAMES or not rest.strip() \
                    or not KEY.match(p[0]):
                sys.exit('%s:%d: write "word pos: translation[, translation]"' % (path, number))
            pos = POS_NAMES[p[1]]
            if (p[0], pos) in where:
                sys.exit('%s:%d: "%s %s" is chosen already at %s'
                         % (path, number, p[0], p[1], where[(p[0], pos)]))
            where[(p[0], pos)] = '%s:%d' % (path, number)
            alts = [a.split() for a in rest.split(',') if a.split()]
            out[p[0]].append((pos, alts))
    return out, where


PHRASE_WORD = re.compile(r'^[^/\s]+/[^/\s]*(/[^/\s]*){0,2}$')


def read_phrases(path):
    """[(english words, [russian words with their codes, ...])] of the
    phrase source: "PHRASE = TRANSLATION[, TRANSLATION]", in file order; a
    verb phrase's second translation is its perfective (give up: бросать,
    бросить)."""
    if not path:
        return []
    return read_phrase_lines(path, source_lines(path))


def read_phrase_lines(path, lines):
    """read_phrases of the (line number, text) pairs of the file `path`."""
    out = []
    seen = {}
    for number, text in lines:
        english, sep, russian = text.partition('=')
        words = english.split()
        alts = [a.split() for a in russian.split(',')]
        if not sep or not 2 <= len(words) <= 8 or not 1 <= len(alts) <= 2 \
                or not all(1 <= len(tr) <= 8 for tr in alts):
            sys.exit('%s:%d: write "phrase of 2 to 8 words = translation of 1 to 8 words'
                     '[, perfective]"' % (path, number))
        if not all(KEY.match(w) and w == w.lower() for w in words):
            sys.exit('%s:%d: a phrase holds lower-case printable ASCII words' % (path, number))
        bad = [w for tr in alts for w in tr if not PHRASE_WORD.match(w)]
        if bad:
            sys.exit('%s:%d: "%s": write each Russian word as text/attrs[/code1[/code2]]'
                     % (path, number, bad[0]))
        phrase = ' '.join(words)
        if phrase in seen:
            sys.exit('%s:%d: "%s" is written already at line %d'
                     % (path, number, phrase, seen[phrase]))
        seen[phrase] = number
        out.append((words, [[fold(w) for w in tr] for tr in alts]))
    return out


def attach_phrases(lines, phrases):
    """Adds the hand-written phrases to the dictionary source `lines` (a
    list, changed in place) as groups of their first word's article, in a
    homonym section of their own after the article's sections, so that the
    word's own readings keep their order. A phrase the article holds already
    keeps that translation. Returns (attached, already held, new articles)."""
    starts = [i for i, l in enumerate(lines) if l.startswith('article ')]
    where = {lines[i].split()[1]: n for n, i in enumerate(starts)}
    by_key = defaultdict(list)
    for words, tr in phrases:
        by_key[words[0]].append((words[1:], tr))
    attached = held = new = 0
    inserts = []  # (line index, lines)
    tail = []
    for key, groups in by_key.items():
        n = where.get(key)
        have = set()
        if n is not None:
            end = starts[n + 1] if n + 1 < len(starts) else len(lines)
            for l in lines[starts[n]:end]:
                p = l.split()
                if p[:1] == ['group']:
                    have.add(' '.join(p[1:]))
        fresh = [g for g in groups if ' '.join(g[0]) not in have]
        held += len(groups) - len(fresh)
        if not fresh:
            continue
        fresh.sort(key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
        section = ['  head']
        for rest, alts in fresh:
            section += ['    group ' + ' '.join(rest)] + ['      tr ' + ' '.join(tr) for tr in alts]
        attached += len(fresh)
        if n is None:
            new += 1
            tail += ['article ' + key] + section + ['']
            continue
        at = end
        while at > starts[n] + 1 and (not lines[at - 1].strip() or
                                       lines[at - 1].lstrip().startswith('#')):
            at -= 1
        inserts.append((at, section))
    for at, section in sorted(inserts, reverse=True):
        lines[at:at] = section
    if tail:
        lines += ['# Phrases of the hand-written phrase source whose first word has no',
                  '# article of its own.', ''] + tail
    return attached, held, new


def verb_marks(translation):
    """The verb marks (aspects) of the verb words of a translation."""
    marks = set()
    for word in translation:
        parts = word.split('/')
        if len(parts) > 1 and len(parts[1]) > 1 and parts[1][0] in 'vw':
            marks.add(parts[1][1])
    return marks


def merge_override(chosen, article):
    """The sections of an article whose override chose `chosen`: the chosen
    parts of speech first, in the override's order, each with the chosen
    translations and then the article's own ones that differ; then the
    article's other parts of speech in their order."""
    article = dict(article)
    out = []
    for pos, first in chosen:
        translations = article.pop(pos, [])
        # A verb keeps its other senses only in the aspects the override
        # gives: a perfective of another sense must not stand in for a
        # perfective the override left out (искать, not обшарить). A noun
        # whose plural row is its singular one found no plural: left out.
        aspects = set().union(*(verb_marks(t) for t in first))
        kept = [t for t in translations if t not in first and verb_marks(t) <= aspects
                and not no_plural_found(t)]
        out.append((pos, first + kept))
    return out + list(article.items())


def no_plural_found(translation):
    parts = translation[0].split('/') if translation else []
    return len(parts) == 4 and parts[1][:1] == 'n' and parts[2] and parts[2] == parts[3]


def english_base_candidates(word):
    """Bases an -s, -ed or -ing form may come from, with the ending's kind."""
    out = []
    if word.endswith('ies') and len(word) > 4:
        out.append((word[:-3] + 'y', 's'))
    if word.endswith('es') and len(word) > 4:
        out.append((word[:-2], 's'))
    if word.endswith('s') and not word.endswith('ss') and len(word) > 3:
        out.append((word[:-1], 's'))
    for end in ('ed', 'ing'):
        if word.endswith(end) and len(word) > len(end) + 2:
            b = word[:-len(end)]
            out += [(b, 'v'), (b + 'e', 'v')]
            if len(b) > 2 and b[-1] == b[-2]:
                out.append((b[:-1], 'v'))
            if end == 'ed' and b.endswith('i'):
                out.append((b[:-1] + 'y', 'v'))
    return out


def hunspell_lemmas(hunspell):
    """hunspell's lemmas by their folded spelling."""
    lemmas = {}
    for lemma in hunspell.flags:
        lemmas.setdefault(fold(lemma), lemma)
    return lemmas


def coded_one_word_translations(imported):
    """(headword key, translation text, its parts split at "/") of every
    one-word translation of the imported articles."""
    for key, sections in imported.items():
        for _, translations in sections:
            for tr in translations:
                if len(tr) == 1:
                    yield key, tr[0], tr[0].split('/')


def check_paradigms(imported, paradigms, hunspell):
    """Generates every form of each imported one-word noun, adjective and
    verb from its codes and counts the words all of whose forms hunspell
    knows (as forms of the lemma, or as words it spells). Words written with their codes in the override file count too."""
    lemmas = hunspell_lemmas(hunspell)
    checked = passing = verbs_checked = verbs_passing = 0
    failing = []
    for key, text, parts in coded_one_word_translations(imported):
        if len(parts) < 3 or not parts[1] or parts[1][0] not in 'navw':
            continue
        stem, attrs, codes = parts[0], parts[1], [c for c in parts[2:] if c]
        kind = attrs[0]
        if kind == 'n':
            rows = [paradigms.row('33', c) for c in codes]
            first = rows[0] if rows else None
        elif kind == 'a':
            rows = [paradigms.row('22', codes[0], sub) for sub in '1234']
            first = rows[0]
        else:
            group = '4б' if kind == 'w' else '4а'
            rows = [paradigms.row(group, codes[0])]
            first = rows[0]
        if not rows or None in rows or first is None:
            continue
        if kind in 'vw':
            # Every form the synthesis makes of it, by its aspect.
            checked += 1
            verbs_checked += 1
            lemma = lemmas.get(fold(stem + first[0]))
            known = hunspell.forms(lemma) if lemma else set()
            if known and verb_fit(paradigms, stem, group, codes[0],
                                  attrs[1:2] in ('3', '4'), known, hunspell,
                                  codes[0] in SHOWN_IMPERATIVE)[0]:
                passing += 1
                verbs_passing += 1
            else:
                failing.append('%s: %s' % (key, text))
            continue
        checked += 1
        lemma = lemmas.get(fold(stem + first[0]))
        known = hunspell.forms(lemma) if lemma else set()
        if kind == 'n' and codes[0] in ADJECTIVAL:
            for end in ('ый', 'ий', 'ой'):
                adjective = lemmas.get(stem + end)
                if adjective:
                    known = known | hunspell.forms(adjective)
        forms = {fold(stem + e) for r in rows for e in r[:6]}
        if kind == 'n' and not parts[2]:
            # A noun of the plural alone (деньги, выборы).
            lemma = stem + first[0]
            known = hunspell.forms(lemma) if hunspell.known(lemma) else {lemma}
            if plural_only_fits(hunspell, lemma, stem, forms, known,
                                codes[0] in ADJECTIVAL):
                passing += 1
            else:
                failing.append('%s: %s' % (key, text))
            continue
        if known and hunspell.listed(forms, Accepted(hunspell, known, forms)) == forms:
            passing += 1
        else:
            failing.append('%s: %s' % (key, text))
    return checked, passing, failing, verbs_checked, verbs_passing


def participle_of(stem, suffix):
    """The long past passive participle the synthesis builds from a class's
    suffix (column 4 of group 40): н and ен take -нный, т -тый."""
    return fold(stem + suffix + ('ный' if suffix.endswith('н') else 'ый'))


def check_passive_forms(imported, paradigms, hunspell):
    """The forms the synthesis builds of an imported verb for a passive,
    beyond its conjugation: the reflexive present and past of the third
    person (дом строится: the verb's row of 4б) and, of a perfective, the
    past passive participle with its short forms (открытая, открыт: columns
    4 of 40 and 4-7 of 25). Each kind is
    checked where hunspell lists that kind for the verb: the reflexive
    where it knows the verb with -ся, the participle where it knows the one
    the class makes or another past passive participle of the same stem.
    Returns {kind: (checked, passing, [failing])} and the count of verbs
    whose participle hunspell lists in no form."""
    lemmas = hunspell_lemmas(hunspell)
    participles = sorted(f for f in lemmas if f.endswith(('нный', 'тый')))
    result = {'reflexive': [0, 0, []], 'participle': [0, 0, []]}
    unlisted = 0
    seen = set()
    for key, text, parts in coded_one_word_translations(imported):
        if len(parts) < 3 or not parts[1] or parts[1][0] != 'v' or not parts[2]:
            continue
        stem, code = parts[0], parts[2]
        row, reflexive = paradigms.row('4а', code), paradigms.row('4б', code)
        built, short = paradigms.row('40', code), paradigms.row('25', code)
        if row is None or (stem, code) in seen:
            continue
        seen.add((stem, code))
        infinitive = lemmas.get(fold(stem + row[0]))
        if infinitive is None:
            continue
        own = lemmas.get(fold(stem + row[0]) + ('сь' if row[0].endswith(('и', 'е')) else 'ся'))
        if reflexive and own:
            # The passive is written in the third person: the
            # infinitive, the present and the past (columns 1-7).
            forms = {fold(stem + e) for e in reflexive[:7]}
            check = Accepted(hunspell, hunspell.forms(own), forms)
            got = result['reflexive']
            got[0] += 1
            if all(f in check for f in forms):
                got[1] += 1
            else:
                got[2].append('%s: %s' % (key, text))
        # The participle reading is a perfective's (открытая дверь).
        if parts[1][1:2] == '3' and built and len(built) > 3 and built[3]:
            made = participle_of(stem, built[3])
            at = bisect.bisect_left(participles, fold(stem))
            others = []
            while at < len(participles) and participles[at].startswith(fold(stem)):
                if len(participles[at]) <= len(made) + 2:
                    others.append(participles[at])
                at += 1
            if made not in lemmas and not others:
                unlisted += 1
                continue
            got = result['participle']
            got[0] += 1
            forms = {made}
            if short:
                forms |= {fold(stem + e) for e in short[3:7] if e}
            known = hunspell.forms(lemmas[made]) if made in lemmas else set()
            if known and all(f in known or f in hunspell.bare for f in forms):
                got[1] += 1
            else:
                got[2].append('%s: %s (%s)' % (key, text, made))
    return result, unlisted


def build(args):
    # The hand-written sources first: a fault in one stops the import at
    # once, before the packages are read.
    hand = hand_written_keys(args.hand)
    irregular = read_irregular(args.irregular)
    overrides, override_lines = read_overrides(args.overrides)
    phrases = read_phrases(args.phrases)
    hunspell = Hunspell(args.aff, args.dic)
    paradigms = Paradigms(args.paradigms)
    russian = Russian(Matcher(paradigms, hunspell))
    animate, frequency = read_wordnet(args.wordnet)
    aspect_pairs = read_aspect_pairs(args.aspect_pairs)
    # A pair whose verbs no paradigm row makes (yet) is listed in the report.
    # The verbs of the table may take the classes written for single verbs
    # (взять, прийти), which the words of the entries never take.
    unfit_pairs = [(i, p) for i, p in aspect_pairs.items()
                   if not russian.m.verb(i) or ('/' not in p and not russian.m.verb(p, True, True))]

    entries = read_mueller(args.mueller, args.mueller_index)
    parsed = {}
    # Keys whose article comes from a headword written with a capital alone
    # (Tom, English): marked in the output, so that a proper name of
    # content/names.txt replaces it rather than standing beside it.
    capitalised = set()
    for head, body in entries:
        key = head.strip()
        lower = key.lower()
        if lower in parsed and key != lower:
            continue
        if key != lower:
            capitalised.add(lower)
        else:
            capitalised.discard(lower)
        parsed[lower] = parse_sections(body)

    pos_of = {k: {s[0] for s in v} for k, v in parsed.items()}

    def adjective_first(key):
        """Whether WordNet counts an -ed form as an adjective at least five
        times and at least as often as any verb it may come from (tired)."""
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}  # used: use; tired: tire; planned: plan
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 5 and count >= max(verbs, default=0)

    def adjective_of_its_own(key):
        """Whether WordNet counts an -ed form as an adjective at least ten
        times and a third as often as its verb (married, related; not
        used)."""
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 10 and 3 * count >= max(verbs, default=0)

    def inflected(key, sections):
        own = {s[0] for s in sections}
        # A form with noun or adjective sections of its own keeps them where
        # the word is more often that (tired, married, physics). An irregular form that is a
        # frequent verb of its own keeps that verb (lay beside the past of
        # lie).
        content = own & {'n', 'a'}
        if key.endswith('ing') or (
                key.endswith('ed') and not adjective_first(key) and not adjective_of_its_own(key)):
            # The English analysis reads a word with an article of its own
            # as that word alone: an -ing form keeps to the verb (she is
            # feeling), and so does an -ed form that WordNet counts as an
            # adjective less often than its verb (used, married).
            content = set()
        if own & set(FUNCTION_POS) and not own & {'n', 'v', 'a', 'form'}:
            return False  # a preposition or pronoun of its own (towards)
        if key in irregular:
            # A noun of its own (thought, wound) keeps its section too: the
            # analysis reaches it through its plural (thoughts).
            return not (('v' in own and frequency.get((key, 'v'), 0) >= 20)
                        or ('n' in own and frequency.get((key, 'n'), 0) >= 5))
        if any(s[0] == 'form' for s in sections) and not content:
            return True
        for base, kind in english_base_candidates(key):
            have = pos_of.get(base, set()) | ({'n', 'v'} if base in hand else set())
            if kind == 's' and have & {'n', 'v'} and not (
                    content and frequency.get((base, 'v'), 0) < 5
                    and frequency.get((key, 'n'), 0) >= 1):
                return True
            if kind == 'v' and 'v' in have and not content:
                return True
        return False

    def verbal_noun_of_its_own(key, sections):
        """Whether an -ing form keeps the noun section of its article
        (meeting: встреча, setting: обстановка, screening: скрининг): the
        English analysis finds the verb's forms beside it, and the rules read
        the neighbours to choose. Only a form WordNet tags as a noun at all
        (not taking: захват, saying: поговорка), and not one it counts as an
        adjective more often than a noun (following, living), nor the forms
        the rules settle themselves (being, having)."""
        if not key.endswith('ing') or len(key) < 6 or key in ('being', 'having'):
            return False
        if 'n' not in {s[0] for s in sections}:
            return False
        nouns = frequency.get((key, 'n'), 0)
        return nouns >= 1 and frequency.get((key, 'a'), 0) <= nouns

    perfectives = 0  # imported verbs given their perfective

    def perfective_partner(verb, wordings_of_sense, wordings_of_entry=()):
        """The dictionary words of the perfective partner of an imperfective
        verb, or None: one of the sense's wordings that is its aspect partner
        by a prefix or a suffix (hunspell lists a past verbal adverb of it
        and no present one), else the table's, else the perfective its
        suffix makes (решать, решить; показывать, показать; отправлять,
        отправить), else a wording of another sense of the entry that is
        the verb with a prefix (писать, написать)."""
        nonlocal perfectives
        if perfective_by_forms(hunspell, verb):
            return None
        candidates = [w for w in wordings_of_sense
                      if w != verb and aspect_related(verb, w) and perfective_by_forms(hunspell, w)]
        if verb in aspect_pairs:
            candidates.append(aspect_pairs[verb])
        candidates += [w for w in suffixed_perfectives(verb)
                       if perfective_by_forms(hunspell, w) and w not in SHORT_FORM_ADJECTIVES]
        candidates += [w for w in wordings_of_entry
                       if prefixed_partner(verb, w) and perfective_by_forms(hunspell, w)]
        for w in candidates:
            if '/' in w:
                perfectives += 1
                return [w]  # written with its codes
            pf = russian.translate('v', [w], None, perfective=True,
                                   every_class=w == aspect_pairs.get(verb))
            if pf:
                perfectives += 1
                return pf
        return None

    wordings = defaultdict(int)  # sections by the wording they got
    frequent_wordings = defaultdict(int)  # of words WordNet counts 5 times
    lost_first = []  # (WordNet count, key, pos, first wording) a paradigm missed

    governed_phrases = []  # (government, translations) of the last wording taken

    def first_translation(pos, senses, animate_word):
        """The first usable wording: the senses with no poor label first."""
        ordered = []
        for sense in senses:
            labels, text = labels_of(sense)
            poor = any(l in POOR for l in labels)
            ordered.append((poor, text))
        ordered = [t for p, t in ordered if not p] + [t for p, t in ordered if p]
        entry_wordings = [a[0] for text in ordered for a in map(bare_wording, alternatives(text))
                          if len(a) == 1]
        aimed = None  # the first wording of all: what the section should get
        for text in ordered:
            if text.startswith('от '):
                continue  # a form of another word (_pl. от datum)
            marked = alternatives(text)
            alts = [bare_wording(a) for a in marked]
            if aimed is None and alts:
                aimed = alts[0]
            for i, words in enumerate(alts):
                if all('/' in w for w in words):
                    tr.append([fold(w) for w in words])  # codes written by hand
                    continue
                got = russian.translate(pos, marked[i], animate_word)
                if not got:
                    continue
                result = [got]
                # A verb's aspect pair: its perfective among the wordings of
                # the sense (делать, сделать; решать, решить), else from the
                # table of pairs.
                government = split_government(marked[i])[1] if pos == 'v' else None
                if pos == 'v' and len(words) == 1:
                    pf = perfective_partner(words[0], [a[0] for a in alts if len(a) == 1],
                                            entry_wordings)
                    if pf:
                        result.append(governed(pf, government)
                                      if government and not government[2] else pf)
                if government and government[2]:
                    governed_phrases.append((government, [governed(t, government) for t in result]))
                got = 'first' if words == aimed else 'later'
                wordings[got] += 1
                if frequency.get((key, pos), 0) >= 5:
                    frequent_wordings[got] += 1
                if got == 'later':
                    lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
                return result
        if aimed is not None:
            wordings['none'] += 1
            if frequency.get((key, pos), 0) >= 5:
                frequent_wordings['none'] += 1
            lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
        return None

    articles = {}  # key -> [(pos, [translations])]
    groups = defaultdict(list)  # first word -> [(rest words, pos, translations)]
    skipped_inflected = 0

    def resolve(sections, depth=0, allow_refs=True):
        out = []
        for s in sections:
            pos = s[0]
            if pos.startswith('ref') and depth == 0 and allow_refs:
                target = parsed.get(s[1])
                if target:
                    want = pos[4:] if ':' in pos else None
                    for t in resolve(target, 1):
                        if want is None or t[0] == POS_NAMES.get(want):
                            out.append(t)
                continue
            if pos in POS_NAMES:
                out.append((POS_NAMES[pos], s[1]))
            elif pos in FUNCTION_POS:
                out.append((FUNCTION_POS[pos], s[1]))
        return out

    # Phrases inside the entries, by their first word: (rest, pos, [tr]).
    inner = defaultdict(list)
    # The noun senses of the -ing headwords left to the analysis (feeling).
    ing_nouns = {}

    def frequent_word(word):
        return word in PHRASE_FUNCTION_WORDS or sum(
            frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd')) >= 10

    # A phrase written by hand is given as written there, never as the
    # entries word it.
    hand_phrases = {tuple(words) for words, _ in phrases}

    def take_inner_phrases(key, sections):
        for pos, senses in resolve(sections, allow_refs=False):
            for english, words in inner_phrases(key, pos, senses):
                if not all(frequent_word(w) for w in english) or len(english) > 8:
                    continue
                if tuple(english) in hand_phrases:
                    continue
                if pos != 'v' and english[0] not in PHRASE_LEADS:
                    continue  # a noun phrase, which words as written would not inflect
                if pos == 'v' and english[0] == key:
                    tried, passed = russian.tried, russian.passed
                    tr = russian.translate('v', words, None)
                    russian.tried, russian.passed = tried, passed
                    if not tr:
                        continue
                else:
                    pos = 'd'  # a fixed phrase: its words as written
                    tr = [dict_word(w) + '/d' for w in words if dict_word(w)]
                    if len(tr) != len(words):
                        continue
                inner[english[0]].append((english[1:], pos, [tr]))

    def phrase_weight(word):
        return sum(frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd'))

    for key, sections in parsed.items():
        words = key.split()
        if not all(KEY.match(w) for w in words) or len(words) > 8:
            continue
        if len(words) == 1:
            take_inner_phrases(key, sections)
        ing_noun = len(words) == 1 and verbal_noun_of_its_own(key, sections)
        if len(words) == 1 and inflected(key, sections) and not ing_noun:
            skipped_inflected += 1
            if key.endswith('ing') and frequency.get((key, 'n'), 0) >= 1:
                ing_nouns[key] = [senses for pos, senses in resolve(sections) if pos == 'n']
            continue
        anim = key in animate if ' ' not in key else None
        made = []
        seen = set()
        for pos, senses in resolve(sections, allow_refs=len(words) == 1):
            if pos in seen:
                continue
            del governed_phrases[:]
            tr = first_translation(pos, senses, anim)
            if tr:
                seen.add(pos)
                made.append((pos, tr))
            # A verb the English joins to its object by a preposition
            # (depend on) governs through the phrase of the two.
            for government, translations in governed_phrases:
                if len(words) == 1 and pos == 'v':
                    for english in government[2]:
                        inner[key].insert(0, ([english], 'v', translations))
        if ing_noun:
            made = [m for m in made if m[0] == 'n']
        if not made:
            continue
        if len(words) == 1:
            # The part of speech WordNet finds most often in tagged text
            # comes first: the first section is the reading that stands
            # when nothing else decides.
            made.sort(key=lambda m: -frequency.get((key, m[0]), 0))
            if key in irregular:
                # An irregular verb form kept for its noun (thought, shot) is
                # read as that form too: a part of speech of its own that
                # WordNet seldom counts would stand beside its verb's past
                # (rose, the flower, in "the price rose"). wound and lay are
                # verbs of their own.
                made = [m for m in made
                        if frequency.get((key, m[0]), 0) >= (10 if m[0] == 'n' else 5)]
                if not made:
                    continue
            articles[key] = made
        else:
            groups[words[0]].append((words[1:], made[0][0], made[0][1]))

    # The override files choose the first translation of each part of speech
    # they name; the article keeps its other translations after it and its
    # other parts of speech (mail n: почта, and the verb stays).
    hand_coded = set()  # "key: translation" of the words written with their codes

    def chosen_sections(key, chosen, where):
        """The coded sections [(pos, [translation])] of the chosen senses of
        one key; `where` names the source line of each (key, pos)."""
        made = []
        for pos, alts in chosen:
            tr = []
            for i, words in enumerate(alts):
                if all('/' in w for w in words):
                    tr.append([fold(w) for w in words])  # codes written by hand
                    hand_coded.add('%s: %s' % (key, ' '.join(tr[-1])))
                    continue
                got = russian.translate(pos, words, key in animate, perfective=(pos == 'v' and i > 0))
                if not got:
                    sys.exit('%s: no paradigm fits "%s" (%s)'
                             % (where[(key, pos)], ' '.join(words), key))
                tr.append(got)
            # A verb chosen in its imperfective alone gets the perfective
            # partner an imported verb would (обгонять, обогнать).
            if pos == 'v' and len(alts) == 1 and len(alts[0]) == 1 and '/' not in alts[0][0]:
                pf = perfective_partner(alts[0][0], [], [])
                if pf:
                    tr.append(pf)
            made.append((pos, tr))
        return made

    for key, chosen in overrides.items():
        made = chosen_sections(key, chosen, override_lines)
        articles[key] = merge_override(made, articles.get(key, []))

    # Each technical dictionary: its chosen senses, checked and coded as the
    # override files' are, and its phrases; nothing of the general source.
    for source, output in args.technical or ():
        words, phrase_lines = [], []
        for number, text in source_lines(source):
            (phrase_lines.append((number, text)) if '=' in text
             else words.append((source, number, text)))
        chosen_of, where = read_override_lines(words)
        technical = {key: chosen_sections(key, chosen, where) for key, chosen in chosen_of.items()}
        lines = ['# Generated by data/import/import_mueller.py from ' + os.path.basename(source)
                 + ' with the forms of hunspell-ru.', 'direction ER', '']
        for key, sections in technical.items():
            lines.append('article ' + key)
            for pos, translations in sections:
                lines.append('  head /' + pos)
                lines += ['    tr ' + ' '.join(tr) for tr in translations]
            lines.append('')
        attach_phrases(lines, read_phrase_lines(source, phrase_lines))
        # Every form of every word whose codes the import found is one
        # hunspell knows; a word written with its codes is taken as it stands.
        failing = [f for f in check_paradigms(technical, paradigms, hunspell)[2]
                   if f not in hand_coded]
        if failing:
            sys.exit('%s: the forms of %s are not all words hunspell knows'
                     % (source, failing[0]))
        with open(output, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')

    # The most frequent phrases first: by their rarest word.
    for word_phrases in inner.values():
        word_phrases.sort(key=lambda g: -min([phrase_weight(w) for w in g[0]] or [0]))

    imported = {k: v for k, v in articles.items() if k not in hand}
    # Plurals and verb forms beyond the analysis's rules and irregular-verb
    # table (teeth, mice, underwent) get an article of their own.
    hand_made = hand_sections(open(args.hand, encoding='utf-8').read().split('\n'))
    form_articles = irregular_form_articles(
        read_exception_forms(args.wordnet),
        lambda lemma: hand_made[lemma] if lemma in hand else articles.get(lemma, []),
        set(articles) | set(hand), read_irregular_all(args.irregular))
    # The plural of an -ing noun left to the analysis (feelings, settings,
    # paintings) is no form of its verb: it gets the noun's plural.
    for key, sections in ing_nouns.items():
        plural = key + 's'
        if (plural in articles or plural in hand or plural in form_articles
                or key in articles or key in hand):
            continue  # an -ing noun of its own (training) leads to its plural
        made = []
        for senses in sections:
            tried, passed = russian.tried, russian.passed
            saved = dict(wordings), dict(frequent_wordings), len(lost_first)
            tr = first_translation('n', senses, key in animate)
            russian.tried, russian.passed = tried, passed
            wordings.clear()
            wordings.update(saved[0])
            frequent_wordings.clear()
            frequent_wordings.update(saved[1])
            del lost_first[saved[2]:]
            for t in tr or ():
                entry = plural_entry(t)
                if entry and entry not in made:
                    made.append(entry)
        if made:
            form_articles[plural] = [('n', made[:4])]
    if not args.forms_output:
        imported.update(form_articles)
    # An American spelling the dictionary lacks reads as its British one
    # (honor: honour, anemia: anaemia).
    wordnet_lemmas = read_wordnet_lemmas(args.wordnet)
    spelling_articles = american_spelling_articles(
        wordnet_lemmas,
        lambda w: hand_made[w] if w in hand else articles.get(w, []),
        set(articles) | set(hand) | set(form_articles))
    # A British spelling in -ise (minimise, organisation) reads as the one
    # in -ize the dictionary has.
    spelling_articles.update(british_ise_articles(
        wordnet_lemmas,
        lambda w: hand_made[w] if w in hand else articles.get(w, []),
        set(articles) | set(hand) | set(form_articles) | set(spelling_articles)))
    if not args.forms_output:
        imported.update(spelling_articles)
    # A hand-written article of content words (nouns, verbs, adjectives,
    # adverbs) gains, after its own, the imported sections of the parts of
    # speech it lacks that WordNet counts in tagged text at least as often as
    # the article's own (test, need: a verb beside the noun; not cat, and not
    # a noun beside the adjective red); an article of any other word stays as
    # written.
    added_sections = 0
    inner_added = 0  # fixed phrases added to hand-written articles
    out = []
    with open(args.hand, encoding='utf-8') as f:
        hand_lines = f.read().rstrip('\n').split('\n')

    def phrases_of(key, pos, n):
        """The inner phrases of a key for its section of `pos` (the first
        section also takes the fixed phrases), the most frequent first."""
        got = [g for g in inner.get(key, []) if g[1] == pos or (n == 0 and g[1] == 'd')]
        return got[:PHRASES_PER_SECTION]

    def with_phrases(key, block):
        """A hand-written article with the fixed phrases of its word (on
        business, on the average) added to its first section, each phrase
        it lacks; the groups stay in order. Its verb sections stay as
        written."""
        nonlocal inner_added
        heads = [i for i, l in enumerate(block) if l.split('#')[0].split()[:1] == ['head']]
        fixed = [g for g in inner.get(key, []) if g[1] == 'd'][:PHRASES_PER_SECTION]
        if not heads or not fixed:
            return block
        end = heads[1] if len(heads) > 1 else len(block)
        section = block[heads[0]:end]
        lead, sorted_groups, open_groups, current = [], [], [], None
        for line in section:
            f = line.split('#')[0].split()
            if f[:1] == ['group']:
                phrase = [w for w in f[1:] if not w.startswith('{')]
                is_open = len(f) > 1 and f[1].startswith('{') and f[1][3:4] in '*&'
                current = (phrase, [line])
                (open_groups if is_open else sorted_groups).append(current)
            elif current is not None:
                if line.strip():
                    current[1].append(line)
            else:
                lead.append(line)
        have = {' '.join(g[0]) for g in sorted_groups + open_groups}
        for rest, _, translations in fixed:
            if not rest or len(rest) > 7 or ' '.join(rest) in have:
                continue
            have.add(' '.join(rest))
            sorted_groups.append((rest, ['    group ' + ' '.join(rest),
                                         '      tr ' + ' '.join(translations[0])]))
            inner_added += 1
        sorted_groups.sort(key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
        while lead and not lead[-1].strip():
            lead.pop()
        out = block[:heads[0]] + lead
        for g in open_groups + sorted_groups:
            out += g[1]
        return out + block[end:]

    def flush(key, block):
        nonlocal added_sections
        block = with_phrases(key, block)
        heads = [l.split() for l in block if l.split()[:1] == ['head']]
        pos = set()
        for h in heads:
            attrs = h[1].lstrip('/') if len(h) > 1 else ''
            pos.add(attrs[:1])
        extra = []
        # A section that only holds phrases (slow down) has no part of speech.
        pos.discard('')
        content = bool(pos) and pos <= {'n', 'v', 'a', 'd'}
        if key in articles and pos:
            own = max(frequency.get((key, p), 0) for p in pos)
            for p, translations in articles[key]:
                count = frequency.get((key, p), 0)
                # A section of the override file is always added: the
                # verb "name" beside the hand-written noun.
                chosen = any(p == q for q, _ in overrides.get(key, ()))
                # An article of function words (hundred: сто/u) gains only
                # the override file's sections (the noun of "hundreds").
                if p not in pos and (chosen or (content and count >= 10 and count >= own)):
                    extra.append('  head /' + p)
                    extra += ['    tr ' + ' '.join(tr) for tr in translations]
                    added_sections += 1
        while block and not block[-1].strip():
            block.pop()
        block = [russian.mark_reflexive(l, paradigms) for l in block]
        out.extend(block + extra + [''])

    key, block = None, []
    for line in hand_lines:
        p = line.split('#')[0].split()
        if len(p) == 2 and p[0] == 'article':
            if key is not None:
                flush(key, block)
            key, block = p[1], [line]
        elif key is None:
            out.append(line)
        else:
            block.append(line)
    if key is not None:
        flush(key, block)
    out.append('\n# Imported from the Mueller dictionary (mueller7-dict) with the forms of')
    out.append('# hunspell-ru; generated by data/import/import_mueller.py.\n')
    group_count = 0
    # The most frequent words first (WordNet's tagged-sense counts), as in
    # the hand-written source: a reader that keeps the first English word of
    # several with one Russian translation (the inversion into Russian-
    # English) then keeps the most frequent one.
    def weight(key):
        return -sum(frequency.get((key, p), 0) for p in ('n', 'v', 'a', 'd'))

    for key in sorted(imported, key=lambda k: (weight(k), k)):
        out.append('article ' + key + ('  # capitalised headword' if key in capitalised else ''))
        for n, (pos, translations) in enumerate(imported[key]):
            out.append('  head /' + pos)
            for tr in translations:
                out.append('    tr ' + ' '.join(tr))
            if True:
                phrase_groups = sorted(
                    (g for g in (groups.get(key, []) if n == 0 else []) + phrases_of(key, pos, n)
                     if g[1] == pos or (n == 0 and g[1] == 'd')
                     if len(g[0]) <= 7),
                    key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
                done = set()
                for rest, _, translations in phrase_groups:
                    phrase = ' '.join(rest)
                    if phrase in done or len(translations[0]) > 8:
                        continue
                    done.add(phrase)
                    group_count += 1
                    out.append('    group ' + phrase)
                    out.append('      tr ' + ' '.join(translations[0]))
        out.append('')
    phrases_attached, phrases_held, phrase_articles = attach_phrases(out, phrases)
    with open(args.output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    if args.forms_output:
        write_form_articles(args.forms_output, form_articles, spelling_articles)

    if args.senses:
        write_senses(args.senses, parsed, resolve, russian, frequency, animate, inflected, hand)
    share = 100.0 * russian.passed / max(russian.tried, 1)
    # The articles of irregular forms and American spellings copy sections
    # checked under their lemma or British spelling.
    copies = set(form_articles) | set(spelling_articles)
    checked, passing, failing, verbs_checked, verbs_passing = check_paradigms(
        {k: v for k, v in imported.items() if k not in copies}, paradigms, hunspell)
    report = [
        'hand-written articles: %d (%d of them with imported sections added)'
        % (len(hand), added_sections),
        'imported articles: %d (phrase groups %d)' % (len(imported), group_count),
        'phrases inside the entries: %d, of them added to hand-written articles: %d'
        % (sum(len(v) for v in inner.values()), inner_added),
        'headwords in all: %d' % (len(hand) + len(imported)),
        'inflected headwords left to the English analysis: %d' % skipped_inflected,
        'irregular plurals and verb forms given an article of their own: %d' % len(form_articles),
        'American spellings given the article of their British one, and British ones in '
        '-ise the article of theirs in -ize: %d' % len(spelling_articles),
        'hand-written phrases: %d attached (%d in articles of their own), %d held already'
        % (phrases_attached, phrase_articles, phrases_held),
        'one-word translations a paradigm fits: %d of %d (%.1f%%); the rest are left out'
        % (russian.passed, russian.tried, share),
        'sections whose first wording a paradigm fits: %d of %d (%.1f%%); a later wording: %d; '
        'none: %d' % (wordings['first'], sum(wordings.values()),
                      100.0 * wordings['first'] / max(sum(wordings.values()), 1),
                      wordings['later'], wordings['none']),
        '  of words tagged at least 5 times in WordNet: %d of %d (%.1f%%); a later wording: %d; '
        'none: %d' % (frequent_wordings['first'], sum(frequent_wordings.values()),
                      100.0 * frequent_wordings['first'] / max(sum(frequent_wordings.values()), 1),
                      frequent_wordings['later'], frequent_wordings['none']),
        'imported verbs given a perfective partner: %d' % perfectives,
        'aspect pairs no paradigm fits (left out): %d%s' % (
            len(unfit_pairs), ''.join(' %s/%s' % pair for pair in unfit_pairs)),
        'paradigm check of the imported one-word nouns, adjectives and verbs: %d of %d pass '
        '(%.1f%%)' % (passing, checked, 100.0 * passing / max(checked, 1)),
        '  of them verbs, every form the synthesis makes (the conjugation; the imperative and '
        'the verbal adverb of the aspect where hunspell lists that kind): %d of %d pass'
        % (verbs_passing, verbs_checked),
    ] + ['  not passing: ' + f for f in failing[:20]]
    passive, unlisted = check_passive_forms(imported, paradigms, hunspell)
    for kind, label in (('reflexive', 'the reflexive present and past of the third person '
                         '(строится), where hunspell knows the verb with -ся'),
                        ('participle', 'of the perfectives, the past passive participle and '
                         'its short forms (открытая, открыт), where hunspell lists a participle '
                         'of the stem')):
        checked_kind, passing_kind, failing_kind = passive[kind]
        report.append('  verbs\' passive forms, %s: %d of %d pass'
                      % (label, passing_kind, checked_kind))
        report += ['    not passing: ' + f for f in failing_kind[:10]]
    report.append('  perfectives whose past passive participle hunspell lists in no form: %d'
                  % unlisted)
    # The sections whose first wording no paradigm fits, the most frequent
    # words first: where a new paradigm row pays most.
    lost_first.sort(key=lambda x: (-x[0], x[1], x[2]))
    summary = len(report)
    report.append('first wordings no paradigm fits, most frequent words first (words of '
                  'no hand-written article):')
    lost_first = [x for x in lost_first if x[1] not in hand]  # a hand-written article wins
    report += ['  %s %s: %s (%d)' % (k, p, ' '.join(w), n) for n, k, p, w in lost_first[:LOST_LISTED]]
    with open(args.report, 'w', encoding='utf-8') as f:
        f.write('\n'.join(report) + '\n')
    print('\n'.join(report[:summary]))


# ---------------------------------------------------------------- irregular forms


def read_exception_forms(folder):
    """(form, lemma, pos) of WordNet's exception lists of nouns and verbs:
    the plurals and verb forms its spelling rules do not make (teeth,
    underwent, criteria)."""
    out = []
    for pos, name in (('n', 'noun.exc'), ('v', 'verb.exc')):
        try:
            with open(os.path.join(folder, name), encoding='latin-1') as f:
                for line in f:
                    p = line.split()
                    if len(p) >= 2 and p[0].isalpha() and p[0].islower():
                        out += [(p[0], lemma, pos) for lemma in p[1:] if lemma.isalpha()]
        except (OSError, TypeError):
            pass
    return out


def analysis_bases(form):
    """The base forms the English analysis tries for a form by its ending
    (roughly: a few more than it tries, never fewer)."""
    bases = {b for b, _ in english_base_candidates(form)}
    if form.endswith('ying'):
        bases.add(form[:-4] + 'ie')  # lying: lie
    for end, tails in (('ves', ('f', 'fe')), ('ses', ('sis',)), ('ices', ('ex', 'ix')),
                       ('ier', ('y',)), ('iest', ('y',)), ('er', ('', 'e')), ('est', ('', 'e'))):
        if form.endswith(end) and len(form) > len(end) + 1:
            stem = form[:-len(end)]
            bases.update(stem + t for t in tails)
            if end in ('er', 'est') and len(stem) > 2 and stem[-1] == stem[-2]:
                bases.add(stem[:-1])
    return bases


def plural_entry(translation):
    """A one-word noun translation as the entry of its English plural: the
    plural paradigm first, the gender as the attribute mark (зуб/n1/а1/г1
    gives зуб/n2...1/г1/а1, read like women), or None when it has no
    plural row."""
    if len(translation) != 1:
        return None
    parts = translation[0].split('/')
    if len(parts) != 4 or not parts[1].startswith('n') or not parts[3] or parts[2] == parts[3]:
        return None
    attrs = parts[1].ljust(6, '.')
    if attrs[1] == '2':
        return None
    attrs = 'n2' + attrs[2:5] + attrs[1]
    return ['/'.join([parts[0], attrs, parts[3], parts[2]])]


def past_entry(translation):
    """A verb translation as the entry of a past form of its own (underwent):
    each verb mark turned into its past one, 0 into 2 and 3 into 4."""
    out, verbs = [], 0
    for word in translation:
        parts = word.split('/')
        if len(parts) > 1 and len(parts[1]) > 1 and parts[1][0] in 'vw' and parts[1][1] in '03':
            parts[1] = parts[1][0] + {'0': '2', '3': '4'}[parts[1][1]] + parts[1][2:]
            verbs += 1
        out.append('/'.join(parts))
    return out if verbs else None


def hand_sections(lines):
    """key -> [(pos, [translation words])] of the hand-written articles: the
    translations standing directly under each homonym section."""
    out = defaultdict(list)
    key, pos = None, None
    for line in lines:
        p = line.split('#')[0].split()
        if not p:
            continue
        if p[0] == 'article' and len(p) == 2:
            key, pos = p[1], None
        elif p[0] == 'head':
            pos = p[1][1:2] if len(p) > 1 and len(p[1]) > 1 else None
            if key and pos:
                out[key].append((pos, []))
        elif p[0] == 'group':
            pos = None
        elif p[0] == 'tr' and key and pos and out[key]:
            out[key][-1][1].append([w for w in p[1:] if not w.startswith('{')])
    return out


def irregular_form_articles(exceptions, sections_of, taken, table_forms):
    """form -> [(pos, translations)]: an article for each plural and verb
    form of WordNet's exception lists that the English analysis cannot
    reach (no irregular-verb record, no ending rule leading back to the
    lemma) and that has no article of its own, made from the lemma's
    section of that part of speech."""
    out = {}
    for form, lemma, pos in exceptions:
        if form in taken or form in table_forms or form == lemma or lemma in analysis_bases(form):
            continue
        if pos == 'v' and (form.endswith('ing') or form.endswith('s')):
            continue  # a past entry stands for no -ing or -s form (lying, whizzes)
        section = [tr for p, trs in sections_of(lemma) if p == pos for tr in trs]
        make = plural_entry if pos == 'n' else past_entry
        made = []
        for tr in section:
            entry = make(tr)
            if entry and entry not in made:
                made.append(entry)
        if made:
            have = out.setdefault(form, [])
            if not any(p == pos for p, _ in have):
                have.append((pos, made[:4]))
    return out


# ---------------------------------------------------------------- spellings

# American spellings and the British ones the dictionary writes: (pattern,
# replacement), tried one and two at a time.
SPELLING_CHANGES = [
    (re.compile(r'([^aeiou])or(s|ed|ing|able|ably|ite|ites|ful|less|er|ers|ism|ist)?$'), r'\1our\2'),
    (re.compile(r'([^aeiou])or(ab|it)'), r'\1our\2'),
    (re.compile(r'([^aeiou])er(s)?$'), r'\1re\2'),
    (re.compile(r'([^aeiou])ense(s)?$'), r'\1ence\2'),
    (re.compile(r'og(s)?$'), r'ogue\1'),
    (re.compile(r'yz(e|es|ed|ing|er)$'), r'ys\1'),
    (re.compile(r'^sk'), 'sc'),
    (re.compile(r'eu'), 'oeu'),
]


def british_spellings(word):
    """The British spellings an American word may have (color: colour,
    center: centre, anemia: anaemia, edema: oedema), nearest first."""
    out = []

    def once(w):
        got = []
        for pattern, repl in SPELLING_CHANGES:
            if pattern.search(w):
                got.append(pattern.sub(repl, w, count=1))
        # e written ae or oe (hemoglobin, estrogen, fetus), one place at a
        # time, in words of five letters or more.
        if len(w) >= 5:
            for i, ch in enumerate(w):
                if ch == 'e' and (i == 0 or w[i - 1] not in 'aeiou'):
                    got += [w[:i] + 'ae' + w[i + 1:], w[:i] + 'oe' + w[i + 1:]]
        return got

    first = once(word)
    out += first
    for w in first:
        out += once(w)
    seen, ordered = set(), []
    for w in out:
        if w != word and w not in seen:
            seen.add(w)
            ordered.append(w)
    return ordered


def read_wordnet_lemmas(folder):
    """Every one-word lemma of WordNet's indexes, in small letters a-z."""
    out = set()
    for name in ('index.noun', 'index.verb', 'index.adj', 'index.adv'):
        try:
            with open(os.path.join(folder, name), encoding='latin-1') as f:
                for line in f:
                    w = line.split(' ', 1)[0]
                    if w.isalpha() and w.islower() and w.isascii():
                        out.add(w)
        except (OSError, TypeError):
            pass
    return out


def american_spelling_articles(lemmas, sections_of, taken):
    """word -> sections: the article of the British spelling for each
    WordNet lemma the dictionary lacks whose British spelling it has."""
    out = {}
    for word in sorted(lemmas):
        if word in taken or len(word) < 5:
            continue
        for british in british_spellings(word):
            if british in taken:
                sections = sections_of(british)
                if sections:
                    out[word] = sections
                break
    return out


ISE_SPELLING = re.compile(r'iz(e|es|ation|ations|er|ers)$')


def british_ise_articles(lemmas, sections_of, taken):
    """word -> sections: the article of each WordNet lemma in -ize, -ization
    (minimize, organization) that the dictionary has, for its spelling in
    -ise, -isation when the dictionary lacks that (minimise)."""
    out = {}
    for word in sorted(lemmas):
        if word not in taken or len(word) < 6 or not ISE_SPELLING.search(word):
            continue
        british = ISE_SPELLING.sub(r'is\1', word)
        if british not in taken and british not in out:
            sections = sections_of(word)
            if sections:
                out[british] = sections
    return out


def write_form_articles(path, form_articles, spelling_articles):
    """The articles of word forms and spellings, a fragment of the
    English-Russian source that follows the general one: they copy sections
    of other articles, so turned round they would only give a Russian word a
    rarer English one (программы: syllabi, показал: shewn)."""
    out = ['', '# Irregular forms and American spellings (import_mueller.py): read',
           '# English to Russian only.', '']
    for key in sorted(set(form_articles) | set(spelling_articles)):
        out.append('article ' + key)
        for pos, translations in form_articles.get(key) or spelling_articles.get(key):
            out.append('  head /' + pos)
            out += ['    tr ' + ' '.join(tr) for tr in translations]
        out.append('')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


LOST_LISTED = 200  # first wordings named in the report

PERFECTIVE_PREFIXES = ('пере', 'рас', 'раз', 'под', 'при', 'про', 'вы', 'за', 'на', 'по', 'от',
                      'до', 'из', 'ис', 'об', 'с', 'у', 'о', 'в')


def prefixed_verb(russian, word):
    """Whether a verb is a prefix on another verb and has no imperfective
    suffix (написать, сделать; not переписывать, понимать)."""
    if word.endswith(('ся', 'сь')):
        word = word[:-2]
    if re.search(r'(ыва|ива|ва)ть$', word) or not word.endswith('ть'):
        return False
    for prefix in PERFECTIVE_PREFIXES:
        rest = word[len(prefix):]
        if word.startswith(prefix) and len(rest) >= 4 and russian.m.h.known(rest):
            return True
    return False


def write_senses(path, parsed, resolve, russian, frequency, animate, inflected, hand):
    """Writes every one-word translation of every sense of each one-word
    headword, for the Russian-English dictionary alone: an article for each
    part of speech of a word, in the order of their frequency (WordNet's
    tagged-sense counts, then the headword; the hand-written headwords by
    their counts too, since a word of another paradigm class than their
    chosen translation, such as серд-це, is ranked by this order alone),
    one section for each sense
    in the order of the senses (labelled ones last).
    A verb right after a verb it ends with (делать, сделать) is perfective."""
    tried, passed = russian.tried, russian.passed
    keys = [k for k in parsed if ' ' not in k and KEY.match(k) and not inflected(k, parsed[k])]
    out = ['# Every one-word translation of the Mueller dictionary\'s senses, most',
           '# frequent headwords first; generated by data/import/import_mueller.py.',
           'direction ER', '']
    entries = []
    for key in keys:
        seen_pos = set()
        for pos, senses in resolve(parsed[key]):
            if pos not in seen_pos:
                seen_pos.add(pos)
                entries.append((False, -frequency.get((key, pos), 0), key, pos, senses))
    for _, _, key, pos, senses in sorted(entries, key=lambda e: e[:4]):
        anim = key in animate
        body = []
        ordered = []
        for sense in senses:
            labels, text = labels_of(sense)
            ordered.append((any(l in POOR for l in labels), text))
        ordered = [t for p, t in ordered if not p] + [t for p, t in ordered if p]
        written = []
        for text in ordered:
            if text.startswith('от '):
                continue
            sense = []
            alts = [bare_wording(a) for a in alternatives(text)]
            for i, words in enumerate(alts):
                # A noun declined like an adjective (новая) is more often a
                # wording of the adjective: the first translation only.
                if len(words) != 1 or (pos == 'n' and russian.adjective_of(words[0])):
                    continue
                before = alts[i - 1] if i > 0 else None
                perfective = (pos == 'v' and before is not None and len(before) == 1
                              and before[0] != words[0] and words[0].endswith(before[0])
                              and len(words[0]) - len(before[0]) <= 4)
                perfective = perfective or (pos == 'v' and prefixed_verb(russian, words[0]))
                got = russian.translate(pos, words, anim, perfective=perfective)
                if got and len(got) == 1 and got[0] not in written:
                    written.append(got[0])
                    sense.append(got[0])
            if sense:
                body.append('  head /' + pos)
                body += ['    tr ' + w for w in sense]
        if body:
            out += ['article ' + key] + body + ['']
    russian.tried, russian.passed = tried, passed
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--mueller', required=True)
    ap.add_argument('--mueller-index', required=True)
    ap.add_argument('--aff', required=True)
    ap.add_argument('--dic', required=True)
    ap.add_argument('--wordnet', default='')
    ap.add_argument('--hand', required=True)
    ap.add_argument('--overrides', required=True, action='append',
                    help='a file of chosen senses; may be given more than once')
    ap.add_argument('--phrases', default='', help='the hand-written phrase source')
    ap.add_argument('--paradigms', required=True)
    ap.add_argument('--irregular', required=True)
    ap.add_argument('--aspect-pairs', default='')
    ap.add_argument('--output', required=True)
    ap.add_argument('--report', required=True)
    ap.add_argument('--forms-output', default='',
                    help='write the articles of irregular forms and American spellings here, '
                         'for the English-Russian dictionary alone (not inverted)')
    ap.add_argument('--technical', nargs=2, action='append', metavar=('SOURCE', 'OUTPUT'),
                    help='write the technical dictionary of SOURCE (chosen senses and phrases, '
                         'as the override and phrase files write them) to OUTPUT')
    ap.add_argument('--senses', default='',
                    help='also write every one-word translation of every sense here')
    build(ap.parse_args())


if __name__ == '__main__':
    main()
