"""Aspect partners of Russian verbs: the hand-written table of pairs, and the
perfective found by hunspell's forms, by a prefix or by a suffix.
"""

import re
import sys

from hand_sources import source_lines
from hunspell_forms import CYRILLIC_WORD, fold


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


def imperfective_by_forms(hunspell, verb):
    """Whether hunspell shows a verb imperfective: a present verbal adverb
    among its forms (изменяя), or a present active participle made from its
    third person plural that hunspell lists as a word of its own
    (содержат: содержащий, выглядят: выглядящий), which no perfective has."""
    if not hunspell.known(verb):
        return False
    forms = hunspell.forms(verb) - {fold(verb)}
    for form in forms:
        bare = form[:-2] if form.endswith('сь') else form
        if bare.endswith(('я', 'а')) and not bare.endswith(('ся', 'ла')):
            return True
    for form in forms:
        if form.endswith(('ут', 'ют', 'ат', 'ят')):
            participle = form[:-1] + 'щий'
        elif form.endswith(('утся', 'ются', 'атся', 'ятся')):
            participle = form[:-3] + 'щийся'
        else:
            continue
        if hunspell.known(participle):
            return True
    return False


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
