// The senses of frequent words and the fixed phrases of the general
// dictionary the build makes: the first translation of each part of speech
// that the override files choose (and what the import keeps beside it), read
// from the generated dictionary source; and the hand-written phrases, each
// translated through the exports in a sentence of its own.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

// key -> part of speech -> the texts of the translations of that homonym
// section (the words of one translation joined by blanks, codes dropped),
// read from the dictionary source the import writes.
using Sections = std::map<std::string, std::vector<std::string>>;

std::map<std::string, Sections> ReadGeneratedSource() {
  std::map<std::string, Sections> out;
  std::ifstream in(std::string(VESK_DATA_BUILD_DIR) + "/gen_ER.txt");
  EXPECT_TRUE(in) << "the generated dictionary source is missing";
  std::string line, key, pos;
  bool in_group = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first) || first[0] == '#') continue;
    if (first == "article") {
      fields >> key;
      pos.clear();
      in_group = false;
    } else if (first == "head") {
      std::string attrs;
      fields >> attrs;
      pos = attrs.size() > 1 ? attrs.substr(1, 1) : "-";
      in_group = false;
    } else if (first == "group") {
      in_group = true;
    } else if (first == "tr" && !in_group && !key.empty()) {
      std::string word, text;
      while (fields >> word) {
        if (word[0] == '{') continue;
        if (!text.empty()) text += ' ';
        text += word.substr(0, word.find('/'));
      }
      out[key][pos].push_back(text);
    }
  }
  return out;
}

class FrequentSensesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (VESK_DICTIONARY_IMPORTED) source_ = new std::map<std::string, Sections>(ReadGeneratedSource());
  }
  static void TearDownTestSuite() {
    delete source_;
    source_ = nullptr;
  }
  void SetUp() override {
    if (!VESK_DICTIONARY_IMPORTED) {
      GTEST_SKIP() << "mueller7-dict or hunspell-ru was missing when the build was configured: "
                      "the general dictionary holds the hand-written articles alone";
    }
  }
  // The translations of `key`'s section for `pos` (n v a d s p c ...).
  static std::vector<std::string> Translations(const std::string& key, const std::string& pos) {
    auto article = source_->find(key);
    if (article == source_->end()) return {};
    auto section = article->second.find(pos);
    return section == article->second.end() ? std::vector<std::string>() : section->second;
  }
  static std::map<std::string, Sections>* source_;
};

std::map<std::string, Sections>* FrequentSensesTest::source_ = nullptr;

