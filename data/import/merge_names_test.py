#!/usr/bin/env python3
"""Tests of merge_names.py: the paradigm a name's ending gives, where its
section goes in the merged source, and the refusal of a bad line."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PARADIGMS = os.path.join(HERE, '..', 'content', 'paradigms.txt')
sys.path.insert(0, HERE)
import merge_names  # noqa: E402


class ParadigmTest(unittest.TestCase):
    def test_ending_and_class(self):
        cases = [
            ('том', 'm', 'том', 'а2'), ('лондон', 'M', 'лондон', 'а1'),
            ('париж', 'M', 'париж', 'а7'), ('москва', 'F', 'москв', 'б1'),
            ('ольга', 'f', 'ольг', 'б2'), ('наташа', 'f', 'наташ', 'б7'),
            ('мария', 'f', 'мар', 'б6'), ('таня', 'f', 'тан', 'б3'),
            ('андрей', 'm', 'андре', 'а6'), ('китай', 'M', 'кита', 'а5'),
            ('игорь', 'm', 'игор', 'а4'), ('сибирь', 'F', 'сибир', 'б5'),
            ('мэри', 'f', 'мэри', 'вн'), ('чикаго', 'M', 'чикаго', 'вн'),
            ('кэтрин', 'f', 'кэтрин', 'вн'), ('николь', 'f', 'николь', 'вн'),
        ]
        for word, cls, stem, code in cases:
            with self.subTest(word=word):
                self.assertEqual(merge_names.paradigm(word, cls), (stem, code))


class MergeTest(unittest.TestCase):
    def run_merge(self, names, source):
        with tempfile.TemporaryDirectory() as tmp:
            paths = {n: os.path.join(tmp, n) for n in ('names.txt', 'source.txt', 'out.txt')}
            with open(paths['names.txt'], 'w', encoding='utf-8') as f:
                f.write(names)
            with open(paths['source.txt'], 'w', encoding='utf-8') as f:
                f.write(source)
            done = subprocess.run(
                [sys.executable, os.path.join(HERE, 'merge_names.py'), '--names', paths['names.txt'],
                 '--paradigms', PARADIGMS, '--source', paths['source.txt'], '--output', paths['out.txt']],
                capture_output=True, text=True)
            out = None
            if os.path.exists(paths['out.txt']):
                with open(paths['out.txt'], encoding='utf-8') as f:
                    out = f.read()
            return done, out

    def test_beside_in_place_of_and_after(self):
        source = ('direction ER\n'
                  'article china\n  head /n\n    tr фарфор/n1/а1\n\n'
                  'article tom  # capitalised headword\n  head /n\n    tr обыкновенн/n1a/53\n\n')
        names = ('China Китай M\nTom Том m\nAthens Афины P д1\nGoogle Google L\n'
                 'Moscow Москва F б1\n')
        done, out = self.run_merge(names, source)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('article china\n  head /n\n    tr фарфор/n1/а1\n  head /n\n'
                      '    tr {.n.} кита/n1/а5\n', out)
        self.assertIn('article tom\n  head /n\n    tr {.n.} том/n1a/а2\n', out)
        self.assertNotIn('обыкновенн', out)
        self.assertIn('article athens\n  head /n\n    tr {.n.} афин/n2//д1\n', out)
        self.assertIn('article google\n  head /n\n    tr {.n.} Google/n1/вн\n', out)
        self.assertIn('article moscow\n  head /n\n    tr {.n.} москв/n3/б1\n', out)

    def assert_refused(self, cases):
        """Each names source is refused with its message, and nothing is written."""
        for names, message in cases:
            with self.subTest(names=names):
                done, out = self.run_merge(names, 'direction ER\n')
                self.assertEqual(done.returncode, 1)
                self.assertIn(message, done.stderr)
                self.assertIsNone(out)

    def test_bad_lines_are_refused_with_their_place(self):
        cases = [
            ('Tom Том x\n', 'names.txt:1'),
            ('Tom Том\n', 'names.txt:1'),
            ('Tom Том m\ntom Том m\n', 'names.txt:2: "tom" is named twice'),
            ('Rome Рим M б1\n', 'names.txt:1: "рим" does not end in "а"'),
            ('Rome Рим M я9\n', 'names.txt:1: unknown noun paradigm'),
        ]
        self.assert_refused(cases)

    def test_names_of_several_words_are_groups_of_their_first_word(self):
        source = ('direction ER\n'
                  'article new\n  head /a\n    tr нов/a/а1\n\n')
        names = ('New_York Нью-Йорк M\nNew_Zealand Новая_Зеландия F\n'
                 'United_States_of_America Соединённые_Штаты_Америки P г1\n'
                 'Pacific_Ocean Тихий_океан M\nBlack_Sea Чёрное_море N в2\n'
                 'Visual_Studio Visual_Studio L\n')
        done, out = self.run_merge(names, source)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Under the article of the first word, in a section of their own
        # after its sections, the groups sorted.
        self.assertIn('article new\n  head /a\n    tr нов/a/а1\n  head\n'
                      '    group york\n      tr {.n.} нью-Йорк/n1/а1\n'
                      '    group zealand\n      tr {.n.} нов/a/а1 Зеланд/n3/б6\n', out)
        # Adjectives agree with the name word; words after it are kept as
        # written; later words keep their own capital or small letter.
        self.assertIn('article united\n  head\n    group states of america\n'
                      '      tr {.n.} соединенн/a/а1 Штат/n2//г1 Америки/d\n', out)
        self.assertIn('tr {.n.} тих/a/а3 океан/n1/а1\n', out)
        self.assertIn('tr {.n.} черн/a/а1 мор/n4/в2\n', out)
        self.assertIn('tr {.n.} Visual/n1/вн Studio/d\n', out)

    def test_adjectives_of_names(self):
        cases = [('южная', 'южн', 'а1'), ('соединённые', 'соединённ', 'а1'),
                 ('тихий', 'тих', 'а3'), ('арабские', 'арабск', 'а3'),
                 ('ближний', 'ближн', 'а5'), ('большой', 'больш', 'а6'),
                 ('зеландия', None, None), ('штаты', None, None)]
        for word, stem, code in cases:
            with self.subTest(word=word):
                got = merge_names.adjective(word)
                self.assertEqual(got, None if stem is None else (stem, code))

    def test_bad_names_of_several_words_are_refused(self):
        cases = [
            ('New__York Нью-Йорк M\n', 'names.txt:1: a name has one to eight English words'),
            ('New_York Нью__Йорк M\n', 'names.txt:1: a name\'s words are joined by one "_"'),
            ('United_States Соединённые_Штаты P б1\n', '"штаты" does not end in "а"'),
        ]
        self.assert_refused(cases)


if __name__ == '__main__':
    unittest.main()
