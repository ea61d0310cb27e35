#!/usr/bin/env python3
"""Measures how much of a translation into Russian is left in English.

Renders four texts of the system (the GPL-3 licence, the manual pages of
grep and tar as plain text, and the chapter "Common options" of the
coreutils manual), translates each with the project's `translate` program
and counts, per text and overall:

- word tokens of the output (blank-separated pieces with a letter, their
  punctuation around them cut off);
- English tokens: those with a Latin letter;
- identifiers among them: option names (a - or -- prefix), tokens with _,
  /, @, =, a dot inside or a digit, and words the input shows in code-like
  context (inside [ ], { } or the < > of a template's placeholder (<name of
  author>), inside ‘ ’ or ` ' quotes, the value after an
  option, the page's own command names and NAME(1)-style references);
- bare stems: a Cyrillic run joined directly to a Latin run, or to a
  hyphen and a Latin run (-исключа-dir, fileы); counted apart as name
  compounds where every such Latin run is a name (an acronym or a
  capitalised word of the input: GNU-формат, Perl-совместимые), which
  Russian writes so.

With --top N it lists the N most frequent English tokens that are not
identifiers, the words a vocabulary change should look at first.

Standard library only. Run from anywhere; --translate names the program
(default: build/bin/translate of this tree).
"""

import argparse
import collections
import gzip
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

GPL = '/usr/share/common-licenses/GPL-3'
COREUTILS_INFO = '/usr/share/info/coreutils.info.gz'
MANUAL_CHAPTER = 'Common options'

LATIN = re.compile(r'[A-Za-z]')
LETTER = re.compile(r'[A-Za-zА-Яа-яЁё]')
# A Cyrillic run glued to a Latin one, either way, or with a hyphen between.
BARE_STEM = re.compile(r'[А-Яа-яЁё]-?[A-Za-z]|[A-Za-z]-?[А-Яа-яЁё]')
PUNCTUATION = '()[]{}<>"\'`‘’“”«»,.;:!?*'


# ------------------------------------------------------------------ texts

def render_man(page):
    """The manual page as plain text, 80 columns, no overstriking."""
    env = dict(os.environ, MANWIDTH='80', LC_ALL='C.UTF-8', MANPAGER='cat', PAGER='cat')
    env.pop('MAN_KEEP_FORMATTING', None)
    man = subprocess.run(['man', '-P', 'cat', page], env=env, capture_output=True, check=True)
    col = subprocess.run(['col', '-bx'], input=man.stdout, env=env, capture_output=True,
                         check=True)
    return col.stdout.decode('utf-8')


def info_chapter(path, chapter):
    """The nodes of an info manual's chapter: the node and every node below
    it, in the manual's order, without the node header lines and menus."""
    with gzip.open(path, 'rt', encoding='utf-8') as f:
        nodes = f.read().split('\x1f\n')
    parents = {}
    bodies = []
    for node in nodes:
        head, _, body = node.partition('\n')
        name = re.search(r'Node: ([^,\n]+)', head)
        up = re.search(r'Up: ([^,\n]+)', head)
        if not name:
            continue
        parents[name.group(1).strip()] = up.group(1).strip() if up else ''
        bodies.append((name.group(1).strip(), body))

    def below(name):
        for _ in range(16):
            if name == chapter:
                return True
            name = parents.get(name, '')
            if not name:
                return False
        return False

    out = []
    for name, body in bodies:
        if not below(name):
            continue
        # A menu lists the nodes below; it is navigation, not text.
        body = re.split(r'^\* Menu:', body, flags=re.M)[0]
        out.append(body.strip('\n'))
    return '\n\n'.join(out) + '\n'


def read_texts():
    with open(GPL, encoding='utf-8') as f:
        gpl = f.read()
    return [
        ('GPL-3', gpl),
        ('man grep', render_man('grep')),
        ('man tar', render_man('tar')),
        ('coreutils: ' + MANUAL_CHAPTER, info_chapter(COREUTILS_INFO, MANUAL_CHAPTER)),
    ]


# ------------------------------------------------------------------ tokens

def tokens(text):
    """The word tokens of a text: blank-separated, punctuation cut off, with
    a letter."""
    out = []
    for piece in text.split():
        piece = piece.strip(PUNCTUATION)
        if piece and LETTER.search(piece):
            out.append(piece)
    return out


