#!/usr/bin/env python3
"""Checks which word forms of frequent English lemmas the built system finds.

The lemmas are ranked as review_senses.py ranks them (WordNet's tagged-sense
counts summed over the parts of speech of a one-word lemma); the first
--count of them are taken. For each part of speech WordNet counts at least
--min times, every inflected form is made: the plural of a noun, the -s,
past, participle and -ing forms of a verb, the comparative and superlative
WordNet lists for an adjective. Regular forms follow the spelling rules;
WordNet's exception lists (noun.exc, verb.exc, adj.exc) give the irregular
ones (teeth, underwent, mice, better) and the doubled consonants (stopped).

Two checks, both against what a user meets:

- forms: each form goes through the built `translate` program in a short
  sentence of its part of speech; a form that comes out in Latin letters is
  not found by the English analysis;
- sections: each (lemma, part of speech) whose section the generated
  dictionary source (build/data/gen_ER.txt) lacks, so that every form of
  that part of speech is read as another one (slow as a verb); the
  articles of irregular forms and spellings (gen_ER_forms.txt) count too.

  python3 data/import/form_coverage.py [--count 6000] [--min 1] [--list]

prints the counts by class and, with --list, every form not found and
every missing section, most frequent lemmas first. Standard library only.
"""

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import import_mueller  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))

# The sentence each kind of form is tried in; every other word of them is
# one the dictionary has.
FRAMES = {
    'n': 'This is the {}.',
    'n-pl': 'These are the {}.',
    'v': 'They {} it.',
    'v-s': 'She {} it.',
    'v-past': 'She {} it.',
    'v-part': 'They have {} it.',
    'v-ing': 'They are {} it.',
    'a': 'It is very {}.',
    'a-more': 'It is {}.',
    'd': 'She did it {}.',
}
LATIN = re.compile(r'[A-Za-z]')
VOWELS = set('aeiou')


def ranked_lemmas(frequency):
    totals = defaultdict(int)
    for (lemma, _), n in frequency.items():
        if re.fullmatch(r'[a-z][a-z-]*', lemma):
            totals[lemma] += n
    return sorted(totals, key=lambda w: (-totals[w], w))


def read_exceptions(folder):
    """pos -> lemma -> [forms] from WordNet's exception lists."""
    out = {}
    for pos, name in (('n', 'noun.exc'), ('v', 'verb.exc'), ('a', 'adj.exc')):
        table = defaultdict(list)
        try:
            with open(os.path.join(folder, name), encoding='latin-1') as f:
                for line in f:
                    p = line.split()
                    if len(p) >= 2 and p[0].isalpha():
                        for lemma in p[1:]:
                            table[lemma].append(p[0])
        except OSError:
            pass
        out[pos] = table
    return out


def regular_s(word):
    if re.search(r'(s|x|z|ch|sh)$', word):
        return word + 'es'
    if re.search(r'[^aeiou]y$', word):
        return word[:-1] + 'ies'
    if re.search(r'[^aeiou]o$', word):
        return word + 'es'
    return word + 's'


def regular_ed(word):
    if word.endswith('e'):
        return word + 'd'
    if re.search(r'[^aeiou]y$', word):
        return word[:-1] + 'ied'
    return word + 'ed'


def regular_ing(word):
    if word.endswith('ie'):
        return word[:-2] + 'ying'
    if word.endswith('e') and not re.search(r'(ee|ye|oe)$', word) and len(word) > 2:
        return word[:-1] + 'ing'
    return word + 'ing'


def forms_of(lemma, pos, exceptions):
    """[(kind, form)] of one part of speech of a lemma."""
    exc = exceptions.get(pos, {}).get(lemma, [])
    if pos == 'n':
        plural = [f for f in exc if f != lemma] or [regular_s(lemma)]
        return [('n', lemma)] + [('n-pl', f) for f in plural]
    if pos == 'v':
        out = [('v', lemma), ('v-s', regular_s(lemma))]
        ing = [f for f in exc if f.endswith('ing')] or [regular_ing(lemma)]
        other = [f for f in exc if not f.endswith('ing') and f != lemma]
        if other:
            # verb.exc does not tell the past from the participle.
            out += [('v-past', f) for f in other]
        else:
            out.append(('v-past', regular_ed(lemma)))
        return out + [('v-ing', f) for f in ing]
    if pos == 'a':
        return [('a', lemma)] + [('a-more', f) for f in exc if f != lemma]
    return [('d', lemma)]


