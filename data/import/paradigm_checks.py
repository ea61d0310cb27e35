"""Checks of the imported dictionary against hunspell: every form of every
coded word, the passive participles of perfectives, and the merge of a
chosen sense into an imported article.
"""

import bisect

from hunspell_forms import fold
from paradigm_matching import ADJECTIVAL, Accepted, SHOWN_IMPERATIVE, plural_only_fits, verb_fit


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
    article's other parts of speech in their order. A part of speech chosen
    with no translation is left out."""
    article = dict(article)
    out = []
    for pos, first in chosen:
        translations = article.pop(pos, [])
        if not first:
            continue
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