def code_words(text):
    """The words the input shows in code-like context."""
    words = set()

    def add(span):
        words.update(w.strip(PUNCTUATION) for w in re.split(r'[\s|,=]+', span))

    for m in re.finditer(r'\[([^\[\]\n]*)\]|\{([^{}\n]*)\}|<([^<>\n]{1,40})>', text):
        add(m.group(1) or m.group(2) or m.group(3) or '')
    for m in re.finditer(r'‘([^‘’\n]{1,60})’|`([^`\'\n]{1,60})\'', text):
        add(m.group(1) or m.group(2) or '')
    # The value of an option: -e PATTERNS, --file=FILE, -C NUM.
    for m in re.finditer(r'(?:^|[\s\[,])--?[A-Za-z][\w-]*[= ]([A-Z][A-Z_]*)\b', text, re.M):
        words.add(m.group(1))
    # name(1) references and the page's own command names (NAME section).
    for m in re.finditer(r'\b([\w.-]+)\(\d\w*\)', text):
        words.add(m.group(1))
    name = re.search(r'^NAME\n\s+(.+?) - ', text, re.M)
    if name:
        add(name.group(1))
    words.discard('')
    return words


def is_identifier(token, code):
    if token.startswith('-'):
        return True
    if any(c in token for c in '_/@=\\$%#+~&|') or re.search(r'\d', token):
        return True
    if '.' in token.strip('.'):
        return True
    return token in code


GLUED_LATIN = re.compile(r'(?<=[А-Яа-яЁё])-?([A-Za-z]+)|([A-Za-z]+)(?=-?[А-Яа-яЁё])')


def is_name_compound(token, source):
    for m in GLUED_LATIN.finditer(token):
        latin = m.group(1) or m.group(2)
        acronym = len(latin) >= 2 and latin.isupper()
        name = latin[:1].isupper() and re.search(r'\b%s\b' % re.escape(latin), source)
        if not (acronym or name):
            return False
    return True


def measure(source, output):
    code = code_words(source)
    out_tokens = tokens(output)
    english = [t for t in out_tokens if LATIN.search(t)]
    identifiers = [t for t in english if is_identifier(t, code)]
    words = [t for t in english if not is_identifier(t, code)]
    glued = [t for t in out_tokens if BARE_STEM.search(t)]
    stems = [t for t in glued if not is_name_compound(t, source)]
    names = [t for t in glued if is_name_compound(t, source)]
    return {
        'tokens': len(out_tokens),
        'english': len(english),
        'identifiers': len(identifiers),
        'words': words,
        'stems': stems,
        'names': names,
    }


# ------------------------------------------------------------------ main

def translate(program, text):
    run = subprocess.run([program, '-'], input=text.encode('utf-8'), capture_output=True)
    if run.returncode != 0:
        sys.exit('translate failed (%d): %s' % (run.returncode, run.stderr.decode('utf-8', 'replace')))
    return run.stdout.decode('utf-8')


def share(part, whole):
    return 100.0 * part / max(whole, 1)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--translate', default=os.path.join(ROOT, 'build', 'bin', 'translate'),
                    help='the translate program (default: build/bin/translate)')
    ap.add_argument('--top', type=int, default=0,
                    help='list the N most frequent English words that are not identifiers')
    ap.add_argument('--keep', metavar='FOLDER',
                    help='write each text and its translation into FOLDER')
    args = ap.parse_args()
    if not os.access(args.translate, os.X_OK):
        sys.exit('%s is not built (./build.sh translate builds it)' % args.translate)

    rows = []
    total = collections.Counter()
    left = collections.Counter()
    stems = collections.Counter()
    names = collections.Counter()
    for name, source in read_texts():
        output = translate(args.translate, source)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            stem = re.sub(r'\W+', '_', name).strip('_')
            for suffix, text in (('in', source), ('out', output)):
                with open(os.path.join(args.keep, '%s.%s.txt' % (stem, suffix)), 'w',
                          encoding='utf-8') as f:
                    f.write(text)
        m = measure(source, output)
        rows.append((name, m))
        for k in ('tokens', 'english', 'identifiers'):
            total[k] += m[k]
        total['stems'] += len(m['stems'])
        left.update(m['words'])
        stems.update(m['stems'])
        names.update(m['names'])

    print('%-26s %7s %8s %7s %12s %7s %6s' % ('text', 'tokens', 'English', 'share', 'identifiers',
                                             'words', 'stems'))
    for name, m in rows + [('overall', None)]:
        if m is None:
            t, e, i, s = total['tokens'], total['english'], total['identifiers'], total['stems']
        else:
            t, e, i, s = m['tokens'], m['english'], m['identifiers'], len(m['stems'])
        print('%-26s %7d %8d %6.1f%% %12d %6.1f%% %6d'
              % (name, t, e, share(e, t), i, share(e - i, t), s))
    print('(share: English tokens of all tokens; words: English tokens that are not '
          'identifiers, of all tokens)')
    if stems:
        print('bare stems: ' + ', '.join('%s %d' % kv for kv in stems.most_common(30)))
    if names:
        print('name compounds (not counted as stems): '
              + ', '.join('%s %d' % kv for kv in names.most_common(30)))
    if args.top:
        print('most frequent English words left:')
        for word, count in left.most_common(args.top):
            print('  %5d %s' % (count, word))
    return 0


if __name__ == '__main__':
    sys.exit(main())
