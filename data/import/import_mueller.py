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


def build(args):
    # The hand-written sources first: a fault in one stops the import at
    # once, before the packages are read.
    hand = hand_written_keys(args.hand)
    irregular = read_irregular(args.irregular)
    overrides, override_lines = read_overrides(args.overrides)
    phrases = read_phrases(args.phrases)
    hunspell = Hunspell(args.aff, args.dic)
    paradigms = Paradigms(args.paradigms)
    russian = Russian(Matcher(paradigms, hunspell))
    animate, frequency = read_wordnet(args.wordnet)
    aspect_pairs = read_aspect_pairs(args.aspect_pairs)
    # A pair whose verbs no paradigm row makes (yet) is listed in the report.
    # The verbs of the table may take the classes written for single verbs
    # (взять, прийти), which the words of the entries never take.
    unfit_pairs = [(i, p) for i, p in aspect_pairs.items()
                   if not russian.m.verb(i) or ('/' not in p and not russian.m.verb(p, True, True))]

    entries = read_mueller(args.mueller, args.mueller_index)
    parsed = {}
    # Keys whose article comes from a headword written with a capital alone
    # (Tom, English): marked in the output, so that a proper name of
    # content/names.txt replaces it rather than standing beside it.
    capitalised = set()
    for head, body in entries:
        key = head.strip()
        lower = key.lower()
        if lower in parsed and key != lower:
            continue
        if key != lower:
            capitalised.add(lower)
        else:
            capitalised.discard(lower)
        parsed[lower] = parse_sections(body)

    pos_of = {k: {s[0] for s in v} for k, v in parsed.items()}

    def adjective_first(key):
        """Whether WordNet counts an -ed form as an adjective at least five
        times and at least as often as any verb it may come from (tired)."""
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}  # used: use; tired: tire; planned: plan
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 5 and count >= max(verbs, default=0)

    def adjective_of_its_own(key):
        """Whether WordNet counts an -ed form as an adjective at least ten
        times and a third as often as its verb (married, related; not
        used)."""
        count = frequency.get((key, 'a'), 0)
        bases = {key[:-1], key[:-2], key[:-3]}
        if key.endswith('ied'):
            bases.add(key[:-3] + 'y')
        verbs = [frequency.get((b, 'v'), 0) for b in bases]
        return count >= 10 and 3 * count >= max(verbs, default=0)

    def inflected(key, sections):
        own = {s[0] for s in sections}
        # A form with noun or adjective sections of its own keeps them where
        # the word is more often that (tired, married, physics). An irregular form that is a
        # frequent verb of its own keeps that verb (lay beside the past of
        # lie).
        content = own & {'n', 'a'}
        if key.endswith('ing') or (
                key.endswith('ed') and not adjective_first(key) and not adjective_of_its_own(key)):
            # The English analysis reads a word with an article of its own
            # as that word alone: an -ing form keeps to the verb (she is
            # feeling), and so does an -ed form that WordNet counts as an
            # adjective less often than its verb (used, married).
            content = set()
        if own & set(FUNCTION_POS) and not own & {'n', 'v', 'a', 'form'}:
            return False  # a preposition or pronoun of its own (towards)
        if key in irregular:
            # A noun of its own (thought, wound) keeps its section too: the
            # analysis reaches it through its plural (thoughts).
            return not (('v' in own and frequency.get((key, 'v'), 0) >= 20)
                        or ('n' in own and frequency.get((key, 'n'), 0) >= 5))
        if any(s[0] == 'form' for s in sections) and not content:
            return True
        for base, kind in english_base_candidates(key):
            have = pos_of.get(base, set()) | ({'n', 'v'} if base in hand else set())
            if kind == 's' and have & {'n', 'v'} and not (
                    content and frequency.get((base, 'v'), 0) < 5
                    and frequency.get((key, 'n'), 0) >= 1):
                return True
            if kind == 'v' and 'v' in have and not content:
                return True
        return False

    def verbal_noun_of_its_own(key, sections):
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
        nouns = frequency.get((key, 'n'), 0)
        return nouns >= 1 and frequency.get((key, 'a'), 0) <= nouns

    perfectives = 0  # imported verbs given their perfective

    def perfective_partner(verb, wordings_of_sense, wordings_of_entry=()):
        """The dictionary words of the perfective partner of an imperfective
        verb, or None: one of the sense's wordings that is its aspect partner
        by a prefix or a suffix (hunspell lists a past verbal adverb of it
        and no present one), else the table's, else the perfective its
        suffix makes (решать, решить; показывать, показать; отправлять,
        отправить), else a wording of another sense of the entry that is
        the verb with a prefix (писать, написать)."""
        nonlocal perfectives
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
                perfectives += 1
                return [w]  # written with its codes
            pf = russian.translate('v', [w], None, perfective=True,
                                   every_class=w == aspect_pairs.get(verb))
            if pf:
                perfectives += 1
                return pf
        return None

    wordings = defaultdict(int)  # sections by the wording they got
    frequent_wordings = defaultdict(int)  # of words WordNet counts 5 times
    lost_first = []  # (WordNet count, key, pos, first wording) a paradigm missed

    governed_phrases = []  # (government, translations) of the last wording taken

    def first_translation(pos, senses, animate_word):
        """The first usable wording: the senses with no poor label first."""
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
                    tr.append([fold(w) for w in words])  # codes written by hand
                    continue
                got = russian.translate(pos, marked[i], animate_word)
                if not got:
                    continue
                result = [got]
                # A verb's aspect pair: its perfective among the wordings of
                # the sense (делать, сделать; решать, решить), else from the
                # table of pairs.
                government = split_government(marked[i])[1] if pos == 'v' else None
                if pos == 'v' and len(words) == 1:
                    pf = perfective_partner(words[0], [a[0] for a in alts if len(a) == 1],
                                            entry_wordings)
                    if pf:
                        result.append(governed(pf, government)
                                      if government and not government[2] else pf)
                if government and government[2]:
                    governed_phrases.append((government, [governed(t, government) for t in result]))
                got = 'first' if words == aimed else 'later'
                wordings[got] += 1
                if frequency.get((key, pos), 0) >= 5:
                    frequent_wordings[got] += 1
                if got == 'later':
                    lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
                return result
        if aimed is not None:
            wordings['none'] += 1
            if frequency.get((key, pos), 0) >= 5:
                frequent_wordings['none'] += 1
            lost_first.append((frequency.get((key, pos), 0), key, pos, aimed))
        return None

    articles = {}  # key -> [(pos, [translations])]
    groups = defaultdict(list)  # first word -> [(rest words, pos, translations)]
    skipped_inflected = 0

    def resolve(sections, depth=0, allow_refs=True):
        out = []
        for s in sections:
            pos = s[0]
            if pos.startswith('ref') and depth == 0 and allow_refs:
                target = parsed.get(s[1])
                if target:
                    want = pos[4:] if ':' in pos else None
                    for t in resolve(target, 1):
                        if want is None or t[0] == POS_NAMES.get(want):
                            out.append(t)
                continue
            if pos in POS_NAMES:
                out.append((POS_NAMES[pos], s[1]))
            elif pos in FUNCTION_POS:
                out.append((FUNCTION_POS[pos], s[1]))
        return out

    # Phrases inside the entries, by their first word: (rest, pos, [tr]).
    inner = defaultdict(list)
    # The noun senses of the -ing headwords left to the analysis (feeling).
    ing_nouns = {}

    def frequent_word(word):
        return word in PHRASE_FUNCTION_WORDS or sum(
            frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd')) >= 10

    # A phrase written by hand is given as written there, never as the
    # entries word it.
    hand_phrases = {tuple(words) for words, _ in phrases}

    def take_inner_phrases(key, sections):
        for pos, senses in resolve(sections, allow_refs=False):
            for english, words in inner_phrases(key, pos, senses):
                if not all(frequent_word(w) for w in english) or len(english) > 8:
                    continue
                if tuple(english) in hand_phrases:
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
                inner[english[0]].append((english[1:], pos, [tr]))

    def phrase_weight(word):
        return sum(frequency.get((word, p), 0) for p in ('n', 'v', 'a', 'd'))

    for key, sections in parsed.items():
        words = key.split()
        if not all(KEY.match(w) for w in words) or len(words) > 8:
            continue
        if len(words) == 1:
            take_inner_phrases(key, sections)
        ing_noun = len(words) == 1 and verbal_noun_of_its_own(key, sections)
        if len(words) == 1 and inflected(key, sections) and not ing_noun:
            skipped_inflected += 1
            if key.endswith('ing') and frequency.get((key, 'n'), 0) >= 1:
                ing_nouns[key] = [senses for pos, senses in resolve(sections) if pos == 'n']
            continue
        anim = key in animate if ' ' not in key else None
        made = []
        seen = set()
        for pos, senses in resolve(sections, allow_refs=len(words) == 1):
            if pos in seen:
                continue
            del governed_phrases[:]
            tr = first_translation(pos, senses, anim)
            if tr:
                seen.add(pos)
                made.append((pos, tr))
            # A verb the English joins to its object by a preposition
            # (depend on) governs through the phrase of the two.
            for government, translations in governed_phrases:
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
            if key in irregular:
                # An irregular verb form kept for its noun (thought, shot) is
                # read as that form too: a part of speech of its own that
                # WordNet seldom counts would stand beside its verb's past
                # (rose, the flower, in "the price rose"). wound and lay are
                # verbs of their own.
                made = [m for m in made
                        if frequency.get((key, m[0]), 0) >= (10 if m[0] == 'n' else 5)]
                if not made:
                    continue
            articles[key] = made
        else:
            groups[words[0]].append((words[1:], made[0][0], made[0][1]))

    # The override files choose the first translation of each part of speech
    # they name; the article keeps its other translations after it and its
    # other parts of speech (mail n: почта, and the verb stays).
    hand_coded = set()  # "key: translation" of the words written with their codes

    def chosen_sections(key, chosen, where):
        """The coded sections [(pos, [translation])] of the chosen senses of
        one key; `where` names the source line of each (key, pos)."""
        made = []
        for pos, alts in chosen:
            tr = []
            for i, words in enumerate(alts):
                if all('/' in w for w in words):
                    tr.append([fold(w) for w in words])  # codes written by hand
                    hand_coded.add('%s: %s' % (key, ' '.join(tr[-1])))
                    continue
                got = russian.translate(pos, words, key in animate, perfective=(pos == 'v' and i > 0))
                if not got:
                    sys.exit('%s: no paradigm fits "%s" (%s)'
                             % (where[(key, pos)], ' '.join(words), key))
                tr.append(got)
            # A verb chosen in its imperfective alone gets the perfective
            # partner an imported verb would (обгонять, обогнать).
            if pos == 'v' and len(alts) == 1 and len(alts[0]) == 1 and '/' not in alts[0][0]:
                pf = perfective_partner(alts[0][0], [], [])
                if pf:
                    tr.append(pf)
            made.append((pos, tr))
        return made

    for key, chosen in overrides.items():
        made = chosen_sections(key, chosen, override_lines)
        articles[key] = merge_override(made, articles.get(key, []))

    # Each technical dictionary: its chosen senses, checked and coded as the
    # override files' are, and its phrases; nothing of the general source.
    for source, output in args.technical or ():
        words, phrase_lines = [], []
        for number, text in source_lines(source):
            (phrase_lines.append((number, text)) if '=' in text
             else words.append((source, number, text)))
        chosen_of, where = read_override_lines(words)
        technical = {key: chosen_sections(key, chosen, where) for key, chosen in chosen_of.items()}
        lines = ['# Generated by data/import/import_mueller.py from ' + os.path.basename(source)
                 + ' with the forms of hunspell-ru.', 'direction ER', '']
        for key, sections in technical.items():
            lines.append('article ' + key)
            for pos, translations in sections:
                lines.append('  head /' + pos)
                lines += ['    tr ' + ' '.join(tr) for tr in translations]
            lines.append('')
        attach_phrases(lines, read_phrase_lines(source, phrase_lines))
        # Every form of every word whose codes the import found is one
        # hunspell knows; a word written with its codes is taken as it stands.
        failing = [f for f in check_paradigms(technical, paradigms, hunspell)[2]
                   if f not in hand_coded]
        if failing:
            sys.exit('%s: the forms of %s are not all words hunspell knows'
                     % (source, failing[0]))
        with open(output, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')

    # The most frequent phrases first: by their rarest word.
    for word_phrases in inner.values():
        word_phrases.sort(key=lambda g: -min([phrase_weight(w) for w in g[0]] or [0]))

    imported = {k: v for k, v in articles.items() if k not in hand}
    # Plurals and verb forms beyond the analysis's rules and irregular-verb
    # table (teeth, mice, underwent) get an article of their own.
    hand_made = hand_sections(open(args.hand, encoding='utf-8').read().split('\n'))
    form_articles = irregular_form_articles(
        read_exception_forms(args.wordnet),
        lambda lemma: hand_made[lemma] if lemma in hand else articles.get(lemma, []),
        set(articles) | set(hand), read_irregular_all(args.irregular))
    # The plural of an -ing noun left to the analysis (feelings, settings,
    # paintings) is no form of its verb: it gets the noun's plural.
    for key, sections in ing_nouns.items():
        plural = key + 's'
        if (plural in articles or plural in hand or plural in form_articles
                or key in articles or key in hand):
            continue  # an -ing noun of its own (training) leads to its plural
        made = []
        for senses in sections:
            tried, passed = russian.tried, russian.passed
            saved = dict(wordings), dict(frequent_wordings), len(lost_first)
            tr = first_translation('n', senses, key in animate)
            russian.tried, russian.passed = tried, passed
            wordings.clear()
            wordings.update(saved[0])
            frequent_wordings.clear()
            frequent_wordings.update(saved[1])
            del lost_first[saved[2]:]
            for t in tr or ():
                entry = plural_entry(t)
                if entry and entry not in made:
                    made.append(entry)
        if made:
            form_articles[plural] = [('n', made[:4])]
    if not args.forms_output:
        imported.update(form_articles)
    # An American spelling the dictionary lacks reads as its British one
    # (honor: honour, anemia: anaemia).
    wordnet_lemmas = read_wordnet_lemmas(args.wordnet)
    spelling_articles = american_spelling_articles(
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
        imported.update(spelling_articles)
    # A hand-written article of content words (nouns, verbs, adjectives,
    # adverbs) gains, after its own, the imported sections of the parts of
    # speech it lacks that WordNet counts in tagged text at least as often as
    # the article's own (test, need: a verb beside the noun; not cat, and not
    # a noun beside the adjective red); an article of any other word stays as
    # written.
    added_sections = 0
    inner_added = 0  # fixed phrases added to hand-written articles
    out = []
    with open(args.hand, encoding='utf-8') as f:
        hand_lines = f.read().rstrip('\n').split('\n')

    def phrases_of(key, pos, n):
        """The inner phrases of a key for its section of `pos` (the first
        section also takes the fixed phrases), the most frequent first."""
        got = [g for g in inner.get(key, []) if g[1] == pos or (n == 0 and g[1] == 'd')]
        return got[:PHRASES_PER_SECTION]

    def with_phrases(key, block):
        """A hand-written article with the fixed phrases of its word (on
        business, on the average) added to its first section, each phrase
        it lacks; the groups stay in order. Its verb sections stay as
        written."""
        nonlocal inner_added
        heads = [i for i, l in enumerate(block) if l.split('#')[0].split()[:1] == ['head']]
        fixed = [g for g in inner.get(key, []) if g[1] == 'd'][:PHRASES_PER_SECTION]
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
            inner_added += 1
        sorted_groups.sort(key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
        while lead and not lead[-1].strip():
            lead.pop()
        out = block[:heads[0]] + lead
        for g in open_groups + sorted_groups:
            out += g[1]
        return out + block[end:]

    def flush(key, block):
        nonlocal added_sections
        block = with_phrases(key, block)
        heads = [l.split() for l in block if l.split()[:1] == ['head']]
        pos = set()
        for h in heads:
            attrs = h[1].lstrip('/') if len(h) > 1 else ''
            pos.add(attrs[:1])
        extra = []
        # A section that only holds phrases (slow down) has no part of speech.
        pos.discard('')
        content = bool(pos) and pos <= {'n', 'v', 'a', 'd'}
        if key in articles and pos:
            own = max(frequency.get((key, p), 0) for p in pos)
            for p, translations in articles[key]:
                count = frequency.get((key, p), 0)
                # A section of the override file is always added: the
                # verb "name" beside the hand-written noun.
                chosen = any(p == q for q, _ in overrides.get(key, ()))
                # An article of function words (hundred: сто/u) gains only
                # the override file's sections (the noun of "hundreds").
                if p not in pos and (chosen or (content and count >= 10 and count >= own)):
                    extra.append('  head /' + p)
                    extra += ['    tr ' + ' '.join(tr) for tr in translations]
                    added_sections += 1
        while block and not block[-1].strip():
            block.pop()
        block = [russian.mark_reflexive(l, paradigms) for l in block]
        out.extend(block + extra + [''])

    key, block = None, []
    for line in hand_lines:
        p = line.split('#')[0].split()
        if len(p) == 2 and p[0] == 'article':
            if key is not None:
                flush(key, block)
            key, block = p[1], [line]
        elif key is None:
            out.append(line)
        else:
            block.append(line)
    if key is not None:
        flush(key, block)
    out.append('\n# Imported from the Mueller dictionary (mueller7-dict) with the forms of')
    out.append('# hunspell-ru; generated by data/import/import_mueller.py.\n')
    group_count = 0
    # The most frequent words first (WordNet's tagged-sense counts), as in
    # the hand-written source: a reader that keeps the first English word of
    # several with one Russian translation (the inversion into Russian-
    # English) then keeps the most frequent one.
    def weight(key):
        return -sum(frequency.get((key, p), 0) for p in ('n', 'v', 'a', 'd'))

    for key in sorted(imported, key=lambda k: (weight(k), k)):
        out.append('article ' + key + ('  # capitalised headword' if key in capitalised else ''))
        for n, (pos, translations) in enumerate(imported[key]):
            out.append('  head /' + pos)
            for tr in translations:
                out.append('    tr ' + ' '.join(tr))
            if True:
                phrase_groups = sorted(
                    (g for g in (groups.get(key, []) if n == 0 else []) + phrases_of(key, pos, n)
                     if g[1] == pos or (n == 0 and g[1] == 'd')
                     if len(g[0]) <= 7),
                    key=lambda g: ' '.join([key] + g[0]).encode('cp1251', 'replace'))
                done = set()
                for rest, _, translations in phrase_groups:
                    phrase = ' '.join(rest)
                    if phrase in done or len(translations[0]) > 8:
                        continue
                    done.add(phrase)
                    group_count += 1
                    out.append('    group ' + phrase)
                    out.append('      tr ' + ' '.join(translations[0]))
        out.append('')
    phrases_attached, phrases_held, phrase_articles = attach_phrases(out, phrases)
    with open(args.output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    if args.forms_output:
        write_form_articles(args.forms_output, form_articles, spelling_articles)

    if args.senses:
        write_senses(args.senses, parsed, resolve, russian, frequency, animate, inflected, hand)
    share = 100.0 * russian.passed / max(russian.tried, 1)
    # The articles of irregular forms and American spellings copy sections
    # checked under their lemma or British spelling.
    copies = set(form_articles) | set(spelling_articles)
    checked, passing, failing, verbs_checked, verbs_passing = check_paradigms(
        {k: v for k, v in imported.items() if k not in copies}, paradigms, hunspell)
    report = [
        'hand-written articles: %d (%d of them with imported sections added)'
        % (len(hand), added_sections),
        'imported articles: %d (phrase groups %d)' % (len(imported), group_count),
        'phrases inside the entries: %d, of them added to hand-written articles: %d'
        % (sum(len(v) for v in inner.values()), inner_added),
        'headwords in all: %d' % (len(hand) + len(imported)),
        'inflected headwords left to the English analysis: %d' % skipped_inflected,
        'irregular plurals and verb forms given an article of their own: %d' % len(form_articles),
        'American spellings given the article of their British one, and British ones in '
        '-ise the article of theirs in -ize: %d' % len(spelling_articles),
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
                      100.0 * frequent_wordings['first'] / max(sum(frequent_wordings.values()), 1),
                      frequent_wordings['later'], frequent_wordings['none']),
        'imported verbs given a perfective partner: %d' % perfectives,
        'aspect pairs no paradigm fits (left out): %d%s' % (
            len(unfit_pairs), ''.join(' %s/%s' % pair for pair in unfit_pairs)),
        'paradigm check of the imported one-word nouns, adjectives and verbs: %d of %d pass '
        '(%.1f%%)' % (passing, checked, 100.0 * passing / max(checked, 1)),
        '  of them verbs, every form the synthesis makes (the conjugation; the imperative and '
        'the verbal adverb of the aspect where hunspell lists that kind): %d of %d pass'
        % (verbs_passing, verbs_checked),
    ] + ['  not passing: ' + f for f in failing[:20]]
    passive, unlisted = check_passive_forms(imported, paradigms, hunspell)
    for kind, label in (('reflexive', 'the reflexive present and past of the third person '
                         '(строится), where hunspell knows the verb with -ся'),
                        ('participle', 'of the perfectives, the past passive participle and '
                         'its short forms (открытая, открыт), where hunspell lists a participle '
                         'of the stem')):
        checked_kind, passing_kind, failing_kind = passive[kind]
        report.append('  verbs\' passive forms, %s: %d of %d pass'
                      % (label, passing_kind, checked_kind))
        report += ['    not passing: ' + f for f in failing_kind[:10]]
    report.append('  perfectives whose past passive participle hunspell lists in no form: %d'
                  % unlisted)
    # The sections whose first wording no paradigm fits, the most frequent
    # words first: where a new paradigm row pays most.
    lost_first.sort(key=lambda x: (-x[0], x[1], x[2]))
    summary = len(report)
    report.append('first wordings no paradigm fits, most frequent words first (words of '
                  'no hand-written article):')
    lost_first = [x for x in lost_first if x[1] not in hand]  # a hand-written article wins
    report += ['  %s %s: %s (%d)' % (k, p, ' '.join(w), n) for n, k, p, w in lost_first[:LOST_LISTED]]
    with open(args.report, 'w', encoding='utf-8') as f:
        f.write('\n'.join(report) + '\n')
    print('\n'.join(report[:summary]))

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