// The most frequent English words (WordNet's tagged-sense counts) with the
// first translation a present-day reader expects of each part of speech, by
// the stems the dictionary stores: staff is персонал, not посох; shell is
// оболочка, not скорлупа.
TEST_F(FrequentSensesTest, FrequentWordsTakeThePresentDaySenseFirst) {
  struct Case {
    const char* english;
    const char* pos;
    const char* russian;
  };
  const Case cases[] = {
      {"staff", "n", "персонал"},
      {"stable", "a", "стабильн"},
      {"sales", "n", "продаж"},
      {"shell", "n", "оболоч"},
      {"search", "v", "разыскива"},
      {"search", "n", "поиск"},
      {"user", "n", "пользовател"},
      {"local", "a", "местн"},
      {"package", "n", "пакет"},
      {"socket", "n", "сокет"},
      {"core", "n", "яд"},
      {"channel", "n", "канал"},
      {"mail", "n", "почт"},
      {"file", "n", "файл"},
      {"file", "v", "регистрир"},
      {"print", "v", "печата"},
      {"command", "n", "команд"},
      {"option", "n", "параметр"},
      {"entry", "n", "запис"},
      {"argument", "n", "аргумент"},
      {"root", "n", "кор"},
      {"port", "n", "порт"},
      {"host", "n", "хост"},
      {"thread", "n", "поток"},
      {"kernel", "n", "яд"},
      {"process", "n", "процесс"},
      {"log", "n", "журнал"},
      {"log", "v", "записыва"},
      {"mount", "v", "монтир"},
      {"website", "n", "веб-сайт"},
      {"online", "d", "онлайн"},
      {"email", "n", "электронн почт"},
      {"download", "n", "загруз"},
      {"download", "v", "скачива"},
      {"smartphone", "n", "смартфон"},
      {"software", "n", "программн обеспечен"},
      {"coronavirus", "n", "коронавирус"},
      {"genome", "n", "геном"},
      {"antibody", "n", "антител"},
      {"vaccine", "n", "вакцин"},
      {"appear", "v", "появля"},
      {"same", "a", "одинаков"},
      {"present", "v", "представля"},
      {"present", "a", "настоящ"},
      {"increase", "v", "увеличива"},
      {"increase", "n", "увеличен"},
      {"right", "a", "правильн"},
      {"lie", "v", "леж"},
      {"develop", "v", "развива"},
      {"cause", "v", "вызыва"},
      {"indicate", "v", "указыва"},
      {"set", "v", "устанавлива"},
      {"determine", "v", "определя"},
      {"produce", "v", "произво"},
      {"cover", "v", "покрыва"},
      {"cover", "n", "облож"},
      {"once", "d", "однажды"},
      {"note", "v", "отмеча"},
      {"note", "n", "примечан"},
      {"type", "v", "вво"},
      {"thus", "d", "таким образом"},
      {"several", "a", "несколько"},
      {"ever", "d", "когда-либо"},
      {"establish", "v", "устанавлива"},
      {"reduce", "v", "уменьша"},
      {"draw", "v", "рис"},
      {"apply", "v", "применя"},
      {"rate", "n", "скорост"},
      {"officer", "n", "офицер"},
      {"design", "n", "дизайн"},
      {"design", "v", "проектир"},
      {"direct", "v", "направля"},
      {"range", "n", "диапазон"},
      {"represent", "v", "представля"},
      {"cell", "n", "клет"},
      {"involve", "v", "включа"},
      {"approach", "n", "подход"},
      {"view", "n", "вид"},
      {"express", "v", "выража"},
      {"claim", "v", "утвержда"},
      {"order", "v", "заказыва"},
      {"purpose", "n", "цел"},
      {"break", "n", "перерыв"},
      {"rest", "n", "отдых"},
      {"assume", "v", "предполага"},
      {"century", "n", "век"},
      {"base", "n", "баз"},
      {"deal", "n", "сдел"},
      {"fill", "v", "заполня"},
      {"evidence", "n", "доказательств"},
      {"hard", "a", "трудн"},
      {"section", "n", "раздел"},
      {"experiment", "n", "эксперимент"},
      {"realize", "v", "понима"},
      {"charge", "n", "плат"},
      {"total", "a", "общ"},
      {"enjoy", "v", "наслажда"},
      {"major", "a", "основн"},
      {"discover", "v", "обнаружива"},
      {"trouble", "n", "проблем"},
      {"prepare", "v", "готов"},
      {"finally", "d", "наконец"},
      {"stage", "n", "этап"},
      {"issue", "n", "вопрос"},
      {"attitude", "n", "отношен"},
      {"direction", "n", "направлен"},
      {"influence", "v", "влия"},
      {"lack", "n", "отсутств"},
      {"particular", "a", "конкретн"},
      {"region", "n", "регион"},
      {"scene", "n", "сцен"},
      {"dream", "n", "мечт"},
      {"statement", "n", "заявлен"},
      {"term", "n", "термин"},
      {"audience", "n", "аудитор"},
      {"extend", "v", "расширя"},
      {"handle", "v", "обрабатыва"},
      {"opportunity", "n", "возможност"},
      {"worry", "v", "беспоко"},
      {"refer", "v", "ссыла"},
      {"affect", "v", "влия"},
      {"strange", "a", "странн"},
      {"press", "n", "пресс"},
      {"reveal", "v", "раскрыва"},
      {"flow", "n", "поток"},
      {"spring", "n", "весн"},
      {"store", "n", "магазин"},
      {"replace", "v", "заменя"},
      {"employ", "v", "использ"},
      {"data", "n", "данн"},
      {"browser", "n", "браузер"},
      {"password", "n", "парол"},
      {"server", "n", "сервер"},
      {"network", "n", "сет"},
      {"update", "v", "обновля"},
      {"install", "v", "устанавлива"},
      {"upload", "v", "загружа"},
      {"pandemic", "n", "пандем"},
      {"infection", "n", "инфекц"},
      {"symptom", "n", "симптом"},
      {"hospital", "n", "больниц"},
      {"treatment", "n", "лечен"},
      {"parliament", "n", "парламент"},
      {"vote", "v", "голос"},
      {"economy", "n", "экономи"},
      {"inflation", "n", "инфляц"},
      {"climate", "n", "климат"},
      {"pollution", "n", "загрязнен"},
      {"employee", "n", "сотрудник"},
      {"customer", "n", "клиент"},
      {"payment", "n", "оплат"},
      {"delivery", "n", "достав"},
      {"research", "n", "исследован"},
      {"developer", "n", "разработчик"},
      {"application", "n", "приложен"},
      {"library", "n", "библиотек"},
      {"module", "n", "модул"},
      {"variable", "n", "переменн"},
      {"function", "n", "функц"},
      {"request", "n", "запрос"},
      {"queue", "n", "очеред"},
      {"stack", "n", "стек"},
      {"buffer", "n", "буфер"},
      {"protocol", "n", "протокол"},
      {"router", "n", "маршрутизатор"},
      {"encryption", "n", "шифрован"},
      {"certificate", "n", "сертификат"},
      {"vulnerability", "n", "уязвимост"},
      {"repository", "n", "хранилищ"},
      {"branch", "n", "вет"},
      {"release", "n", "выпуск"},
      {"algorithm", "n", "алгоритм"},
      {"template", "n", "шаблон"},
      {"font", "n", "шрифт"},
      {"click", "v", "щелка"},
      {"select", "v", "выбира"},
      {"delete", "v", "удаля"},
      {"remove", "v", "удаля"},
      {"save", "v", "сохраня"},
      {"execute", "v", "выполня"},
      {"invoke", "v", "вызыва"},
      {"filter", "n", "фильтр"},
      {"enable", "v", "включа"},
      {"disable", "v", "отключа"},
      {"virus", "n", "вирус"},
      {"patient", "n", "пациент"},
      {"diagnosis", "n", "диагноз"},
      {"surgery", "n", "операц"},
      {"medicine", "n", "медицин"},
      {"democracy", "n", "демократ"},
      {"government", "n", "правительств"},
      {"media", "n", "СМИ"},
      {"journalist", "n", "журналист"},
      {"survey", "n", "опрос"},
      {"unemployment", "n", "безработиц"},
      {"lockdown", "n", "локдаун"},
      {"remote", "a", "удаленн"},
      {"tablet", "n", "планшет"},
      {"laptop", "n", "ноутбук"},
      {"keyboard", "n", "клавиатур"},
      {"printer", "n", "принтер"},
      {"cursor", "n", "курсор"},
      {"icon", "n", "пиктограмм"},
      {"plugin", "n", "плагин"},
      {"blog", "n", "блог"},
      {"forum", "n", "форум"},
      {"subscribe", "v", "подписыва"},
      // Parts of speech a hand-written article lacked, and imported first
      // senses of another field or period.
      {"open", "a", "открыт"},
      {"place", "v", "помеща"},
      {"end", "v", "конча"},
      {"form", "v", "образовыва"},
      {"record", "v", "записыва"},
      {"early", "d", "рано"},
      {"long", "d", "долго"},
      {"bear", "v", "нес"},
      {"fail", "v", "провалива"},
      {"fire", "n", "пожар"},
      {"smoke", "v", "кур"},
      {"following", "a", "следующ"},
      {"sentence", "n", "предложен"},
      {"chest", "n", "груд"},
      {"percent", "n", "процент"},
      {"frequently", "d", "часто"},
      {"mode", "n", "режим"},
      {"reset", "v", "сбрасыва"},
      {"instruction", "n", "инструкц"},
      {"impact", "n", "воздейств"},
      {"detect", "v", "обнаружива"},
      {"based", "a", "основанн"},
      {"related", "a", "связанн"},
      {"existing", "a", "существующ"},
      {"skin", "n", "кож"},
      {"shock", "n", "шок"},
      {"liver", "n", "печен"},
      {"engine", "n", "двигател"},
      {"tire", "n", "шин"},
      {"exposure", "n", "воздейств"},
      {"terminate", "v", "заверша"},
      {"image", "n", "изображен"},
      {"way", "n", "способ"},
      {"mind", "v", "возража"},
      {"severe", "a", "тяжел"},
      {"mild", "a", "легк"},
      {"complication", "n", "осложнен"},
      {"germ", "n", "микроб"},
      {"chess", "n", "шахмат"},
      {"off", "p", "с"},
      {"despite", "p", "несмотря на"},
      {"sale", "n", "продаж"},
      // Senses of research and manual text (study: исследование; lock:
      // замок, not локон; header: заголовок, not глава).
      {"study", "n", "исследован"},
      {"number", "n", "числ"},
      {"report", "n", "отчет"},
      {"value", "n", "значен"},
      {"lock", "n", "зам"},
      {"lock", "v", "запира"},
      {"header", "n", "заголов"},
      {"offset", "n", "смещен"},
      {"fatality", "n", "смерт"},
      {"colleague", "n", "коллег"},
      {"pneumonia", "n", "пневмон"},
      {"trace", "v", "прослежива"},
      {"implement", "v", "осуществля"},
      {"isolated", "a", "изолированн"},
      {"bag", "n", "сум"},
      {"cross", "v", "пересека"},
      {"admit", "v", "призна"},
      {"essential", "a", "необходим"},
      {"conclude", "v", "заключа"},
      // Minor parts of speech of frequent words, and words past rank 4,700
      // (coach v: тренировать, not ехать в карете; elevator: лифт).
      {"coach", "v", "тренир"},
      {"tear", "n", "слез"},
      {"lift", "n", "лифт"},
      {"permit", "n", "разрешен"},
      {"wake", "n", "след"},
      {"track", "v", "прослежива"},
      {"commitment", "n", "обязательств"},
      {"elevator", "n", "лифт"},
      {"complaint", "n", "жалоб"},
      {"corn", "n", "кукуруз"},
      {"along", "p", "вдоль"},
      {"within", "p", "внутри"},
      // Wordings that need a fleeting vowel or a stem alternation.
      {"mouth", "n", "р"},
      {"finger", "n", "пал"},
      {"church", "n", "церк"},
      {"list", "n", "спис"},
      {"path", "n", "пут"},
      {"market", "n", "рын"},
      {"order", "n", "поряд"},
      {"present", "n", "подар"},
      {"feed", "v", "корм"},
      {"neighbor", "n", "сосед"},
      // Present-day words of medicine, research and the news, where Mueller
      // has none or an older sense (swab: швабра, tract: трактат, low:
      // мычание, third: терция).
      {"droplet", "n", "капл"},
      {"swab", "n", "маз"},
      {"tract", "n", "тракт"},
      {"protein", "n", "бел"},
      {"injection", "n", "инъекц"},
      {"hypertension", "n", "гипертон"},
      {"adverse", "a", "неблагоприятн"},
      {"casualty", "n", "жертв"},
      {"mosquito", "n", "комар"},
      {"airline", "n", "авиакомпан"},
      {"rise", "n", "рост"},
      {"surge", "n", "всплеск"},
      {"ban", "n", "запрет"},
      {"low", "n", "минимум"},
      {"third", "n", "трет"},
      {"potential", "n", "потенциал"},
      // Ranks past 5,400 and frequent words of research and news text
      // (hazard: шанс, chicken: птенец, strict: точный, assessment:
      // обложение).
      {"hazard", "n", "опасност"},
      {"chicken", "n", "кур"},
      {"strict", "a", "строг"},
      {"assessment", "n", "оцен"},
      {"paradigm", "n", "парадигм"},
      {"quake", "n", "землетрясен"},
      {"headlight", "n", "фар"},
      {"tackle", "v", "реша"},
      {"availability", "n", "доступност"},
      {"scheme", "n", "схем"},
      {"satellite", "n", "спутник"},
      {"dock", "n", "причал"},
      {"jet", "n", "стру"},
      {"integrity", "n", "целостност"},
      {"vacancy", "n", "ваканс"},
      {"spine", "n", "позвоночник"},
      {"sterile", "a", "стерильн"},
      {"clot", "n", "сгуст"},
      {"jaundice", "n", "желтух"},
      {"drone", "n", "беспилотник"},
      {"prosecutor", "n", "прокурор"},
      {"turnout", "n", "яв"},
      {"bias", "n", "предвзятост"},
      {"uncertainty", "n", "неопределенност"},
      {"reviewer", "n", "рецензент"},
      // Words of the clinic, the cell and the economy that Mueller gives an
      // older or general sense (admission: прием, discharge: разгрузка,
      // treat: обращаться, county: графство, honour: слава).
      {"admission", "n", "госпитализац"},
      {"discharge", "n", "выпис"},
      {"discharge", "v", "выписыва"},
      {"treat", "v", "леч"},
      {"county", "n", "округ"},
      {"honour", "n", "чест"},
      {"spike", "n", "всплеск"},
      {"chill", "n", "озноб"},
      {"macrophage", "n", "макрофаг"},
      {"shedding", "n", "выделен"},
      {"enrol", "v", "включа"},
      {"lender", "n", "кредитор"},
      {"downturn", "n", "спад"},
      {"toll", "n", "числ жертв"},
      {"monetary", "a", "денежно-кредитн"},
      // Ranks past 7,200 and words of the news (gunman: оружейный мастер,
      // forego: предшествовать, premier: государственный секретарь).
      {"destination", "n", "пункт назначения"},
      {"gravity", "n", "гравитац"},
      {"gunman", "n", "стрел"},
      {"forego", "v", "отказыва"},
      {"premier", "n", "премьер-министр"},
      {"election", "n", "выбор"},
      // Words of manual pages whose first sense was archaic or wrong in
      // any text (octal: восьмигранный, hide: выпороть, python: прорицатель).
      {"octal", "a", "восьмеричн"},
      {"hide", "v", "скрыва"},
      {"python", "n", "питон"},
      {"timer", "n", "таймер"},
      {"process", "v", "обрабатыва"},
      {"override", "v", "отменя"},
      {"wrapper", "n", "оберт"},
      {"invalid", "a", "недействительн"},
  };
  ASSERT_GE(std::size(cases), 150u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.english) + " " + c.pos);
    std::vector<std::string> got = Translations(c.english, c.pos);
    ASSERT_FALSE(got.empty()) << "no section of this part of speech";
    EXPECT_EQ(got.front(), c.russian);
  }
}

