"""The hand-written sources of the import: their lines, the keys of the
hand-written dictionary, the irregular verbs and the chosen senses of the
override files.
"""

import re
import sys
from collections import defaultdict

from mueller_parser import POS_NAMES


KEY = re.compile(r'^[\x21-\x7e]{1,40}$')


def source_lines(path):
    """(line number, text) of every line of a hand-written source that holds
    more than a comment; `#` starts a comment."""
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#')[0].strip()
            if text:
                yield number, text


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
    """read_overrides of (path, line number, text) triples; a part of speech
    left out ("word pos: -") has no alternatives."""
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
            # "word pos: -" leaves the imported section of that part of
            # speech out: no translations.
            alts = [] if rest.strip() == '-' else [a.split() for a in rest.split(',') if a.split()]
            out[p[0]].append((pos, alts))
    return out, where
