"""WordNet: animate nouns, the tagged-sense counts of words by part of
speech, the exception forms and the lemmas.
"""

import os
from collections import defaultdict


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
