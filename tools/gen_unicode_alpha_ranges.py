#!/usr/bin/env python3
"""Writes server/langtables/unicode_alpha_ranges.cpp: the code-point ranges of
the letter class of the language tables (IsUnicodeAlpha).

The class is made of the characters below U+10000 that were assigned in
Unicode 3.0 or earlier (DerivedAge) and have the property Alphabetic as
Unicode 13.0 gives it (DerivedCoreProperties), with the fixed additions and
removals below. The generator reads the Unicode Character Database of the
Debian package unicode-data (apt-get install unicode-data); only the machine
that runs the generator needs it, the build uses the committed table.

A database newer than 13.0 gives Alphabetic to a few characters that 13.0
did not; VERSION_CORRECTIONS takes them out again, and the generator stops
when a correction no longer matches its database. The result is checked
against the class's known size and first ranges, so a table that differs is
never written.

Usage: tools/gen_unicode_alpha_ranges.py [OUTPUT] [UCD_FOLDER]
  (defaults: server/langtables/unicode_alpha_ranges.cpp, /usr/share/unicode)
"""
import os
import re
import sys

# The letters of Unicode 3.0 that the class holds although they are not
# Alphabetic: Thai and Khmer signs that read as part of their letters.
ADDED = [(0x0E47, 0x0E4C), (0x0E4E, 0x0E4E), (0x17B4, 0x17B5)]

# Alphabetic characters that the class leaves out: ordinal indicators and
# the micro sign, modifier letters, Hebrew points, length and iteration
# marks, circled letters and the like.
REMOVED = [
    (0x00AA, 0x00AA), (0x00B5, 0x00B5), (0x00BA, 0x00BA), (0x02B9, 0x02BA),
    (0x02C6, 0x02D1), (0x02EC, 0x02EC), (0x0374, 0x0374), (0x05B0, 0x05B9),
    (0x05BB, 0x05BD), (0x05BF, 0x05BF), (0x05C1, 0x05C2), (0x05C4, 0x05C4),
    (0x0640, 0x0640), (0x0EC6, 0x0EC6), (0x16EE, 0x16F0), (0x17D7, 0x17D7),
    (0x17DC, 0x17DC), (0x1843, 0x1843), (0x2132, 0x2132), (0x24B6, 0x24E9),
    (0x3005, 0x3005), (0x3031, 0x3035), (0x309D, 0x309E), (0x30FC, 0x30FE),
    (0xFB1E, 0xFB1E), (0xFF70, 0xFF70), (0xFF9E, 0xFF9F),
]

# Characters that became Alphabetic after Unicode 13.0, by the database
# version that first has them: each correction applies to every database of
# that version or later.
VERSION_CORRECTIONS = [
    # TIBETAN SIGN NYI ZLA NAA DA and TIBETAN SIGN SNA LDAN (age 2.0).
    ((15, 0), 'Tibetan signs U+0F82-0F83 Alphabetic from 15.0', [(0x0F82, 0x0F83)]),
]

# What the class must come to.
EXPECTED_CODE_POINTS = 45810
EXPECTED_RANGES = 302
EXPECTED_FIRST_RANGES = [
    (0x0041, 0x005A), (0x0061, 0x007A), (0x00C0, 0x00D6), (0x00D8, 0x00F6),
    (0x00F8, 0x021F), (0x0222, 0x0233), (0x0250, 0x02AD), (0x02B0, 0x02B8),
]
EXPECTED_BLOCKS = [(0x3400, 0x4DB5), (0x4E00, 0x9FA5), (0xA000, 0xA48C),
                   (0xAC00, 0xD7A3), (0xF900, 0xFA2D)]

LINE = re.compile(r'^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*([^#\s]+)')
VERSION = re.compile(r'^#\s*\w+-(\d+)\.(\d+)\.\d+\.txt')


def fail(message):
    sys.exit('gen_unicode_alpha_ranges: ' + message)


