"""The Russian word forms hunspell-ru knows: the dictionary's stems expanded
by the affix rules of its .aff file, and the spelling of a Russian word.
"""

import re
from collections import defaultdict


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
CYRILLIC_WORD = re.compile(r'^[а-яё]+(?:-[а-яё]+)*$')
