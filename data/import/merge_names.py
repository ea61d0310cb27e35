#!/usr/bin/env python3
"""Adds the proper names of content/names.txt to an English-Russian source.

Each name becomes a noun section marked as a name ({.n.}) under the
lower-case English key: appended to the article of that key when the source
has one ("china", "mark": the word and the name side by side; the sentence
rules take the name where the word is written with a capital), in place of
the sections of an article the importer took from a capitalised headword
alone (Mueller's "Tom"), else as a new article at the end. The Russian word
gets its stem and paradigm from its ending and class unless the line names
the paradigm. A name of several English words (New_York) becomes a group of
its first word's article, in a homonym section of its own after the
article's sections; its Russian words (Соединённые_Штаты) are adjectives
that agree with the name word after them, the name word, and words kept as
written after it.

    merge_names.py --names names.txt --source gen_ER.txt --output OUT
"""

import argparse
import sys

VOWELS = set('аеёиоуыэюя')
HUSHING = set('жшчщц')
ANIMATE = {'m': '1', 'f': '3'}
GENDER = {'m': '1', 'f': '3', 'M': '1', 'F': '3', 'N': '4', 'P': '2', 'L': '1'}


# The mark the importer writes after the key of an article that comes from a
# headword written with a capital alone.
CAPITALISED = '# capitalised headword'


class NameError_(Exception):
    pass


def paradigm(word, cls):
    """The stem and paradigm code of a Russian name (lower case)."""
    last = word[-1]
    prev = word[-2] if len(word) > 1 else ''
    animate = cls in ANIMATE
    if last in 'оеиуюэы' or not last.isalpha() or last in 'abcdefghijklmnopqrstuvwxyz':
        return word, 'вн'
    if cls in 'fF' and last not in 'аяь':
        return word, 'вн'
    if cls == 'f' and last == 'ь':
        return word, 'вн'
    if last == 'а':
        if prev in 'гкх':
            return word[:-1], 'б2'
        if prev in 'жшчщ':
            return word[:-1], 'б7'
        if prev == 'ц':
            return word[:-1], 'б0'
        return word[:-1], 'б1'
    if last == 'я':
        if prev == 'и':
            return word[:-2], 'б6'
        return word[:-1], 'б3'
    if last == 'й':
        return word[:-1], 'а6' if animate else 'а5'
    if last == 'ь':
        if cls in 'FP':
            return word[:-1], 'б5'
        return word[:-1], 'а4' if animate else 'а3'
    if animate:
        return word, 'а2'
    return word, 'а7' if last in HUSHING else 'а1'


# The part of the Russian word each given paradigm leaves out of the stem:
# the nominative ending of its first column.
ENDINGS = {}


def read_endings(paradigms_path):
    with open(paradigms_path, encoding='utf-8') as f:
        for line in f:
            p = line.split('#')[0].split()
            if len(p) >= 5 and p[0] == '33':
                ENDINGS[p[1]] = '' if p[4] == '-' else p[4]


def stem_for(word, code, where):
    ending = ENDINGS.get(code)
    if ending is None:
        raise NameError_(f'{where}: unknown noun paradigm "{code}"')
    if ending and not word.endswith(ending):
        raise NameError_(f'{where}: "{word}" does not end in "{ending}" of paradigm {code}')
    return word[:len(word) - len(ending)] if ending else word


def lower_first(word):
    """The Russian word as the dictionary keeps it: small letters, except a
    capital after a hyphen (Улан-Батор), which is part of the name."""
    out = []
    after_hyphen = False
    for i, ch in enumerate(word):
        out.append(ch if after_hyphen and i > 0 else ch.lower())
        after_hyphen = ch == '-'
    return ''.join(out).replace('ё', 'е').replace('Ё', 'Е')


ADJECTIVE_ENDINGS = ('ый', 'ий', 'ой', 'ая', 'яя', 'ое', 'ее', 'ые', 'ие')


def adjective(word):
    """The stem and adjective paradigm of a Russian adjective of a name
    (Соединённые, Южная, Тихий, Арабские), or None for any other word."""
    low = word.lower()
    if len(low) < 4 or not low.endswith(ADJECTIVE_ENDINGS):
        return None
    stem, ending, before = word[:-2], low[-2:], low[-3]
    if ending == 'ой':
        return stem, 'а6' if before in 'гкхжш' else 'а2'
    if before in 'гкх':
        return stem, 'а3'
    if ending in ('ий', 'яя', 'ее', 'ие') and before not in 'жшчщц':
        return stem, 'а5'
    if before in 'жшчщц':
        return stem, 'а4'
    return stem, 'а1'


