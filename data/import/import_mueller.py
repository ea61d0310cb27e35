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
import os
import sys
from collections import defaultdict

from form_articles import (american_spelling_articles, british_ise_articles, hand_sections,
                           irregular_form_articles, plural_entry, write_form_articles)
from hand_sources import (KEY, hand_written_keys, read_irregular, read_irregular_all,
                          read_override_lines, read_overrides, source_lines)
from hunspell_forms import Hunspell, fold
from mueller_parser import (FUNCTION_POS, PHRASES_PER_SECTION, PHRASE_FUNCTION_WORDS,
                            PHRASE_LEADS, POOR, POS_NAMES, alternatives, bare_wording,
                            inner_phrases, labels_of, parse_sections, read_mueller,
                            split_government)
from paradigm_checks import (check_paradigms, check_passive_forms, english_base_candidates,
                             merge_override)
from paradigm_matching import Matcher, Paradigms, Russian, dict_word, governed
from phrase_building import attach_phrases, read_phrase_lines, read_phrases
from senses_output import LOST_LISTED, write_senses
from verb_aspects import (SHORT_FORM_ADJECTIVES, aspect_related, perfective_by_forms,
                          prefixed_partner, read_aspect_pairs, suffixed_perfectives)
from wordnet import read_exception_forms, read_wordnet, read_wordnet_lemmas
# Used through this module by the importer's tests and tools beside it.
from form_articles import british_spellings, past_entry  # noqa: E402,F401
from mueller_parser import clean  # noqa: E402,F401


