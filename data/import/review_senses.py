#!/usr/bin/env python3
"""Lists frequent English words with the first translation the built
dictionary gives each of their parts of speech, for a review of senses.

The words are ranked by WordNet's tagged-sense counts (cntlist.rev), summed
over the parts of speech of a one-word lemma; --from and --count choose a
stretch of that ranking. For each word it prints its rank and count, then
one line per part of speech WordNet counts (most frequent first): the part
of speech, its count, the source that decides the section (hand: gen_ER.txt,
over: the override files, else the import) and the first translations of the
section in the generated source. With --mueller the entry's first senses
follow, cleaned as the importer cleans them, to choose the dictionary's own
wording.

  python3 data/import/review_senses.py --from 400 --count 100 [--mueller]

With --check it lists instead every line of the override files whose
wording no paradigm fits (the import stops at the first of them), so that a
batch of new lines can be mended in one pass.
"""

import argparse
import glob
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import import_mueller  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))
POS_ORDER = {'n': 'n', 'v': 'v', 'a': 'a', 'd': 'adv'}


def generated_sections(path):
    """key -> pos letter -> list of translation texts (codes dropped)."""
    out = defaultdict(lambda: defaultdict(list))
    key, pos, in_group = None, None, False
    with open(path, encoding='utf-8') as f:
        for line in f:
            p = line.split()
            if not p or p[0].startswith('#'):
                continue
            if p[0] == 'article':
                key, pos, in_group = p[1], None, False
            elif p[0] == 'head':
                pos = p[1][1:2] if len(p) > 1 and len(p[1]) > 1 else '-'
                in_group = False
            elif p[0] == 'group':
                in_group = True
            elif p[0] in ('tr', 'alt') and key and pos and not in_group:
                words = [w.split('/')[0] for w in p[1:] if not w.startswith('{')]
                out[key][pos].append(('' if p[0] == 'tr' else '~') + ' '.join(words))
    return out


def chosen_keys():
    """(key, pos letter) chosen in the override files, and the keys of the
    hand-written articles."""
    chosen = set()
    for name in ('gen_ER_overrides.txt', 'gen_ER_present_day.txt'):
        for _, text in import_mueller.source_lines(os.path.join(CONTENT, name)):
            m = re.match(r'^(\S+)\s+(n|v|a|adv):', text)
            if m:
                chosen.add((m.group(1), {'adv': 'd'}.get(m.group(2), m.group(2))))
    hand = set()
    for _, text in import_mueller.source_lines(os.path.join(CONTENT, 'gen_ER.txt')):
        p = text.split()
        if p[0] == 'article':
            hand.add(p[1])
    return chosen, hand


def check_overrides(args):
    """Prints each override line no paradigm fits, and each word line of the
    technical dictionaries' sources; returns their number."""
    paths = [os.path.join(CONTENT, n) for n in ('gen_ER_overrides.txt', 'gen_ER_present_day.txt')]
    sources = [import_mueller.read_overrides(paths)]
    for path in sorted(glob.glob(os.path.join(CONTENT, 'technical', '*.txt'))):
        sources.append(import_mueller.read_override_lines(
            (path, number, text) for number, text in import_mueller.source_lines(path)
            if '=' not in text))
    hunspell = import_mueller.Hunspell(args.aff, args.dic)
    paradigms = import_mueller.Paradigms(os.path.join(CONTENT, 'paradigms.txt'))
    russian = import_mueller.Russian(import_mueller.Matcher(paradigms, hunspell))
    animate, _ = import_mueller.read_wordnet(args.wordnet)
    failed = 0
    for overrides, where in sources:
        for key, chosen in overrides.items():
            for pos, alts in chosen:
                for i, words in enumerate(alts):
                    if all('/' in w for w in words):
                        continue
                    if not russian.translate(pos, words, key in animate,
                                             perfective=(pos == 'v' and i > 0)):
                        failed += 1
                        print('%s: no paradigm fits "%s" (%s)'
                              % (where[(key, pos)], ' '.join(words), key))
    return failed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--from', dest='start', type=int, default=0, help='first rank (0-based)')
    ap.add_argument('--count', type=int, default=100)
    ap.add_argument('--wordnet', default='/usr/share/wordnet')
    ap.add_argument('--generated', default=os.path.join(HERE, '..', '..', 'build', 'data',
                                                         'gen_ER.txt'))
    ap.add_argument('--mueller', action='store_true', help='show the entry\'s first senses')
    ap.add_argument('--dict', default='/usr/share/dictd/mueller7.dict.dz')
    ap.add_argument('--index', default='/usr/share/dictd/mueller7.index')
    ap.add_argument('--words', default='', help='comma-separated words instead of a stretch')
    ap.add_argument('--check', action='store_true', help='list the override lines no paradigm fits')
    ap.add_argument('--aff', default='/usr/share/hunspell/ru_RU.aff')
    ap.add_argument('--dic', default='/usr/share/hunspell/ru_RU.dic')
    args = ap.parse_args()
    if args.check:
        sys.exit(1 if check_overrides(args) else 0)

    _, frequency = import_mueller.read_wordnet(args.wordnet)
    totals = defaultdict(int)
    for (lemma, _), n in frequency.items():
        if re.fullmatch(r'[a-z][a-z-]*', lemma):
            totals[lemma] += n
    ranked = sorted(totals, key=lambda w: (-totals[w], w))
    rank_of = {w: i for i, w in enumerate(ranked)}
    if args.words:
        chosen_words = [w.strip() for w in args.words.split(',') if w.strip()]
    else:
        chosen_words = ranked[args.start:args.start + args.count]

    sections = generated_sections(args.generated)
    chosen, hand = chosen_keys()
    mueller = {}
    if args.mueller:
        wanted = set(chosen_words)
        for head, body in import_mueller.read_mueller(args.dict, args.index):
            if head.lower() in wanted and head.lower() not in mueller:
                mueller[head.lower()] = body

    for word in chosen_words:
        print('%5s %-16s %d' % (rank_of.get(word, '-'), word, totals.get(word, 0)))
        poses = sorted(POS_ORDER, key=lambda p: -frequency.get((word, p), 0))
        for pos in poses:
            n = frequency.get((word, pos), 0)
            got = sections.get(word, {}).get(pos, [])
            if not n and not got:
                continue
            source = 'hand' if word in hand else 'over' if (word, pos) in chosen else ''
            print('      %-3s %5d %-4s %s' % (POS_ORDER[pos], n, source,
                                             ' | '.join(got[:4]) or '(none)'))
        if args.mueller and word in mueller:
            text = import_mueller.clean(mueller[word])
            print('      M: ' + text[:400])


if __name__ == '__main__':
    main()
