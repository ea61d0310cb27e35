"""Articles of irregular English forms (WordNet's exception lists, the
hand-written irregular verbs) and of American and British spellings, for
the English-Russian dictionary alone.
"""

import re
from collections import defaultdict

from paradigm_checks import english_base_candidates


def analysis_bases(form):
    """The base forms the English analysis tries for a form by its ending
    (roughly: a few more than it tries, never fewer)."""
    bases = {b for b, _ in english_base_candidates(form)}
    if form.endswith('ying'):
        bases.add(form[:-4] + 'ie')  # lying: lie
    for end, tails in (('ves', ('f', 'fe')), ('ses', ('sis',)), ('ices', ('ex', 'ix')),
                       ('ier', ('y',)), ('iest', ('y',)), ('er', ('', 'e')), ('est', ('', 'e'))):
        if form.endswith(end) and len(form) > len(end) + 1:
            stem = form[:-len(end)]
            bases.update(stem + t for t in tails)
            if end in ('er', 'est') and len(stem) > 2 and stem[-1] == stem[-2]:
                bases.add(stem[:-1])
    return bases


def plural_entry(translation):
    """A one-word noun translation as the entry of its English plural: the
    plural paradigm first, the gender as the attribute mark (зуб/n1/а1/г1
    gives зуб/n2...1/г1/а1, read like women), or None when it has no
    plural row."""
    if len(translation) != 1:
        return None
    parts = translation[0].split('/')
    if len(parts) != 4 or not parts[1].startswith('n') or not parts[3] or parts[2] == parts[3]:
        return None
    attrs = parts[1].ljust(6, '.')
    if attrs[1] == '2':
        return None
    attrs = 'n2' + attrs[2:5] + attrs[1]
    return ['/'.join([parts[0], attrs, parts[3], parts[2]])]


def past_entry(translation):
    """A verb translation as the entry of a past form of its own (underwent):
    each verb mark turned into its past one, 0 into 2 and 3 into 4."""
    out, verbs = [], 0
    for word in translation:
        parts = word.split('/')
        if len(parts) > 1 and len(parts[1]) > 1 and parts[1][0] in 'vw' and parts[1][1] in '03':
            parts[1] = parts[1][0] + {'0': '2', '3': '4'}[parts[1][1]] + parts[1][2:]
            verbs += 1
        out.append('/'.join(parts))
    return out if verbs else None


def hand_sections(lines):
    """key -> [(pos, [translation words])] of the hand-written articles: the
    translations standing directly under each homonym section."""
    out = defaultdict(list)
    key, pos = None, None
    for line in lines:
        p = line.split('#')[0].split()
        if not p:
            continue
        if p[0] == 'article' and len(p) == 2:
            key, pos = p[1], None
        elif p[0] == 'head':
            pos = p[1][1:2] if len(p) > 1 and len(p[1]) > 1 else None
            if key and pos:
                out[key].append((pos, []))
        elif p[0] == 'group':
            pos = None
        elif p[0] == 'tr' and key and pos and out[key]:
            out[key][-1][1].append([w for w in p[1:] if not w.startswith('{')])
    return out


def irregular_form_articles(exceptions, sections_of, taken, table_forms):
    """form -> [(pos, translations)]: an article for each plural and verb
    form of WordNet's exception lists that the English analysis cannot
    reach (no irregular-verb record, no ending rule leading back to the
    lemma) and that has no article of its own, made from the lemma's
    section of that part of speech."""
    out = {}
    for form, lemma, pos in exceptions:
        if form in taken or form in table_forms or form == lemma or lemma in analysis_bases(form):
            continue
        if pos == 'v' and (form.endswith('ing') or form.endswith('s')):
            continue  # a past entry stands for no -ing or -s form (lying, whizzes)
        section = [tr for p, trs in sections_of(lemma) if p == pos for tr in trs]
        make = plural_entry if pos == 'n' else past_entry
        made = []
        for tr in section:
            entry = make(tr)
            if entry and entry not in made:
                made.append(entry)
        if made:
            have = out.setdefault(form, [])
            if not any(p == pos for p, _ in have):
                have.append((pos, made[:4]))
    return out



# American spellings and the British ones the dictionary writes: (pattern,
# replacement), tried one and two at a time.
SPELLING_CHANGES = [
    (re.compile(r'([^aeiou])or(s|ed|ing|able|ably|ite|ites|ful|less|er|ers|ism|ist)?$'), r'\1our\2'),
    (re.compile(r'([^aeiou])or(ab|it)'), r'\1our\2'),
    (re.compile(r'([^aeiou])er(s)?$'), r'\1re\2'),
    (re.compile(r'([^aeiou])ense(s)?$'), r'\1ence\2'),
    (re.compile(r'og(s)?$'), r'ogue\1'),
    (re.compile(r'yz(e|es|ed|ing|er)$'), r'ys\1'),
    (re.compile(r'^sk'), 'sc'),
    (re.compile(r'eu'), 'oeu'),
]


def british_spellings(word):
    """The British spellings an American word may have (color: colour,
    center: centre, anemia: anaemia, edema: oedema), nearest first."""
    out = []

    def once(w):
        got = []
        for pattern, repl in SPELLING_CHANGES:
            if pattern.search(w):
                got.append(pattern.sub(repl, w, count=1))
        # e written ae or oe (hemoglobin, estrogen, fetus), one place at a
        # time, in words of five letters or more.
        if len(w) >= 5:
            for i, ch in enumerate(w):
                if ch == 'e' and (i == 0 or w[i - 1] not in 'aeiou'):
                    got += [w[:i] + 'ae' + w[i + 1:], w[:i] + 'oe' + w[i + 1:]]
        return got

    first = once(word)
    out += first
    for w in first:
        out += once(w)
    seen, ordered = set(), []
    for w in out:
        if w != word and w not in seen:
            seen.add(w)
            ordered.append(w)
    return ordered


def american_spelling_articles(lemmas, sections_of, taken):
    """word -> sections: the article of the British spelling for each
    WordNet lemma the dictionary lacks whose British spelling it has."""
    out = {}
    for word in sorted(lemmas):
        if word in taken or len(word) < 5:
            continue
        for british in british_spellings(word):
            if british in taken:
                sections = sections_of(british)
                if sections:
                    out[word] = sections
                break
    return out


ISE_SPELLING = re.compile(r'iz(e|es|ation|ations|er|ers)$')


def british_ise_articles(lemmas, sections_of, taken):
    """word -> sections: the article of each WordNet lemma in -ize, -ization
    (minimize, organization) that the dictionary has, for its spelling in
    -ise, -isation when the dictionary lacks that (minimise)."""
    out = {}
    for word in sorted(lemmas):
        if word not in taken or len(word) < 6 or not ISE_SPELLING.search(word):
            continue
        british = ISE_SPELLING.sub(r'is\1', word)
        if british not in taken and british not in out:
            sections = sections_of(word)
            if sections:
                out[british] = sections
    return out


def write_form_articles(path, form_articles, spelling_articles):
    """The articles of word forms and spellings, a fragment of the
    English-Russian source that follows the general one: they copy sections
    of other articles, so turned round they would only give a Russian word a
    rarer English one (программы: syllabi, показал: shewn)."""
    out = ['', '# Irregular forms and American spellings (import_mueller.py): read',
           '# English to Russian only.', '']
    for key in sorted(set(form_articles) | set(spelling_articles)):
        out.append('article ' + key)
        for pos, translations in form_articles.get(key) or spelling_articles.get(key):
            out.append('  head /' + pos)
            out += ['    tr ' + ' '.join(tr) for tr in translations]
        out.append('')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
