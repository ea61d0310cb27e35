"""The Mueller dictionary (dictd format) read into articles: parts of speech,
senses, labels, government marks, alternatives and the phrases inside a
sense.
"""

import gzip
import re

from hunspell_forms import CYRILLIC_WORD, fold


POS_NAMES = {'n': 'n', 'v': 'v', 'a': 'a', 'adv': 'd'}
# Sections of function words, taken where the hand-written source has no
# article: a cardinal numeral as written (thirteen: тринадцать), an
# ordinal and a pronoun that the Russian side declines as an adjective
# (another: другой), a preposition of one word with the case it governs
# (towards: к).
FUNCTION_POS = {'n-card': 'u', 'n-ord': 'a', 'pron': 'a', 'prep': 'p'}
PREPOSITION_CASE = {
    'к': 3, 'по': 3, 'для': 2, 'из': 2, 'от': 2, 'до': 2, 'без': 2, 'у': 2, 'около': 2,
    'после': 2, 'через': 4, 'сквозь': 4, 'над': 5, 'перед': 5, 'между': 5, 'при': 6,
    'о': 6, 'об': 6, 'против': 2, 'вокруг': 2, 'среди': 2, 'кроме': 2, 'вдоль': 2,
    'внутри': 2, 'вне': 2, 'мимо': 2, 'вместо': 2, 'ради': 2, 'благодаря': 3,
    'согласно': 3, 'вопреки': 3, 'насчет': 2, 'возле': 2, 'позади': 2, 'впереди': 2,
    'напротив': 2, 'среди': 2, 'в': 6, 'на': 6, 'с': 5, 'за': 5, 'под': 5}
POS_MARK = re.compile(r'(?:(?<=\s)|^)(?:\d+\.\s*)?_(n|v|a|adv|prep|cj|pron|int|interj|num|'
                      r'n-card|n-ord|p-p|pres-p|p)\.')
HOMONYM = re.compile(r'(?:(?<=\s)|^)_(I|II|III|IV|V|VI|VII|VIII)(?=[\s\[])')
# Labels that make a sense a poor first choice for present-day text.
POOR = {'уст', 'редк', 'ист', 'жарг', 'груб', 'шутл', 'библ', 'поэт', 'диал', 'шотл', 'арх',
        'презр', 'вульг', 'ирл', 'австрал', 'фам', 'неодобр', 'ирон', 'пренебр', 'сл',
        'attr', 'pl', 'церк', 'миф', 'бран', 'книжн', 'ритор', 'ав', 'с.-х', 'бот', 'зоол',
        'мор', 'воен', 'спорт', 'карт', 'муз', 'мед', 'юр', 'хим', 'геол', 'горн', 'анат',
        'метал', 'полигр', 'ам', 'школ', 'текст', 'охот', 'театр', 'архит'}
# Colloquial senses (_разг.) are ordinary ones: Mueller labels many everyday
# translations so.
SENSE = re.compile(r'(?:(?<=\s)|^)\d+\)\s*')


def dictd_number(text):
    n = 0
    alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/'
    for ch in text:
        n = n * 64 + alphabet.index(ch)
    return n


def read_mueller(dict_path, index_path):
    with gzip.open(dict_path) as f:
        data = f.read()
    entries = []
    with open(index_path, encoding='utf-8') as f:
        for line in f:
            p = line.rstrip('\n').split('\t')
            if len(p) != 3 or p[0].startswith('00-database') or p[0].startswith('_'):
                continue
            start, size = dictd_number(p[1]), dictd_number(p[2])
            body = data[start:start + size].decode('utf-8', 'replace')
            lines = body.split('\n')
            # The index keys are in small letters; the body's first line is
            # the headword as written (Tom beside tom).
            head = lines[0].strip() if lines[0].strip().lower() == p[0].lower() else p[0]
            entries.append((head, ' '.join(l.strip() for l in lines[1:])))
    return entries


# The case a verb governs, as Mueller notes it after the wording: a
# pronoun of the right case (помогать (кому-л.), бояться (чего-л.)), after a
# preposition (нуждаться (в чём-л.)), or the English prepositions the verb
# takes with the Russian one (зависеть (on, upon от)).
GOVERNMENT_PRONOUNS = {'чего': 2, 'кому': 3, 'чему': 3, 'кем': 5, 'чем': 5, 'ком': 6, 'чём': 6,
                       'что': 4, 'кого': 2}