// An override chooses the first translation and keeps the article's other
// senses after it and its other parts of speech: "mail" keeps a verb beside
// the chosen noun, "file" keeps напильник after файл and its verb. A noun of an older
// sense whose plural was not found is not kept.
TEST_F(FrequentSensesTest, OverridesKeepTheArticlesOtherSensesAndPartsOfSpeech) {
  struct Case {
    const char* english;
    const char* pos;
    const char* kept;  // a later translation of the section, or of another part of speech
  };
  const Case cases[] = {
      {"mail", "n", "кольчуг"},    {"mail", "v", "отправля по почте"},
      {"file", "n", "напильник"},  {"file", "v", "регистрир"},
      {"package", "n", "тюк"},     {"shell", "v", "очища от скорлупы"},
      {"user", "n", "потребител"}, {"option", "n", "выбор"},
      {"socket", "n", "впадин"},   {"user", "a", "пользовательск"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.english) + " " + c.pos);
    std::vector<std::string> got = Translations(c.english, c.pos);
    EXPECT_NE(std::find(got.begin(), got.end(), c.kept), got.end());
  }
}

// A part of speech an override leaves out ("package v: -") is gone, and the
// article keeps the others: packages are пакеты, not упаковывает; Remove is
// the verb, not the noun ступень.
TEST_F(FrequentSensesTest, AnOverrideMayLeaveAPartOfSpeechOut) {
  struct Case {
    const char* english;
    const char* left_out;
    const char* kept;
  };
  const Case cases[] = {
      {"package", "v", "n"}, {"remove", "n", "v"}, {"invalid", "v", "a"},
      {"invalid", "n", "a"}, {"size", "v", "n"},   {"bug", "v", "n"},
      {"directory", "a", "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.english) + " " + c.left_out);
    EXPECT_TRUE(Translations(c.english, c.left_out).empty());
    EXPECT_FALSE(Translations(c.english, c.kept).empty());
  }
}

// A verb's other senses stay only in the aspects the override gives: a
// perfective of an older sense never stands in for one the override left
// out (search: разыскивать, and no perfective of шарить).
TEST_F(FrequentSensesTest, AVerbKeepsOtherSensesOnlyInTheChosenAspects) {
  std::vector<std::string> search = Translations("search", "v");
  ASSERT_FALSE(search.empty());
  EXPECT_EQ(search.front(), "разыскива");
  EXPECT_EQ(std::find(search.begin(), search.end(), "обшар"), search.end());
}

class PhraseTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VESK_DICTIONARY_IMPORTED) {
      GTEST_SKIP() << "the hand-written phrases are added by the import, which did not run";
    }
    ASSERT_TRUE(core_.loaded());
    ASSERT_EQ(core_.Open(), 0);
  }
  vesk::harness::LoadedCore core_;
};