def read_property_file(path):
    """The database version of the file and its (first, last, value) lines."""
    version = None
    entries = []
    try:
        with open(path, encoding='utf-8') as f:
            for line in f:
                if version is None:
                    match = VERSION.match(line)
                    if match:
                        version = (int(match.group(1)), int(match.group(2)))
                match = LINE.match(line)
                if match:
                    first = int(match.group(1), 16)
                    last = int(match.group(2) or match.group(1), 16)
                    entries.append((first, last, match.group(3)))
    except OSError as error:
        fail('%s (install the package unicode-data)' % error)
    if version is None:
        fail('%s names no database version' % path)
    return version, entries


def code_points(entries, keep):
    points = set()
    for first, last, value in entries:
        if keep(value):
            points.update(range(first, last + 1))
    return points


def ranges_of(points):
    ranges = []
    for point in sorted(points):
        if ranges and ranges[-1][1] == point - 1:
            ranges[-1][1] = point
        else:
            ranges.append([point, point])
    return [tuple(r) for r in ranges]


def expand(ranges):
    points = set()
    for first, last in ranges:
        points.update(range(first, last + 1))
    return points


def age_at_most_3_0(value):
    major, minor = (int(part) for part in value.split('.'))
    return (major, minor) <= (3, 0)


def alpha_class(ucd):
    core_version, core = read_property_file(os.path.join(ucd, 'DerivedCoreProperties.txt'))
    age_version, ages = read_property_file(os.path.join(ucd, 'DerivedAge.txt'))
    if core_version != age_version:
        fail('DerivedCoreProperties is %d.%d but DerivedAge is %d.%d' % (core_version + age_version))
    if core_version < (13, 0):
        fail('database %d.%d is older than 13.0' % core_version)

    alphabetic = code_points(core, lambda value: value == 'Alphabetic')
    assigned_by_3_0 = code_points(ages, age_at_most_3_0)
    points = {p for p in alphabetic & assigned_by_3_0 if p < 0x10000}

    for since, name, ranges in VERSION_CORRECTIONS:
        if core_version < since:
            continue
        corrected = expand(ranges)
        if not corrected <= points:
            fail('correction "%s" does not match database %d.%d' % ((name,) + core_version))
        points -= corrected

    added = expand(ADDED)
    if added & points:
        fail('added characters already in the class: %s' % sorted('%04X' % p for p in added & points))
    removed = expand(REMOVED)
    if not removed <= points:
        fail('removed characters not in the class: %s' % sorted('%04X' % p for p in removed - points))
    return (points | added) - removed, core_version


def check(points, ranges):
    if len(points) != EXPECTED_CODE_POINTS or len(ranges) != EXPECTED_RANGES:
        fail('%d code points in %d ranges, expected %d in %d' %
             (len(points), len(ranges), EXPECTED_CODE_POINTS, EXPECTED_RANGES))
    if ranges[:len(EXPECTED_FIRST_RANGES)] != EXPECTED_FIRST_RANGES:
        fail('first ranges differ: %s' % ranges[:len(EXPECTED_FIRST_RANGES)])
    for block in EXPECTED_BLOCKS:
        if block not in ranges:
            fail('block %04X-%04X is not one range' % block)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, 'server', 'langtables', 'unicode_alpha_ranges.cpp')
    ucd = sys.argv[2] if len(sys.argv) > 2 else '/usr/share/unicode'

    points, version = alpha_class(ucd)
    ranges = ranges_of(points)
    check(points, ranges)

    lines = [
        '// Generated by tools/gen_unicode_alpha_ranges.py from the Unicode Character',
        '// Database %d.%d. Do not edit; change the generator and run it again.' % version,
        '#include "server/langtables/unicode_alpha_ranges.h"',
        '',
        'namespace maravel {',
        '',
        '// %d code points in %d ranges.' % (len(points), len(ranges)),
        'const UnicodeRange kUnicodeAlphaRanges[] = {',
    ]
    for row in range(0, len(ranges), 4):
        lines.append('    ' + ' '.join('{0x%04X, 0x%04X},' % r for r in ranges[row:row + 4]))
    lines += [
        '};',
        '',
        'const size_t kUnicodeAlphaRangeCount = sizeof(kUnicodeAlphaRanges) / sizeof(kUnicodeAlphaRanges[0]);',
        '',
        '}  // namespace maravel',
    ]
    with open(out_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('%s: %d code points in %d ranges' % (out_path, len(points), len(ranges)))


if __name__ == '__main__':
    main()
