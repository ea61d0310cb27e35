#!/usr/bin/env python3
"""Tests of import_mueller.py against the installed hunspell-ru: the
paradigm rows a Russian word gets (fleeting vowels, changing stems, nouns of
the plural alone, verbs of a changing stem), the rows it must not get, and
the perfective partners found by suffix and by prefix. Skipped when
hunspell-ru is not installed."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, '..', 'content')
AFF = '/usr/share/hunspell/ru_RU.aff'
DIC = '/usr/share/hunspell/ru_RU.dic'
sys.path.insert(0, HERE)
import import_mueller as im  # noqa: E402
from verb_aspects import imperfective_by_forms  # noqa: E402


@unittest.skipUnless(os.path.exists(AFF) and os.path.exists(DIC), 'hunspell-ru is not installed')
class ParadigmTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.hunspell = im.Hunspell(AFF, DIC)
        cls.matcher = im.Matcher(im.Paradigms(os.path.join(CONTENT, 'paradigms.txt')),
                                 cls.hunspell)

    def test_nouns(self):
        # lemma, animate, (stem, gender, singular row, plural row)
        cases = [
            ('рынок', False, ('рын', 1, 'н1', 'о1')),
            ('список', False, ('спис', 1, 'н1', 'о1')),
            ('танец', False, ('тан', 1, 'н2', 'о2')),
            ('палец', False, ('пал', 1, 'н4', 'о4')),
            ('угол', False, ('уг', 1, 'н6', 'о6')),
            ('ветер', False, ('вет', 1, 'н7', 'о7')),
            ('сон', False, ('с', 1, 'н8', 'о8')),
            ('рот', False, ('р', 1, 'н9', 'о9')),
            ('огонь', False, ('ог', 1, 'нб', 'гп')),
            ('церковь', False, ('церк', 3, 'нв', 'об')),
            ('путь', False, ('пут', 1, 'нг', 'г5')),
            ('муж', True, ('муж', 1, 'нд', 'жп')),
            ('товарищ', True, ('товарищ', 1, 'нд', 'жг')),
            ('гражданин', True, ('граждан', 1, 'не', 'од')),
            ('платье', False, ('плат', 4, 'нж', 'ж9')),
            ('сердце', False, ('серд', 4, 'нз', 'ов')),
            ('мать', True, ('мат', 3, 'б8', 'д9')),
            ('отец', True, ('от', 1, 'а9', 'ж7')),
            # Nouns whose forms hunspell keeps apart and that have no
            # plural: кашель (кашля), моча (мочой) keep their singular.
            ('кашель', False, ('каш', 1, 'нк', 'нк')),
            ('моча', None, ('моч', 3, 'б2', 'б2')),
            # More fleeting vowels and changing stems; a lemma written with
            # ё takes the row written with е.
            ('подросток', True, ('подрост', 1, 'ак', 'л1')),
            ('излишек', False, ('излиш', 1, 'к1', 'о1')),
            ('кошелёк', False, ('кошел', 1, 'к3', 'л2')),
            ('локоть', False, ('лок', 1, 'к6', 'л4')),
            ('узел', False, ('уз', 1, 'к7', 'о6')),
            ('котёл', False, ('кот', 1, 'к7', 'о6')),
            ('осёл', True, ('ос', 1, 'к8', 'л5')),
            ('лоб', False, ('л', 1, 'к9', 'л6')),
            ('лёд', False, ('л', 1, 'ка', 'л7')),
            ('ковёр', False, ('ков', 1, 'н7', 'о7')),
            ('муравей', True, ('мурав', 1, 'кв', 'л9')),
            ('китаец', True, ('кита', 1, 'кг', 'ла')),
            ('боец', True, ('бо', 1, 'кд', 'лб')),
            ('критерий', False, ('критери', 1, 'ке', 'г7')),
            ('гений', True, ('гени', 1, 'кж', 'г8')),
            ('край', False, ('кра', 1, 'а5', 'лж')),
            ('котёнок', True, ('кот', 1, 'ал', 'ли')),
            ('курица', True, ('кур', 3, 'кз', 'д2')),
            ('ухо', False, ('у', 4, 'ки', 'лв')),
            ('кольцо', False, ('кол', 4, 'кк', 'лк')),
            ('яйцо', False, ('я', 4, 'кл', 'лг')),
            ('кресло', False, ('крес', 4, 'кн', 'лд')),
            ('лицо', True, ('лиц', 4, 'в1', 'лз')),
            ('ложь', False, ('л', 3, 'км', 'км')),
            ('ячейка', False, ('яче', 3, 'к5', 'лм')),
            ('чайка', True, ('ча', 3, 'ко', 'лн')),
            ('уголь', False, ('уг', 1, 'к0', 'ло')),
            # Declined like adjectives.
            ('полицейский', True, ('полицейск', 1, 'м1', 'жа')),
            ('святой', True, ('свят', 1, 'м2', 'в9')),
            ('лёгкое', False, ('лёгк', 4, 'м3', 'жо')),
            ('будущее', False, ('будущ', 4, 'м4', 'жо')),
            ('насекомое', True, ('насеком', 4, '86', 'в9')),
            ('рабочий', True, ('рабоч', 1, 'ам', 'жа')),
            ('учёный', True, ('учён', 1, '53', 'в9')),
            # Nouns of the plural alone: no singular row.
            ('деньги', False, ('ден', 2, '', 'дк')),
            ('выборы', False, ('выбор', 2, '', 'г1')),
            ('данные', False, ('данн', 2, '', 'жм')),
            ('сумерки', False, ('сумер', 2, '', 'дв')),
        ]
        for lemma, animate, want in cases:
            with self.subTest(lemma=lemma):
                self.assertEqual(self.matcher.noun(lemma, animate), want)

    def test_forms_of_another_word_make_no_paradigm(self):
        # краны is a form of кран, not the plural of край; сна is not смена
        # (ж4); путы is a word of its own, not the plural of путь; клин and
        # принц take no row of -анин or of a hushing consonant; курица is
        # no plural.
        got = self.matcher.noun('край', False)
        self.assertTrue(got is None or got[3] != 'о8', got)
        self.assertNotEqual(self.matcher.noun('сон', False)[3], 'ж4')
        self.assertNotEqual(self.matcher.noun('путь', False)[3], 'д1')
        self.assertNotEqual((self.matcher.noun('клин', True) or ('', 0, ''))[2], 'не')
        self.assertNotEqual((self.matcher.noun('принц', True) or ('', 0, ''))[2], 'нд')
        self.assertIsNone(self.matcher.noun('курица', False))

    def test_verbs(self):
        cases = [
            ('тянуть', ('тя', '4а', 'п1')),
            ('танцевать', ('танц', '4а', 'п2')),
            ('тереть', ('т', '4а', 'п3')),
            ('грозить', ('гро', '4а', 'п4')),
            ('чистить', ('чи', '4а', 'п5')),
            ('бормотать', ('бормо', '4а', 'п6')),
            ('искать', ('и', '4а', 'п8')),
            ('жечь', ('ж', '4а', 'п9')),
            ('печь', ('пе', '4а', 'пб')),
            ('улыбнуться', ('улыб', '4б', 'п1')),
            ('бороться', ('бор', '4б', 'пд')),
            # -еть with a changed consonant in the first person.
            ('зависеть', ('зави', '4а', 'пе')),
            ('свистеть', ('сви', '4а', 'пж')),
            ('терпеть', ('тер', '4а', 'пз')),
            # hunspell's писать also conjugates писаю: its adverb писая does
            # not rule out the class of пишут.
            ('писать', ('пи', '4а', 'б1')),
            ('петь', ('п', '4а', 'е2')),
            # hunspell lists режь apart from резать: the imperative is
            # режьте, while сказать keeps скажите.
            ('резать', ('ре', '4а', 'м8')),
            ('сказать', ('ска', '4а', 'в7')),
            # -тить with щ in the first person (сокращу, обращусь); платить
            # keeps its ч (плачу).
            ('сократить', ('сокра', '4а', 'пи')),
            ('обратиться', ('обра', '4б', 'пи')),
            ('платить', ('пла', '4а', 'д9')),
            # Perfectives of a changing stem: учесть and вычесть (учтут),
            # послать and разослать (пошлют), лечь (лягут), догнать
            # (догонят), обогнать (обгонят); вынуть and сунуть with
            # the imperative in -ньте; свергнуть and исчезнуть with the past
            # without -нул (сверг).
            ('учесть', ('уч', '4а', 'па')),
            ('вычесть', ('выч', '4а', 'па')),
            ('послать', ('по', '4а', 'пк')),
            ('разослать', ('разо', '4а', 'пк')),
            ('лечь', ('л', '4а', 'пл')),
            ('догнать', ('до', '4а', 'пн')),
            ('обогнать', ('об', '4а', 'по')),
            ('вынуть', ('вы', '4а', 'пм')),
            ('сунуть', ('су', '4а', 'пм')),
            ('свергнуть', ('сверг', '4а', 'пп')),
            ('исчезнуть', ('исчез', '4а', 'пп')),
            ('запретить', ('запре', '4а', 'пи')),
        ]
        for lemma, want in cases:
            with self.subTest(lemma=lemma):
                self.assertEqual(self.matcher.verb(lemma), want)

    def test_adjectives(self):
        # Adjectives of -ий with ь before the ending (третий, третьего) take
        # a row of their own; хороший and последний keep theirs.
        cases = [('третий', ('трет', 'а7')), ('лисий', ('лис', 'а7')),
                 ('хороший', ('хорош', 'а4')), ('последний', ('последн', 'а5'))]
        for lemma, want in cases:
            with self.subTest(lemma=lemma):
                self.assertEqual(self.matcher.adjective(lemma), want)

    def test_perfective_partners(self):
        by_suffix = [('решать', 'решить'), ('показывать', 'показать'),
                     ('отправлять', 'отправить'), ('отвечать', 'ответить'),
                     ('выполнять', 'выполнить'), ('приглашать', 'пригласить')]
        for imperfective, perfective in by_suffix:
            with self.subTest(imperfective=imperfective):
                found = [w for w in im.suffixed_perfectives(imperfective)
                         if im.perfective_by_forms(self.hunspell, w)]
                self.assertEqual(found, [perfective])
        for imperfective in ('читать', 'стоять', 'давать'):
            with self.subTest(imperfective=imperfective):
                self.assertEqual([w for w in im.suffixed_perfectives(imperfective)
                                  if im.perfective_by_forms(self.hunspell, w)], [])
        self.assertTrue(im.prefixed_partner('делать', 'сделать'))
        self.assertTrue(im.prefixed_partner('писать', 'написать'))
        self.assertFalse(im.prefixed_partner('работать', 'поработать'))
        self.assertFalse(im.prefixed_partner('писать', 'переписывать'))

    def test_prefixed_imperfectives(self):
        # A prefixed verb whose present verbal adverb or present participle
        # hunspell knows is imperfective: read back from Russian its
        # present is no future (содержит: contains).
        for verb in ('содержать', 'изменять', 'выглядеть', 'запускать', 'подходить', 'собираться'):
            with self.subTest(verb=verb):
                self.assertTrue(imperfective_by_forms(self.hunspell, verb))
        for verb in ('сделать', 'написать', 'изменить', 'собраться', 'открыться', 'подойти'):
            with self.subTest(verb=verb):
                self.assertFalse(imperfective_by_forms(self.hunspell, verb))

    def test_government_from_the_notes_of_a_sense(self):
        # A sense as the dictionary writes it -> the first wording's
        # translation: the case the verb governs goes on the verb, and a
        # preposition of its own follows it.
        russian = im.Russian(self.matcher)
        cases = [
            ('v', 'нуждаться (в чём-л.); иметь надобность', ['нужда/w06/а1/а1', 'в/p6']),
            ('v', 'помогать (кому-л.), оказывать помощь', ['помога/v03/а1/а1']),
            ('v', 'бояться (чего-л.), страшиться', ['бо/w02/г6/г6']),
            ('v', 'думать (о ком-л.)', ['дума/v06/а1/а1', 'о/p6']),
            ('v', 'надеяться (на кого-л., что-л.)', ['наде/w04/з2/з2', 'на/p4']),
            # The plain accusative and a note of no case change nothing
            # (both verbs have a reflexive form: видеться, писаться).
            ('v', 'видеть (кого-л.)', ['ви/v04..r/а6/а6']),
            ('v', 'писать (пером)', ['пи/v04..r/б1/б1']),
            # A note inside a wording is a gloss: the wording stays whole.
            ('v', 'говорить (с кем-л.) тихо', ['говор/v04/а2/а2', 'тихо/d']),
            # A noun's note is no government of a verb.
            ('n', 'недостаток (чего-л.)', ['недостат/n1/н1/о1']),
        ]
        for pos, sense, want in cases:
            with self.subTest(sense=sense):
                first = im.alternatives(im.clean(sense))[0]
                self.assertEqual(russian.translate(pos, first, False), want)

    def test_reflexive_forms(self):
        # A verb whose reflexive hunspell knows in the infinitive, the third
        # persons and the past carries `r`; hunspell's начинаться lacks the
        # first and second persons, работаться the third.
        russian = im.Russian(self.matcher)
        cases = [('начинать', 'начина', 'а1', False, True),
                 ('открыть', 'откр', 'в5', True, True),
                 ('начать', 'нач', 'в8', True, True),
                 ('работать', 'работа', 'а1', False, False),
                 ('хотеть', 'хо', '34', False, False)]
        for lemma, stem, code, perfective, want in cases:
            with self.subTest(lemma=lemma):
                self.assertEqual(russian.has_reflexive(lemma, stem, code, perfective), want)
        paradigms = self.matcher.p
        self.assertEqual(russian.mark_reflexive('    tr начина/v04/а1/а1', paradigms),
                         '    tr начина/v04..r/а1/а1')
        for line in ('    tr работа/v04/а1/а1', '    tr причин/v04/а2/а2 боль/d',
                     '    tr стол/n1/а1/г1'):
            with self.subTest(line=line):
                self.assertEqual(russian.mark_reflexive(line, paradigms), line)

    def test_english_prepositions_of_a_note_make_phrases(self):
        # (on, upon от): the verb governs through the phrase of each English
        # preposition; the verb alone keeps its plain object.
        first = im.alternatives(im.clean('зависеть (on, upon от)'))[0]
        words, government = im.split_government(first)
        self.assertEqual(words, ['зависеть'])
        self.assertEqual(government, ('от', 2, ['on', 'upon']))
        self.assertEqual(im.governed(['зави/v04/пе/пе'], government), ['зави/v02/пе/пе', 'от/p2'])


class FormArticleTest(unittest.TestCase):
    """The articles made for word forms the English analysis cannot reach."""

    def test_irregular_forms_take_their_lemmas_section(self):
        exceptions = [('teeth', 'tooth', 'n'), ('underwent', 'undergo', 'v'),
                      ('stopped', 'stop', 'v'), ('lying', 'lie', 'v'), ('went', 'go', 'v'),
                      ('oxen', 'ox', 'n'), ('mice', 'mouse', 'n')]
        sections = {
            'tooth': [('n', [['зуб/n1/а1/г1']])],
            'undergo': [('v', [['испытыва/v04/а1/а1'], ['испыта/v34/а1/а1']])],
            'stop': [('v', [['останавлива/v04/а1/а1']])],
            'lie': [('v', [['леж/v04/з6/з6']])],
            'go': [('v', [['ид/v04/г2/г2']])],
            'ox': [('n', [['рогат/a/а1', 'скот/n1a/а2/г2']])],
            'mouse': [('n', [['мыш/n3a/б5/жг']])],
        }
        got = im.irregular_form_articles(exceptions, lambda w: sections.get(w, []),
                                         taken={'mice'}, table_forms={'went'})
        self.assertEqual(got, {
            'teeth': [('n', [['зуб/n2...1/г1/а1']])],
            'underwent': [('v', [['испытыва/v24/а1/а1'], ['испыта/v44/а1/а1']])],
        })

    def test_plural_and_past_entries(self):
        self.assertEqual(im.plural_entry(['женщин/n3a/б1/д2']), ['женщин/n2a..3/д2/б1'])
        self.assertIsNone(im.plural_entry(['ден/n2//дк']))          # plural alone already
        self.assertIsNone(im.plural_entry(['важност/n3/б5/б5']))    # no plural row
        self.assertIsNone(im.plural_entry(['нов/a/а1', 'дом/n1/а1/ж5']))
        self.assertEqual(im.past_entry(['улыба/w0/а1/а1']), ['улыба/w2/а1/а1'])
        self.assertIsNone(im.past_entry(['дом/n1/а1/ж5']))

    def test_an_override_leaves_a_part_of_speech_out(self):
        chosen, _ = im.read_override_lines([('f', 1, 'remove n: -'), ('f', 2, 'remove v: удалять')])
        self.assertEqual(chosen['remove'], [('n', []), ('v', [['удалять']])])
        article = [('v', [['удаля/v04/а1/а1']]), ('n', [['ступен/n3/б5/д6']]), ('a', [['x/a/а1']])]
        self.assertEqual(im.merge_override([('n', [])], article),
                         [('v', [['удаля/v04/а1/а1']]), ('a', [['x/a/а1']])])

    def test_british_spellings(self):
        cases = [('honor', 'honour'), ('favorite', 'favourite'), ('center', 'centre'),
                 ('anemia', 'anaemia'), ('edema', 'oedema'), ('catalog', 'catalogue'),
                 ('skeptical', 'sceptical'), ('defense', 'defence'), ('analyze', 'analyse'),
                 ('maneuver', 'manoeuvre')]
        for american, british in cases:
            with self.subTest(american=american):
                self.assertIn(british, im.british_spellings(american))
        articles = im.american_spelling_articles(
            ['honor', 'tumor', 'acer', 'color'], lambda w: [('n', [['w']])],
            taken={'honour', 'acre', 'colour', 'color'})
        self.assertEqual(sorted(articles), ['honor'])  # acer is a maple, not an acre


if __name__ == '__main__':
    unittest.main()