// Prepositional and linking phrases, each in a sentence of its own: the
// translation holds the phrase's Russian words as one unit, not a word-for-
// word rendering (due to: из-за, not из-за к).
TEST_F(PhraseTranslationTest, FixedPhrasesReadAsOneUnit) {
  struct Case {
    const char* english;
    const char* russian;  // expected in the translation (UTF-8)
  };
  const Case cases[] = {
      {"The game was cancelled due to the rain.", "из-за"},
      {"Prices rose according to the report.", "согласно"},
      {"She speaks English as well as French.", "а также"},
      {"He works hard in order to help his family.", "чтобы"},
      {"I like fruit such as apples.", "например"},
      {"The steps are as follows.", "следующим образом"},
      {"It costs at least ten dollars.", "по крайней мере"},
      {"You can of course call me.", "конечно"},
      {"The plan is cheap; on the other hand, it is slow.", "с другой стороны"},
      {"We need money and, in addition, time.", "кроме того"},
      {"He came in spite of the storm.", "несмотря на"},
      {"The road was closed as a result of the accident.", "в результате"},
      {"Call this number in case of fire.", "в случае"},
      {"We won thanks to your help.", "благодаря"},
      {"Everyone came except for my brother.", "кроме"},
      {"She sat next to the window.", "рядом с"},
      {"The files are sorted by default.", "по умолчанию"},
      {"We met by chance.", "случайно"},
      {"The program, for example, reads the file.", "например"},
      {"The system works well in general.", "в целом"},
      {"He arrived at last.", "наконец"},
      {"Please answer at once.", "сразу"},
      {"They spoke at the same time.", "в то же время"},
      {"She is busy at the moment.", "в данный момент"},
      {"We have done nothing so far.", "до сих пор"},
      {"The train arrived on time.", "вовремя"},
      {"You pay in advance.", "заранее"},
      {"The shop, by the way, is closed.", "кстати"},
      {"He wrote the letter by hand.", "вручную"},
      {"She broke the cup on purpose.", "нарочно"},
      {"We went home on foot.", "пешком"},
      {"He saw the sea for the first time.", "впервые"},
      {"The work is more or less finished.", "более или менее"},
      {"He will come sooner or later.", "рано или поздно"},
      {"He speaks as if he knows everything.", "как будто"},
      {"I will go even if it rains.", "даже если"},
      {"We acted on behalf of the company.", "от имени"},
      {"The data is stored in the form of a table.", "в виде"},
      {"He moved the file with the help of a script.", "с помощью"},
      {"The box came along with the letter.", "вместе с"},
      {"She works in the day and sleeps at night.", "ночью"},
      {"We stayed at home.", "дома"},
      {"Read the text once again.", "еще раз"},
      {"The test fails in this case.", "в этом случае"},
      {"He lost in the end.", "в конце концов"},
      {"I met her in person.", "лично"},
      {"You log in with your password.", "в систему"},
      {"Prices rose in comparison with last year.", "по сравнению с"},
      {"The house is far from the city.", "далеко от"},
      {"The price rose owing to the war.", "из-за"},
      {"They played despite the cold.", "несмотря на"},
      {"Please turn off the lamp.", "выключайте"},
      // Verbs with a particle or a preposition; a completed past takes the
      // perfective the phrase gives.
      {"She found out his name.", "узнала"},
      {"He gave up coffee last year.", "бросил"},
      {"The concert took place in the park.", "произош"},
      {"My brother came back from Rome.", "вернулся"},
      {"The doctors carried out an operation.", "провели"},
      {"She picked up the pen.", "подняла"},
      {"The cat ran away.", "убежал"},
      {"He got out of the taxi.", "вышел из такси"},
      {"The class consists of girls.", "состоит из девочек"},
      {"I often think about my mother.", "думаю о"},
      {"We work on a new engine.", "работаем над"},
      {"They took care of the garden.", "заботились о саде"},
      {"You can rely on him.", "полагаться на него"},
      {"She woke up at six.", "проснулась"},
      {"He switched on the radio.", "включал"},
      {"She took the book off the shelf.", "с полки"},
      // Noun phrases of medicine and the news, the noun inflected.
      {"The old man had shortness of breath.", "одышка"},
      {"Our doctor checked my blood pressure.", "кровяное давление"},
      {"Every pill has side effects.", "побочные эффекты"},
      {"The town praised its health workers.", "медицинских работников"},
      {"The storm made the mayor declare a state of emergency.", "чрезвычайное положение"},
      {"The boy was moved to intensive care.", "интенсивной терапии"},
      {"The death toll of the flood grew.", "Число погибших"},
      {"The nurse found a blood clot in his leg.", "сгусток крови"},
      {"His grandfather had heart failure.", "сердечную недостаточность"},
      // Phrases of the economy and the news.
      {"The demand for bread grew.", "Спрос на хлеб"},
      {"The bank raised the interest rate.", "процентную ставку"},
      {"The unemployment rate fell in May.", "Уровень безработицы"},
      {"The old senator resigned.", "ушёл в отставку"},
      {"The stock market fell sharply.", "Фондовый рынок"},
      // The verb "face" beside the hand-written noun, with its preposition.
      {"The small town faced a long winter.", "столкнулся с"},
      // Phrases of biology and the clinic: a host cell is a клетка хозяина,
      // not a computer's хост; statistics and the economy.
      {"The virus multiplies inside the host cell.", "клетку хозяина"},
      {"Birds are the natural host of this virus.", "естественный хозяин"},
      {"The mosquito is a disease vector.", "переносчик болезни"},
      {"The doctors sent her to the intensive care unit.", "отделение интенсивной терапии"},
      {"People with an underlying condition stay at home.", "сопутствующим заболеванием"},
      {"The old man was critically ill.", "в критическом состоянии"},
      {"The trial found a statistically significant effect.", "статистически значимый"},
      {"Herd immunity protects the village.", "Коллективный иммунитет"},
      {"T helper cells make cytokines.", "Т-хелперы"},
      {"Sales grew in the first quarter.", "в первом квартале"},
      {"The price of crude oil fell.", "нефти"},
      {"She got a higher education.", "высшее образование"},
      {"Old people live in a care home.", "доме престарелых"},
      {"The elections were held in June.", "Выборы"},
  };
  ASSERT_GE(std::size(cases), 40u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = core_.TranslateText(c.english);
    EXPECT_NE(got.find(c.russian), std::string::npos) << got;
  }
}

