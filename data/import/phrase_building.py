"""Phrase building: the hand-written phrase source read and its phrases
attached to the articles of their first words.
"""

import re
import sys
from collections import defaultdict

from hand_sources import KEY, source_lines
from hunspell_forms import fold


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