GOVERNMENT_PREPOSITIONS = {'в', 'во', 'на', 'о', 'об', 'от', 'из', 'к', 'с', 'за', 'над', 'для',
                           'у', 'по', 'против', 'перед', 'без', 'до', 'под', 'через', 'при'}
GOVERNMENT = re.compile(
    r'(?<=[а-яё]) \((?:((?:[a-z]+, )*[a-z]+),? (?:- )?)?(?:([а-яё]+) )??'
    r'([а-яё]+)(-л\.)?(?:, (?:кого|чего|кому|чему|кем|чем|что)-л\.)?\)'
    r'(?=\s*(?:[;,]|$|\d+[.)]|_|\())')
GOVERNMENT_MARK = re.compile(r'^\+([а-я]*)([2-6])((?:\.[a-z]+)*)$')


def government_mark(m):
    """The marker a government note becomes (+в6, +3, +от2.on.upon), or the
    note itself when it notes no case."""
    english, preposition, word, placeholder = m.groups()
    if placeholder:
        case = GOVERNMENT_PRONOUNS.get(word)
        if case is None or (preposition is None and word in ('что', 'кого')):
            return m.group(0)  # the plain accusative, or a case kого-л. leaves open
        if preposition is not None:
            if preposition not in GOVERNMENT_PREPOSITIONS:
                return m.group(0)
            if word == 'кого' and preposition in ('на', 'в', 'во', 'за', 'через', 'под'):
                case = 4
    elif english and word in PREPOSITION_CASE and word not in ('в', 'на', 'с', 'за', 'под'):
        preposition, case = word, PREPOSITION_CASE[word]
    else:
        return m.group(0)
    preposition = 'в' if preposition == 'во' else preposition or ''
    tail = ''.join('.' + e for e in english.split(', ')) if english else ''
    return ' +%s%d%s' % (fold(preposition), case, tail)


def bare_wording(words):
    return split_government(words)[0]


def split_government(words):
    """(the words of a wording, (preposition, case, English prepositions) or
    None): a verb's wording may end on the marker of the case it governs."""
    if words and words[-1].startswith('+'):
        m = GOVERNMENT_MARK.match(words[-1])
        if m:
            return words[:-1], (m.group(1), int(m.group(2)), m.group(3).split('.')[1:])
        return words[:-1], None
    return words, None


def clean(text):
    text = GOVERNMENT.sub(government_mark, text)
    text = re.sub(r'\[[^\]]*\]', ' ', text)     # transcriptions
    text = re.sub(r'\{[^}]*\}', ' ', text)      # cross-reference notes
    for _ in range(3):
        text = re.sub(r'\([^()]*\)', ' ', text)  # glosses
    return re.sub(r'\s+', ' ', text).strip()


def sense_texts(section):
    """The senses of a section: text after the numbers 1), 2), …"""
    parts = SENSE.split(section)
    senses = [s.strip() for s in parts[1:]] if len(parts) > 1 else [section.strip()]
    if len(parts) > 1 and parts[0].strip() and not parts[0].strip().startswith('_'):
        senses.insert(0, parts[0].strip())
    return [s for s in senses if s]


def labels_of(sense):
    labels = []
    while True:
        m = re.match(r'_([^\s.]+(?:\.[^\s.]+)*)\.\s*', sense)
        if not m:
            return labels, sense
        labels.append(m.group(1))
        sense = sense[m.end():]


def alternatives(sense):
    """The Russian wordings of a sense before its examples, each a word list."""
    out = []
    sense = re.sub(r'\s+и\s+(?:пр|т\.\s*п|т\.\s*д)\.', '', sense)
    for chunk in sense.split(';'):
        chunk = chunk.strip()
        if not chunk or '=' in chunk or 'см.' in chunk or english_example(chunk):
            break
        for item in chunk.split(','):
            # A wording may end on the marker of the case its verb governs,
            # which stays its last word.
            words = item.strip().lower().split()
            mark = words[-1:] if words and GOVERNMENT_MARK.match(words[-1]) else []
            words = words[:len(words) - len(mark)]
            if re.search(r'[A-Za-z]', ' '.join(words)):
                continue  # a Latin label or note (predic, smb.), not a wording
            if words and len(words) <= 8 and all(CYRILLIC_WORD.match(w) for w in words):
                if not any(w in ('и', 'т.п', 'или') for w in words):
                    out.append(words + mark)
    return out