def russian_name(russian, cls, given, where):
    """The Russian words of a name as the source writes them: one name word,
    or (words joined by "_") adjectives agreeing with the name word that
    follows them and, after it, words kept as written (Соединённые Штаты
    Америки). Later words keep their capitals; the first takes its case
    from the English."""
    parts = russian.split('_')
    if any(not w for w in parts):
        raise NameError_(f'{where}: a name\'s words are joined by one "_"')
    attrs = 'n' + GENDER[cls] + ('a' if cls in ANIMATE else '')
    out = []
    head = None
    for i, part in enumerate(parts):
        word = lower_first(part) if i == 0 else part.replace('ё', 'е').replace('Ё', 'Е')
        adj = adjective(word) if head is None and i + 1 < len(parts) else None
        if adj is not None:
            out.append(f'{adj[0]}/a/{adj[1]}')
        elif head is None:
            head = i
            if cls == 'L':
                out.append(f'{part}/{attrs}/вн')
                continue
            low = word[0].lower() + word[1:]
            if given is not None:
                code = 'вн' if given == '0' else given
                stem = stem_for(low, code, where)
            else:
                stem, code = paradigm(low, cls)
            stem = word[0] + stem[1:] if stem else stem
            out.append(f'{stem}/{attrs}//{code}' if cls == 'P' else f'{stem}/{attrs}/{code}')
        else:
            out.append(f'{word}/d')
    if head is None:
        raise NameError_(f'{where}: "{russian}" has no name word after its adjectives')
    return ' '.join(out)


def read_names(path):
    """The names of the file: (key, section) for a name of one English word,
    (first word, rest, translation) for one of several."""
    names = []
    phrases = []
    seen = set()
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            p = line.split('#')[0].split()
            if not p:
                continue
            where = f'{path}:{number}'
            if len(p) not in (3, 4) or p[2] not in GENDER:
                raise NameError_(f'{where}: write "ENGLISH RUSSIAN CLASS [PARADIGM]" '
                                 f'(CLASS one of {"".join(GENDER)})')
            english, russian, cls = p[0], p[1], p[2]
            key = english.lower()
            if key in seen:
                raise NameError_(f'{where}: "{english}" is named twice')
            seen.add(key)
            given = p[3] if len(p) == 4 else None
            text = russian_name(russian, cls, given, where)
            words = key.split('_')
            if len(words) > 8 or any(not w for w in words):
                raise NameError_(f'{where}: a name has one to eight English words, joined by one "_"')
            if len(words) > 1:
                phrases.append((words[0], words[1:], f'tr {{.n.}} {text}'))
            else:
                names.append((key, f'  head /n\n    tr {{.n.}} {text}\n'))
    return names, phrases


def phrase_section(first, phrases):
    """The homonym section of a word's names of several words: one group
    each, sorted as the compiler wants them."""
    rows = sorted(phrases, key=lambda g: ' '.join([first] + g[0]).encode('cp1251', 'replace'))
    out = ['  head\n']
    for rest, tr in rows:
        out.append(f'    group {" ".join(rest)}\n')
        out.append(f'      {tr}\n')
    return out


def merge(source_lines, names, phrases=()):
    by_key = {}
    order = []
    for key, section in names:
        by_key[key] = section
        order.append(key)
    by_first = {}
    first_order = []
    for first, rest, tr in phrases:
        if first not in by_first:
            by_first[first] = []
            first_order.append(first)
        by_first[first].append((rest, tr))
    out = []
    current = None
    replaced = False

    def close():
        if current is None or (current not in by_key and current not in by_first):
            return
        while out and out[-1].strip() == '':
            out.pop()
        if current in by_key:
            out.append(by_key.pop(current))
        if current in by_first:
            out.extend(phrase_section(current, by_first.pop(current)))
        out.append('\n')

    for line in source_lines:
        p = line.split('#')[0].split()
        if len(p) == 2 and p[0] == 'article':
            close()
            current = p[1]
            # An article the importer took from a capitalised headword
            # alone gives way to the name.
            replaced = current in by_key and CAPITALISED in line
            line = line.split('#')[0].rstrip() + '\n'
        elif replaced and p and p[0] in ('head', 'tr', 'alt', 'group'):
            continue
        out.append(line if line.endswith('\n') else line + '\n')
    close()
    out.append('\n# Proper names (content/names.txt)\n')
    for key in order:
        if key in by_key:
            out.append(f'article {key}\n')
            out.append(by_key.pop(key))
            if key in by_first:
                out.extend(phrase_section(key, by_first.pop(key)))
            out.append('\n')
    for first in first_order:
        if first in by_first:
            out.append(f'article {first}\n')
            out.extend(phrase_section(first, by_first.pop(first)))
            out.append('\n')
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--names', required=True)
    parser.add_argument('--paradigms', required=True)
    parser.add_argument('--source', required=True)
    parser.add_argument('--output', required=True)
    args = parser.parse_args()
    try:
        read_endings(args.paradigms)
        names, phrases = read_names(args.names)
    except NameError_ as e:
        print(e, file=sys.stderr)
        return 1
    with open(args.source, encoding='utf-8') as f:
        lines = f.readlines()
    text = ''.join(merge(lines, names, phrases))
    with open(args.output, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