class DictionaryImport:
    """One run of the import: the sources read, the entries of the Mueller
    dictionary turned into articles, and the counts the report gives."""

    def __init__(self, args):
        self.args = args
        # The hand-written sources first: a fault in one stops the import at
        # once, before the packages are read.
        self.hand = hand_written_keys(args.hand)
        self.irregular = read_irregular(args.irregular)
        self.overrides, self.override_lines = read_overrides(args.overrides)
        self.phrases = read_phrases(args.phrases)
        self.hunspell = Hunspell(args.aff, args.dic)
        self.paradigms = Paradigms(args.paradigms)
        self.russian = Russian(Matcher(self.paradigms, self.hunspell))
        self.animate, self.frequency = read_wordnet(args.wordnet)
        self.aspect_pairs = read_aspect_pairs(args.aspect_pairs)
        # A pair whose verbs no paradigm row makes (yet) is listed in the
        # report. The verbs of the table may take the classes written for
        # single verbs (взять, прийти), which the words of the entries never
        # take.
        russian = self.russian
        self.unfit_pairs = [
            (i, p) for i, p in self.aspect_pairs.items()
            if not russian.m.verb(i) or ('/' not in p and not russian.m.verb(p, True, True))]

        self.parsed = {}
        # Keys whose article comes from a headword written with a capital
        # alone (Tom, English): marked in the output, so that a proper name
        # of content/names.txt replaces it rather than standing beside it.
        self.capitalised = set()
        self.pos_of = {}

        self.perfectives = 0  # imported verbs given their perfective
        self.wordings = defaultdict(int)  # sections by the wording they got
        self.frequent_wordings = defaultdict(int)  # of words WordNet counts 5 times
        self.lost_first = []  # (WordNet count, key, pos, first wording) a paradigm missed
        self.governed_phrases = []  # (government, translations) of the last wording taken
        # The translation taken last, which a wording written with its codes
        # joins.
        self.tr = None

        self.articles = {}  # key -> [(pos, [translations])]
        self.groups = defaultdict(list)  # first word -> [(rest words, pos, translations)]
        self.skipped_inflected = 0
        # Phrases inside the entries, by their first word: (rest, pos, [tr]).
        self.inner = defaultdict(list)
        # The noun senses of the -ing headwords left to the analysis (feeling).
        self.ing_nouns = {}
        # A phrase written by hand is given as written there, never as the
        # entries word it.
        self.hand_phrases = {tuple(words) for words, _ in self.phrases}
        self.hand_coded = set()  # "key: translation" of the words written with their codes

        self.imported = {}
        self.hand_made = {}
        self.form_articles = {}
        self.spelling_articles = {}
        self.added_sections = 0
        self.inner_added = 0  # fixed phrases added to hand-written articles
        self.out = []
        self.group_count = 0
        self.phrase_counts = (0, 0, 0)

    # ------------------------------------------------------------ entries

    def read_entries(self):
        """The Mueller dictionary's entries, parsed, by their lower-case key."""
        parsed, capitalised = self.parsed, self.capitalised
        for head, body in read_mueller(self.args.mueller, self.args.mueller_index):
            key = head.strip()
            lower = key.lower()
            if lower in parsed and key != lower:
                continue
            if key != lower:
                capitalised.add(lower)
            else:
                capitalised.discard(lower)
            parsed[lower] = parse_sections(body)
        self.pos_of = {k: {s[0] for s in v} for k, v in parsed.items()}

    def adjective_first(self, key):
        """Whether WordNet counts an -ed form as an adjective at least five
        times and at least as often as any verb it may come from (tired)."""
        frequency = self.frequency
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}  # used: use; tired: tire; planned: plan
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 5 and count >= max(verbs, default=0)

    def adjective_of_its_own(self, key):
        """Whether WordNet counts an -ed form as an adjective at least ten
        times and a third as often as its verb (married, related; not
        used)."""
        frequency = self.frequency
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 10 and 3 * count >= max(verbs, default=0)

    def inflected(self, key, sections):
        """Whether a headword is a form the English analysis reads as its
        base word, so that it gets no article of its own."""
        frequency = self.frequency
        own = {s[0] for s in sections}
        # A form with noun or adjective sections of its own keeps them where
        # the word is more often that (tired, married, physics). An irregular form that is a
        # frequent verb of its own keeps that verb (lay beside the past of
        # lie).
        content = own & {'n', 'a'}
        if key.endswith('ing') or (
                key.endswith('ed') and not self.adjective_first(key)
                and not self.adjective_of_its_own(key)):
            # The English analysis reads a word with an article of its own
            # as that word alone: an -ing form keeps to the verb (she is
            # feeling), and so does an -ed form that WordNet counts as an
            # adjective less often than its verb (used, married).
            content = set()
        if own & set(FUNCTION_POS) and not own & {'n', 'v', 'a', 'form'}:
            return False  # a preposition or pronoun of its own (towards)
        if key in self.irregular:
            # A noun of its own (thought, wound) keeps its section too: the
            # analysis reaches it through its plural (thoughts).
            return not (('v' in own and frequency.get((key, 'v'), 0) >= 20)
                        or ('n' in own and frequency.get((key, 'n'), 0) >= 5))
        if any(s[0] == 'form' for s in sections) and not content:
            return True
        for base, kind in english_base_candidates(key):
            have = self.pos_of.get(base, set()) | ({'n', 'v'} if base in self.hand else set())
            if kind == 's' and have & {'n', 'v'} and not (
                    content and frequency.get((base, 'v'), 0) < 5
                    and frequency.get((key, 'n'), 0) >= 1):
                return True
            if kind == 'v' and 'v' in have and not content:
                return True
        return False

    def verbal_noun_of_its_own(self, key, sections):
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
        nouns = self.frequency.get((key, 'n'), 0)
        return nouns >= 1 and self.frequency.get((key, 'a'), 0) <= nouns

    def perfective_partner(self, verb, wordings_of_sense, wordings_of_entry=()):
        """The dictionary words of the perfective partner of an imperfective
        verb, or None: one of the sense's wordings that is its aspect partner
        by a prefix or a suffix (hunspell lists a past verbal adverb of it
        and no present one), else the table's, else the perfective its
        suffix makes (решать, решить; показывать, показать; отправлять,
        отправить), else a wording of another sense of the entry that is
        the verb with a prefix (писать, написать)."""
        hunspell, aspect_pairs = self.hunspell, self.aspect_pairs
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
                self.perfectives += 1
                return [w]  # written with its codes
            pf = self.russian.translate('v', [w], None, perfective=True,
                                        every_class=w == aspect_pairs.get(verb))
            if pf:
                self.perfectives += 1
                return pf
        return None

    def first_translation(self, key, pos, senses, animate_word):
        """The first usable wording of `key`'s senses of `pos`: the senses
        with no poor label first."""
        frequency = self.frequency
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
                    self.tr.append([fold(w) for w in words])  # codes written by hand
                    continue
                got = self.russian.translate(pos, marked[i], animate_word)
                if not got:
                    continue
                result = [got]
                # A verb's aspect pair: its perfective among the wordings of
                # the sense (делать, сделать; решать, решить), else from the
                # table of pairs.
                government = split_government(marked[i])[1] if pos == 'v' else None
                if pos == 'v' and len(words) == 1:
                    pf = self.perfective_partner(words[0], [a[0] for a in alts if len(a) == 1],
                                                 entry_wordings)
                    if pf:
                        result.append(governed(pf, government)
                                      if government and not government[2] else pf)
                if government and government[2]:
                    self.governed_phrases.append(
                        (government, [governed(t, government) for t in result]))
                got = 'first' if words == aimed else 'later'
                self.wordings[got] += 1
                if frequency.get((key, pos), 0) >= 5:
                    self.frequent_wordings[got] += 1
                if got == 'later':
                    self.lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
                return result
        if aimed is not None:
            self.wordings['none'] += 1
            if frequency.get((key, pos), 0) >= 5:
                self.frequent_wordings['none'] += 1
            self.lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
        return None

    def resolve(self, sections, depth=0, allow_refs=True):
        """The sections [(pos, senses)] of an entry, a reference to another
        entry replaced by that entry's sections."""
        out = []
        for s in sections:
            pos = s[0]
            if pos.startswith('ref') and depth == 0 and allow_refs:
                target = self.parsed.get(s[1])
                if target:
                    want = pos[4:] if ':' in pos else None
                    for t in self.resolve(target, 1):
                        if want is None or t[0] == POS_NAMES.get(want):
                            out.append(t)
                continue
            if pos in POS_NAMES:
                out.append((POS_NAMES[pos], s[1]))
            elif pos in FUNCTION_POS:
                out.append((FUNCTION_POS[pos], s[1]))
        return out

    def frequent_word(self, word):
        return word in PHRASE_FUNCTION_WORDS or sum(
            self.frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd')) >= 10

    def take_inner_phrases(self, key, sections):
        """The phrases inside an entry's senses, by their first word."""
        russian = self.russian
        for pos, senses in self.resolve(sections, allow_refs=False):
            for english, words in inner_phrases(key, pos, senses):
                if not all(self.frequent_word(w) for w in english) or len(english) > 8:
                    continue
                if tuple(english) in self.hand_phrases:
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
                self.inner[english[0]].append((english[1:], pos, [tr]))

    def phrase_weight(self, word):
        return sum(self.frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd'))

    def import_entries(self):
        """An article for each entry's key, with its first usable wording of
        each part of speech; the phrases of several words as groups of their
        first word."""
        frequency, inner = self.frequency, self.inner
        for key, sections in self.parsed.items():
            words = key.split()
            if not all(KEY.match(w) for w in words) or len(words) > 8:
                continue
            if len(words) == 1:
                self.take_inner_phrases(key, sections)
            ing_noun = len(words) == 1 and self.verbal_noun_of_its_own(key, sections)
            if len(words) == 1 and self.inflected(key, sections) and not ing_noun:
                self.skipped_inflected += 1
                if key.endswith('ing') and frequency.get((key, 'n'), 0) >= 1:
                    self.ing_nouns[key] = [senses for pos, senses in self.resolve(sections)
                                           if pos == 'n']
                continue
            anim = key in self.animate if ' ' not in key else None
            made = []
            seen = set()
            for pos, senses in self.resolve(sections, allow_refs=len(words) == 1):
                if pos in seen:
                    continue
                del self.governed_phrases[:]
                self.tr = self.first_translation(key, pos, senses, anim)
                if self.tr:
                    seen.add(pos)
                    made.append((pos, self.tr))
                # A verb the English joins to its object by a preposition
                # (depend on) governs through the phrase of the two.
                for government, translations in self.governed_phrases:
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
                if key in self.irregular:
                    # An irregular verb form kept for its noun (thought, shot)
                    # is read as that form too: a part of speech of its own
                    # that WordNet seldom counts would stand beside its verb's
                    # past (rose, the flower, in "the price rose"). wound and
                    # lay are verbs of their own.
                    made = [m for m in made
                            if frequency.get((key, m[0]), 0) >= (10 if m[0] == 'n' else 5)]
                    if not made:
                        continue
                self.articles[key] = made
            else:
                self.groups[words[0]].append((words[1:], made[0][0], made[0][1]))

    # ------------------------------------------------------------ chosen senses

    def chosen_sections(self, key, chosen, where):
        """The coded sections [(pos, [translation])] of the chosen senses of
        one key; `where` names the source line of each (key, pos)."""
        made = []
        for pos, alts in chosen:
            tr = []
            for i, words in enumerate(alts):
                if all('/' in w for w in words):
                    tr.append([fold(w) for w in words])  # codes written by hand
                    self.hand_coded.add('%s: %s' % (key, ' '.join(tr[-1])))
                    continue
                got = self.russian.translate(pos, words, key in self.animate,
                                             perfective=(pos == 'v' and i > 0))
                if not got:
                    sys.exit('%s: no paradigm fits "%s" (%s)'
                             % (where[(key, pos)], ' '.join(words), key))
                tr.append(got)
            # A verb chosen in its imperfective alone gets the perfective
            # partner an imported verb would (обгонять, обогнать).
            if pos == 'v' and len(alts) == 1 and len(alts[0]) == 1 and '/' not in alts[0][0]:
                pf = self.perfective_partner(alts[0][0], [], [])
                if pf:
                    tr.append(pf)
            made.append((pos, tr))
        return made

    def apply_overrides(self):
        """The override files choose the first translation of each part of
        speech they name; the article keeps its other translations after it
        and its other parts of speech (mail n: почта, and the verb stays)."""
        for key, chosen in self.overrides.items():
            made = self.chosen_sections(key, chosen, self.override_lines)
            self.articles[key] = merge_override(made, self.articles.get(key, []))

    def write_technical_dictionaries(self):
        """Each technical dictionary: its chosen senses, checked and coded as
        the override files' are, and its phrases; nothing of the general
        source."""
        for source, output in self.args.technical or ():
            words, phrase_lines = [], []
            for number, text in source_lines(source):
                (phrase_lines.append((number, text)) if '=' in text
                 else words.append((source, number, text)))
            chosen_of, where = read_override_lines(words)
            for key, chosen in chosen_of.items():
                for pos, alts in chosen:
                    if not alts:
                        sys.exit('%s: a technical dictionary adds senses; it leaves none out'
                                 % where[(key, pos)])
            technical = {key: self.chosen_sections(key, chosen, where)
                         for key, chosen in chosen_of.items()}
            lines = ['# Generated by data/import/import_mueller.py from '
                     + os.path.basename(source) + ' with the forms of hunspell-ru.',
                     'direction ER', '']
            for key, sections in technical.items():
                lines.append('article ' + key)
                for pos, translations in sections:
                    lines.append('  head /' + pos)
                    lines += ['    tr ' + ' '.join(tr) for tr in translations]
                lines.append('')
            attach_phrases(lines, read_phrase_lines(source, phrase_lines))
            # Every form of every word whose codes the import found is one
            # hunspell knows; a word written with its codes is taken as it
            # stands.
            failing = [f for f in check_paradigms(technical, self.paradigms, self.hunspell)[2]
                       if f not in self.hand_coded]
            if failing:
                sys.exit('%s: the forms of %s are not all words hunspell knows'
                         % (source, failing[0]))
            with open(output, 'w', encoding='utf-8') as f:
                f.write('\n'.join(lines) + '\n')

    # ------------------------------------------------------------ forms and spellings

    def add_form_and_spelling_articles(self):
        """The imported articles, and the articles of irregular forms, of the
        plurals of -ing nouns and of other spellings."""
        args, articles, hand, russian = self.args, self.articles, self.hand, self.russian
        # The most frequent phrases first: by their rarest word.
        for word_phrases in self.inner.values():
            word_phrases.sort(key=lambda g: -min([self.phrase_weight(w) for w in g[0]] or [0]))

        self.imported = {k: v for k, v in articles.items() if k not in hand}
        # Plurals and verb forms beyond the analysis's rules and
        # irregular-verb table (teeth, mice, underwent) get an article of
        # their own.
        hand_made = self.hand_made = hand_sections(
            open(args.hand, encoding='utf-8').read().split('\n'))
        form_articles = self.form_articles = irregular_form_articles(
            read_exception_forms(args.wordnet),
            lambda lemma: hand_made[lemma] if lemma in hand else articles.get(lemma, []),
            set(articles) | set(hand), read_irregular_all(args.irregular))
        # The plural of an -ing noun left to the analysis (feelings, settings,
        # paintings) is no form of its verb: it gets the noun's plural.
        for key, sections in self.ing_nouns.items():
            plural = key + 's'
            if (plural in articles or plural in hand or plural in form_articles
                    or key in articles or key in hand):
                continue  # an -ing noun of its own (training) leads to its plural
            made = []
            for senses in sections:
                tried, passed = russian.tried, russian.passed
                saved = dict(self.wordings), dict(self.frequent_wordings), len(self.lost_first)
                self.tr = self.first_translation(key, 'n', senses, key in self.animate)
                russian.tried, russian.passed = tried, passed
                self.wordings.clear()
                self.wordings.update(saved[0])
                self.frequent_wordings.clear()
                self.frequent_wordings.update(saved[1])
                del self.lost_first[saved[2]:]
                for t in self.tr or ():
                    entry = plural_entry(t)
                    if entry and entry not in made:
                        made.append(entry)
            if made:
                form_articles[plural] = [('n', made[:4])]
        if not args.forms_output:
            self.imported.update(form_articles)
        # An American spelling the dictionary lacks reads as its British one
        # (honor: honour, anemia: anaemia).
        wordnet_lemmas = read_wordnet_lemmas(args.wordnet)
        spelling_articles = self.spelling_articles = american_spelling_articles(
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
            self.imported.update(spelling_articles)

    # ------------------------------------------------------------ the hand-written source

    def phrases_of(self, key, pos, n):
        """The inner phrases of a key for its section of `pos` (the first
        section also takes the fixed phrases), the most frequent first."""
        got = [g for g in self.inner.get(key, []) if g[1] == pos or (n == 0 and g[1] == 'd')]
        return got[:PHRASES_PER_SECTION]

    def with_phrases(self, key, block):
        """A hand-written article with the fixed phrases of its word (on
        business, on the average) added to its first section, each phrase
        it lacks; the groups stay in order. Its verb sections stay as
        written."""
        heads = [i for i, l in enumerate(block) if l.split('#')[0].split()[:1] == ['head']]
        fixed = [g for g in self.inner.get(key, []) if g[1] == 'd'][:PHRASES_PER_SECTION]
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
            self.inner_added += 1
        sorted_groups.sort(key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
        while lead and not lead[-1].strip():
            lead.pop()
        out = block[:heads[0]] + lead
        for g in open_groups + sorted_groups:
            out += g[1]
        return out + block[end:]

    def flush(self, key, block):
        """Writes a hand-written article, with the imported sections of the
        parts of speech it lacks that it gains."""
        frequency = self.frequency
        block = self.with_phrases(key, block)
        heads = [l.split() for l in block if l.split()[:1] == ['head']]
        pos = set()
        for h in heads:
            attrs = h[1].lstrip('/') if len(h) > 1 else ''
            pos.add(attrs[:1])
        extra = []
        # A section that only holds phrases (slow down) has no part of speech.
        pos.discard('')
        content = bool(pos) and pos <= {'n', 'v', 'a', 'd'}
        if key in self.articles and pos:
            own = max(frequency.get((key, p), 0) for p in pos)
            for p, translations in self.articles[key]:
                count = frequency.get((key, p), 0)
                # A section of the override file is always added: the
                # verb "name" beside the hand-written noun.
                chosen = any(p == q for q, _ in self.overrides.get(key, ()))
                # An article of function words (hundred: сто/u) gains only
                # the override file's sections (the noun of "hundreds").
                if p not in pos and (chosen or (content and count >= 10 and count >= own)):
                    extra.append('  head /' + p)
                    extra += ['    tr ' + ' '.join(tr) for tr in translations]
                    self.added_sections += 1
        while block and not block[-1].strip():
            block.pop()
        block = [self.russian.mark_reflexive(l, self.paradigms) for l in block]
        self.out.extend(block + extra + [''])

    def write_hand_written(self):
        """The hand-written articles first. An article of content words
        (nouns, verbs, adjectives, adverbs) gains, after its own, the
        imported sections of the parts of speech it lacks that WordNet counts
        in tagged text at least as often as the article's own (test, need: a
        verb beside the noun; not cat, and not a noun beside the adjective
        red); an article of any other word stays as written."""
        with open(self.args.hand, encoding='utf-8') as f:
            hand_lines = f.read().rstrip('\n').split('\n')
        key, block = None, []
        for line in hand_lines:
            p = line.split('#')[0].split()
            if len(p) == 2 and p[0] == 'article':
                if key is not None:
                    self.flush(key, block)
                key, block = p[1], [line]
            elif key is None:
                self.out.append(line)
            else:
                block.append(line)
        if key is not None:
            self.flush(key, block)

    def write_imported(self):
        """The imported articles after the hand-written ones, the most
        frequent words first (WordNet's tagged-sense counts), as in the
        hand-written source: a reader that keeps the first English word of
        several with one Russian translation (the inversion into Russian-
        English) then keeps the most frequent one. Then the hand-written
        phrases."""
        out, imported, frequency = self.out, self.imported, self.frequency
        out.append('\n# Imported from the Mueller dictionary (mueller7-dict) with the forms of')
        out.append('# hunspell-ru; generated by data/import/import_mueller.py.\n')

        def weight(key):
            return -sum(frequency.get((key, p), 0) for p in ('n', 'v', 'a', 'd'))

        for key in sorted(imported, key=lambda k: (weight(k), k)):
            out.append('article ' + key
                       + ('  # capitalised headword' if key in self.capitalised else ''))
            for n, (pos, translations) in enumerate(imported[key]):
                out.append('  head /' + pos)
                for tr in translations:
                    out.append('    tr ' + ' '.join(tr))
                phrase_groups = sorted(
                    (g for g in (self.groups.get(key, []) if n == 0 else [])
                     + self.phrases_of(key, pos, n)
                     if g[1] == pos or (n == 0 and g[1] == 'd')
                     if len(g[0]) <= 7),
                    key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
                done = set()
                for rest, _, translations in phrase_groups:
                    phrase = ' '.join(rest)
                    if phrase in done or len(translations[0]) > 8:
                        continue
                    done.add(phrase)
                    self.group_count += 1
                    out.append('    group ' + phrase)
                    out.append('      tr ' + ' '.join(translations[0]))
            out.append('')
        self.phrase_counts = attach_phrases(out, self.phrases)

    def write_outputs(self):
        """The dictionary source, the articles of forms and spellings, and
        the senses."""
        args = self.args
        with open(args.output, 'w', encoding='utf-8') as f:
            f.write('\n'.join(self.out) + '\n')
        if args.forms_output:
            write_form_articles(args.forms_output, self.form_articles, self.spelling_articles)
        if args.senses:
            write_senses(args.senses, self.parsed, self.resolve, self.russian, self.frequency,
                         self.animate, self.inflected, self.hand)

    # ------------------------------------------------------------ the report

    def write_report(self):
        """The report: what was imported and how much of it the paradigms
        fit; its summary on standard output."""
        russian, hand, imported = self.russian, self.hand, self.imported
        wordings, frequent_wordings = self.wordings, self.frequent_wordings
        phrases_attached, phrases_held, phrase_articles = self.phrase_counts
        share = 100.0 * russian.passed / max(russian.tried, 1)
        # The articles of irregular forms and American spellings copy sections
        # checked under their lemma or British spelling.
        copies = set(self.form_articles) | set(self.spelling_articles)
        checked, passing, failing, verbs_checked, verbs_passing = check_paradigms(
            {k: v for k, v in imported.items() if k not in copies}, self.paradigms, self.hunspell)
        report = [
            'hand-written articles: %d (%d of them with imported sections added)'
            % (len(hand), self.added_sections),
            'imported articles: %d (phrase groups %d)' % (len(imported), self.group_count),
            'phrases inside the entries: %d, of them added to hand-written articles: %d'
            % (sum(len(v) for v in self.inner.values()), self.inner_added),
            'headwords in all: %d' % (len(hand) + len(imported)),
            'inflected headwords left to the English analysis: %d' % self.skipped_inflected,
            'irregular plurals and verb forms given an article of their own: %d'
            % len(self.form_articles),
            'American spellings given the article of their British one, and British ones in '
            '-ise the article of theirs in -ize: %d' % len(self.spelling_articles),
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
                          100.0 * frequent_wordings['first']
                          / max(sum(frequent_wordings.values()), 1),
                          frequent_wordings['later'], frequent_wordings['none']),
            'imported verbs given a perfective partner: %d' % self.perfectives,
            'aspect pairs no paradigm fits (left out): %d%s' % (
                len(self.unfit_pairs), ''.join(' %s/%s' % pair for pair in self.unfit_pairs)),
            'paradigm check of the imported one-word nouns, adjectives and verbs: %d of %d pass '
            '(%.1f%%)' % (passing, checked, 100.0 * passing / max(checked, 1)),
            '  of them verbs, every form the synthesis makes (the conjugation; the imperative and '
            'the verbal adverb of the aspect where hunspell lists that kind): %d of %d pass'
            % (verbs_passing, verbs_checked),
        ] + ['  not passing: ' + f for f in failing[:20]]
        passive, unlisted = check_passive_forms(imported, self.paradigms, self.hunspell)
        for kind, label in (('reflexive', 'the reflexive present and past of the third person '
                             '(строится), where hunspell knows the verb with -ся'),
                            ('participle', 'of the perfectives, the past passive participle and '
                             'its short forms (открытая, открыт), where hunspell lists a '
                             'participle of the stem')):
            checked_kind, passing_kind, failing_kind = passive[kind]
            report.append('  verbs\' passive forms, %s: %d of %d pass'
                          % (label, passing_kind, checked_kind))
            report += ['    not passing: ' + f for f in failing_kind[:10]]
        report.append('  perfectives whose past passive participle hunspell lists in no form: %d'
                      % unlisted)
        # The sections whose first wording no paradigm fits, the most frequent
        # words first: where a new paradigm row pays most.
        self.lost_first.sort(key=lambda x: (-x[0], x[1], x[2]))
        summary = len(report)
        report.append('first wordings no paradigm fits, most frequent words first (words of '
                      'no hand-written article):')
        lost_first = [x for x in self.lost_first if x[1] not in hand]  # a hand-written article wins
        report += ['  %s %s: %s (%d)' % (k, p, ' '.join(w), n)
                   for n, k, p, w in lost_first[:LOST_LISTED]]
        with open(self.args.report, 'w', encoding='utf-8') as f:
            f.write('\n'.join(report) + '\n')
        print('\n'.join(report[:summary]))


def build(args):
    run = DictionaryImport(args)
    run.read_entries()
    run.import_entries()
    run.apply_overrides()
    run.write_technical_dictionaries()
    run.add_form_and_spelling_articles()
    run.write_hand_written()
    run.write_imported()
    run.write_outputs()
    run.write_report()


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