def english_example(chunk):
    """Whether a chunk of a sense is an English example with its translation
    (to be afraid of smth. бояться): an item with Latin text followed by
    Cyrillic. An item of Latin alone (a label such as predic) is not one."""
    for item in chunk.split(','):
        m = re.search(r'[A-Za-z]', item)
        if m and re.search(r'[а-яё]', item[m.start():], re.I):
            return True
    return False


# Words a phrase may hold besides frequent ones: particles, prepositions,
# articles and the like, which WordNet does not count.
PHRASE_FUNCTION_WORDS = {
    'a', 'an', 'the', 'to', 'of', 'in', 'on', 'at', 'by', 'for', 'from', 'with', 'into',
    'onto', 'upon', 'about', 'up', 'down', 'out', 'off', 'over', 'back', 'away', 'along',
    'through', 'after', 'as', 'than', 'that', 'this', 'other', 'all', 'any', 'some',
    'no', 'not', 'one', 'it', 'its', 'least', 'most', 'such', 'well', 'so', 'and', 'or',
    'under', 'behind', 'around', 'across', 'against', 'between', 'without', 'within',
    'ahead', 'apart', 'aside', 'together', 'forward', 'due', 'order', 'course', 'hand'}
# The words a fixed phrase of words as written may begin with: prepositions
# and linking words (on the other hand, as follows, due to, at least).
PHRASE_LEADS = {'a', 'as', 'at', 'by', 'due', 'for', 'from', 'in', 'of', 'on', 'out', 'to',
                'under', 'with', 'without', 'after', 'over', 'so', 'such', 'up', 'all'}
# At most this many phrases of the entries join one section, the most
# frequent first.
PHRASES_PER_SECTION = 40
PHRASE_ITEM = re.compile(r"^(?:to\s+)?([a-z]+(?:\s+[a-z]+){1,4})\s+([а-яё].*)$")


def inner_phrases(key, pos, section_senses):
    """The phrases inside an entry's section, (English words, Russian words):
    verb + particle or preposition (count on рассчитывать на), fixed verb
    phrases (take place происходить) and phrases that begin with a
    preposition or a linking word (on the other hand с другой стороны).
    Only the first wording of each, and only phrases that hold the headword
    and no placeholder (smb., smth., one's)."""
    out = []
    for sense in section_senses:
        for chunk in sense.split(';'):
            m = PHRASE_ITEM.match(chunk.strip())
            if not m:
                continue
            english = m.group(1).split()
            if key not in english or any(w in ('smb', 'smth', 'one', 'oneself') for w in english):
                continue
            russian = []
            for w in m.group(2).split(',')[0].split():
                w = w.strip('.!?:').lower()
                if not CYRILLIC_WORD.match(w):
                    break
                russian.append(w)
            if russian and len(russian) <= 8 and not any(w in ('или', 'и', 'см') for w in russian):
                out.append((english, russian))
    return out


def parse_sections(body):
    """(pos, [senses]) for each part of speech of each homonym, in order;
    pos 'ref' with the target word for a cross-reference."""
    body = clean(body)
    out = []
    chunks = HOMONYM.split(body)
    texts = [chunks[0]] + [chunks[i + 1] for i in range(1, len(chunks) - 1, 2)]
    for text in texts:
        text = text.strip()
        if not text:
            continue
        marks = list(POS_MARK.finditer(text))
        if not marks:
            m = re.match(r'=\s*([A-Za-z][A-Za-z\'-]*)', text)
            if m:
                out.append(('ref', m.group(1).lower()))
            continue
        for i, m in enumerate(marks):
            end = marks[i + 1].start() if i + 1 < len(marks) else len(text)
            section = text[m.end():end].strip()
            pos = m.group(1)
            if section.startswith('от ') or re.match(r'(_\S+\s+)*от\s', section):
                out.append(('form', pos))
                continue
            r = re.match(r'=\s*([A-Za-z][A-Za-z\'-]*)', section)
            if r:
                out.append(('ref:' + pos, r.group(1).lower()))
                continue
            out.append((pos, sense_texts(section)))
    return out