def generated_pos(path):
    """key -> set of part-of-speech letters of its sections."""
    out = defaultdict(set)
    key = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            p = line.split()
            if not p or p[0].startswith('#'):
                continue
            if p[0] == 'article':
                key = p[1]
            elif p[0] == 'head' and key:
                out[key].add(p[1][1:2] if len(p) > 1 and len(p[1]) > 1 else '-')
    return out


def translate_all(program, sentences, chunk=4000):
    """The translation of each sentence, one paragraph each."""
    out = []
    for start in range(0, len(sentences), chunk):
        part = sentences[start:start + chunk]
        text = '\n\n'.join(part) + '\n'
        run = subprocess.run([program], input=text.encode('utf-8'), capture_output=True, check=True)
        lines = run.stdout.decode('utf-8', 'replace').split('\n\n')
        lines = [l.strip() for l in lines]
        while lines and not lines[-1]:
            lines.pop()
        if len(lines) != len(part):
            # Paragraphs merged somewhere: one sentence at a time.
            lines = []
            for s in part:
                r = subprocess.run([program], input=(s + '\n').encode('utf-8'),
                                   capture_output=True, check=True)
                lines.append(r.stdout.decode('utf-8', 'replace').strip())
        out += lines
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--count', type=int, default=6000, help='how many lemmas, most frequent first')
    ap.add_argument('--min', type=int, default=1,
                    help='least WordNet count of a part of speech to check it')
    ap.add_argument('--wordnet', default='/usr/share/wordnet')
    ap.add_argument('--generated', default=os.path.join(ROOT, 'build', 'data', 'gen_ER.txt'))
    ap.add_argument('--translate', default=os.path.join(ROOT, 'build', 'bin', 'translate'))
    ap.add_argument('--list', action='store_true', help='list every form not found')
    args = ap.parse_args()

    _, frequency = import_mueller.read_wordnet(args.wordnet)
    exceptions = read_exceptions(args.wordnet)
    lemmas = [w for w in ranked_lemmas(frequency) if '-' not in w][:args.count]
    sections = generated_pos(args.generated)
    forms_source = os.path.join(os.path.dirname(args.generated), 'gen_ER_forms.txt')
    if os.path.exists(forms_source):
        for key, pos in generated_pos(forms_source).items():
            sections[key] |= pos

    items = []  # (rank, lemma, pos, kind, form)
    missing = []  # (rank, lemma, pos, count)
    for rank, lemma in enumerate(lemmas):
        for pos in ('n', 'v', 'a', 'd'):
            count = frequency.get((lemma, pos), 0)
            if count < args.min:
                continue
            if pos not in sections.get(lemma, set()):
                missing.append((rank, lemma, pos, count))
            for kind, form in forms_of(lemma, pos, exceptions):
                items.append((rank, lemma, pos, kind, form))

    # Each distinct sentence once.
    sentences = sorted({FRAMES[kind].format(form) for _, _, _, kind, form in items})
    outputs = dict(zip(sentences, translate_all(args.translate, sentences)))

    tried = defaultdict(int)
    lost = defaultdict(list)
    seen = set()
    for rank, lemma, pos, kind, form in items:
        if (kind, form) in seen:
            continue
        seen.add((kind, form))
        irregular = form in exceptions.get(pos, {}).get(lemma, [])
        cls = kind + (' (listed)' if irregular else '')
        tried[cls] += 1
        sentence = FRAMES[kind].format(form)
        if LATIN.search(outputs.get(sentence, '')):
            lost[cls].append((rank, lemma, form, outputs.get(sentence, '')))

    print('lemmas: %d; forms tried: %d; left in Latin letters: %d'
          % (len(lemmas), sum(tried.values()), sum(len(v) for v in lost.values())))
    for cls in sorted(tried):
        print('  %-18s %5d tried, %4d not found' % (cls, tried[cls], len(lost[cls])))
    by_pos = defaultdict(int)
    for _, _, pos, _ in missing:
        by_pos[pos] += 1
    print('parts of speech WordNet counts (at least %d times) without a section: %d (%s)'
          % (args.min, len(missing), ', '.join('%s %d' % kv for kv in sorted(by_pos.items()))))
    if args.list:
        print('\nforms not found:')
        for cls in sorted(lost):
            for rank, lemma, form, out in sorted(lost[cls]):
                print('  %5d %-8s %-14s %-14s %s' % (rank, cls, lemma, form, out))
        print('\nsections missing:')
        for rank, lemma, pos, count in missing:
            print('  %5d %-14s %s %d' % (rank, lemma, pos, count))


if __name__ == '__main__':
    main()