// Which of a word's readings a sentence takes: a bare word after "be" or a
// linking verb that may be an adjective or a noun is not the noun (safe is
// безопасный, not сейф), while its adverb stays (here today: сегодня); an
// acronym in capitals is the body's name (WHO: ВОЗ), and a question's own
// first word stays the common word.
TEST_F(PhraseTranslationTest, TheSentenceChoosesTheReadingThatFits) {
  struct Case {
    const char* english;
    const char* russian;  // expected in the translation (UTF-8)
    const char* not_russian;  // never in it
  };
  const Case cases[] = {
      {"The new bridge is safe.", "безопасн", "сейф"},
      {"The old man remained stable.", "стабильн", "конюшн"},
      {"The blood test was negative.", "отрицательн", "отрицани"},
      {"Helmets are mandatory, and riders wear them.", "обязательн", "мандатари"},
      {"The vaccine is also safe.", "безопасн", "сейф"},
      {"My sister is here today.", "сегодня", "сегодняшн"},
      {"The WHO sent doctors to the village.", "ВОЗ", "КТО"},
      {"Who wrote this letter?", "Кто", "ВОЗ"},
      {"Who is at the door?", "Кто", "Воз"},
      {"The first cases were found in Wuhan.", "Ухан", "Wuhan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = core_.TranslateText(c.english);
    EXPECT_NE(got.find(c.russian), std::string::npos) << got;
    EXPECT_EQ(got.find(c.not_russian), std::string::npos) << got;
  }
}

}  // namespace
