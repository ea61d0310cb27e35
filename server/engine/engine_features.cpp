/*
 * Describes the engine to its host as a Features element: its capabilities, one option group, and
 * the technical and user dictionaries at hand. EngineRequest::BuildFeatures collects the facts
 * under the request's message language and EngineFeatures::WriteXml turns them into text, while
 * the ReadXml methods take such text apart again. Writer and reader must agree on element order,
 * because options and groups are read forward from the place of the previous find. The technical
 * dictionaries are looked up once for each message language and then come from a cache shared by
 * the requests, which needs the engine lock.
 */
#include "server/engine/engine_features.h"

#include <initializer_list>

#include "server/engine/engine_request.h"
#include "server/engine/vesk_cache.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/files/file_system.h"
#include "server/support/messages/ui_language.h"
#include "server/support/settings/host_features.h"
#include "server/support/system/data_folder.h"
#include "server/support/xml/xml_toolkit.h"
#include "server/userdict/dictionary_files.h"
#include "server/userdict/localized_label.h"

namespace maravel {

namespace {

// Element names of the description.
constexpr char16_t kFeaturesTag[] = u"Features";
constexpr char16_t kVendorCodeTag[] = u"VendorCode";
constexpr char16_t kSupportAlternateWordTag[] = u"SupportAlternateWord";
constexpr char16_t kSupportsDictionaryBrowsingTag[] = u"SupportsDictionaryBrowsing";
constexpr char16_t kIsCompositeEngineTag[] = u"IsCompositeEngine";
constexpr char16_t kSupportCreatingUDsTag[] = u"SupportCreatingUDs";
constexpr char16_t kSupportDeletingUDsTag[] = u"SupportDeletingUDs";
constexpr char16_t kTopLevelFeaturesTag[] = u"TopLevelFeatures";
constexpr char16_t kMaximumDictionariesFeature[] = u"MaximumDictionaries";
constexpr char16_t kMaximumUserDictionariesFeature[] = u"MaximumUserDictionaries";
constexpr char16_t kGroupTag[] = u"FL";
constexpr char16_t kTechnicalDictionaryTag[] = u"TD";
constexpr char16_t kUserDictionaryTag[] = u"UD";
constexpr char16_t kOptionTag[] = u"F";
constexpr char16_t kValueTag[] = u"V";
constexpr char16_t kNameTag[] = u"Name";
constexpr char16_t kUINameTag[] = u"UIName";
constexpr char16_t kSourceLanguageTag[] = u"SourceLanguage";
constexpr char16_t kTypeTag[] = u"Type";
constexpr char16_t kDefaultValueTag[] = u"DefaultValue";
constexpr char16_t kCheckBoxType[] = u"CheckBox";

// The letters of the capability numbers 0, 1 and 2.
constexpr char16_t kAlternateWordLetters[] = u"NSI";
// A letter's place in its string is the capability number: BuildFeatures passes 1 and 2, which are
// written as "S" from "NSI" and "E" from "NBE". Reordering a string changes both what is written
// and how a description is read.
constexpr char16_t kDictionaryBrowsingLetters[] = u"NBE";

// The one option group this engine offers.
constexpr char16_t kInputGroupName[] = u"Input";
// The texts stand in a fixed language order, English, Chinese, Dutch, French, German, Italian,
// Portuguese, Spanish, which the other labels here repeat. In() picks one by the language number,
// so a text in the wrong place would show in the wrong language.
constexpr LocalizedLabel kInputGroupLabel = {
    u"Input", u"输入", u"Invoer", u"Entrée", u"Eingabe", u"Input", u"Entrada", u"Entrada",
};
constexpr LocalizedLabel kEmailPrefixLabel = {
    u"Recognize email prefix quoting (e.g. '>>>')",
    u"识别邮件前缀引用 (e.g. '>>>')",
    u"Herken email voorvoegsel quoting (e.g. '>>>')",
    u"Reconnaître les caractères de préfixe email (ex. >>>)",
    u"Email-Zitaten-Präfix erkennen (z.B. '>>>')",
    u"Riconoscimento virgolette dei prefissi di posta elettronica (es. '>>>')",
    u"Reconhecer prefixo de e-mail (por exemplo \">>>\")",
    u"Reconocer comillas de prefijo de correo electrónico (por ej. '>>>')",
};

// The technical subjects, in the order their files are tested.
struct TechnicalSubject {
  // Selects the file to test for and is also the Name sent to the host, so it is an identifier and
  // not a text to translate. It may differ from the shown name: "economy" appears as "Economics".
  const char* stem;
  LocalizedLabel name;
};
constexpr TechnicalSubject kTechnicalSubjects[] = {
    {"automobile",
     {u"Automobile", u"汽车", u"Automobiel", u"Automobile", u"Automobilindustrie",
      u"Settore automobilistico", u"Automóveis", u"Automoción"}},
    {"aviation",
     {u"Aviation", u"航空", u"Luchtvaart", u"Aviation", u"Luftfahrt", u"Aeronautica", u"Aviação",
      u"Aviación"}},
    {"aviation machine",
     {u"Aviation Medicine", u"航空医学", u"Luchtvaartgeneeskunde", u"Médicine Aerospatiale",
      u"Flugmedizin", u"Medicina aeronautica ", u"Medicina da aviação", u"Medicina de aviación"}},
    {"banking",
     {u"Banking", u"银行业", u"Bank", u"Banque", u"Bankwesen", u"Settore bancario", u"Bancos",
      u"Banca"}},
    {"biotechnology",
     {u"Biotechnology", u"生物工艺学", u"Biotechnologie", u"Biotechnologie", u"Biotechnologie",
      u"Biotecnologia", u"Biotecnologia", u"Biotecnología"}},
    {"chemistry",
     {u"Chemistry", u"化学", u"Chemie", u"Chimie", u"Chemie", u"Chimica", u"Química", u"Química"}},
    {"communications",
     {u"Communications", u"通信", u"Communicatie", u"Communications", u"Kommunikation",
      u"Comunicazioni", u"Comunicação", u"Comunicaciones"}},
    {"computer",
     {u"Computer", u"电脑", u"Computer", u"Informatique", u"Computer", u"Informatica",
      u"Computação", u"Informática"}},
    {"comprehensive",
     {u"Comprehensive", u"综合", u"Allesomvattend", u"Complet", u"Umfassend", u"Completo",
      u"Completo", u"Completo"}},
    {"ecology",
     {u"Ecology", u"生态学", u"Ecologie", u"Ecologie", u"Ökologie", u"Ecologia", u"Ecologia",
      u"Ecología"}},
    {"electronics",
     {u"Electronics", u"电子学", u"Electronica", u"Electronique", u"Elektronik", u"Elettronica",
      u"Eletrônica", u"Electrónica"}},
    {"economy",
     {u"Economics", u"经济学", u"Economie", u"Economie", u"Volkswirtschaft", u"Scienze economiche",
      u"Economia", u"Economía"}},
    {"geodesy",
     {u"Geodesy", u"测地学", u"Geodesie", u"Géodésie", u"Geodäsie", u"Geodesia", u"Geodésia",
      u"Geodesia"}},
    {"geology",
     {u"Geology", u"地质学", u"Geologie", u"Géologie", u"Geologie", u"Geologia", u"Geologia",
      u"Geología"}},
    {"legal",
     {u"Legal", u"法律", u"Juridisch", u"Juridique", u"Recht", u"Discipline legali", u"Jurídico",
      u"Derecho"}},
    {"math",
     {u"Math", u"数学", u"Wiskunde", u"Maths", u"Mathematik", u"Matematica", u"Matemática",
      u"Matemáticas"}},
    {"medical",
     {u"Medical", u"医药", u"Medisch", u"Médical", u"Medizin", u"Medicina", u"Médico",
      u"Medicina"}},
    {"oil",
     {u"Oil/Gas", u"汽油/煤气", u"Olie/Gas", u"Pétrole/Gaz", u"Öl/Gas", u"Oil/Gas",
      u"Óleo/combustíveis", u"Petróleo/Gas"}},
    {"patents",
     {u"Patents", u"专利", u"Patenten", u"Patentes", u"Patente", u"Brevetti", u"Patentes",
      u"Patentes"}},
    {"packaging",
     {u"Packaging", u"包装", u"Verpakkingen", u"Conditionnement", u"Verpackung", u"Imballaggio",
      u"Embalagem", u"Envasado"}},
    {"physics",
     {u"Physics", u"物理学", u"Natuurkunde", u"Physique", u"Physik", u"Fisica", u"Física",
      u"Física"}},
    {"radio electronics",
     {u"Radio Electronics", u"无线电电子学", u"Radio Electronica", u"Radio Electronique",
      u"Funktechnik", u"Radioelettronica", u"Eletrônica de rádio", u"Radiotecnia"}},
    {"sociology",
     {u"Sociology", u"社会学", u"Sociologie", u"Sociologie", u"Soziologie", u"Sociologia",
      u"Sociologia", u"Sociología"}},
    {"space",
     {u"Space", u"空间", u"Ruimte", u"Espace", u"Raumfahrt", u"Spazio", u"Espaço", u"Espacio"}},
    {"technology",
     {u"Technology", u"技术", u"Technologie", u"Technologie", u"Verfahrenstechnik", u"Tecnologia",
      u"Tecnologia", u"Tecnología"}},
    {"textiles",
     {u"Textiles", u"纺织品", u"Textiel", u"Textiles", u"Textilindustrie", u"Materiali tessili",
      u"Têxteis", u"Textil"}},
};

// A number outside the string gives no element at all: 1 in "NSI" gives "S", while 3 or -1 gives
// an empty text. The test for negatives comes first because the cast would turn them into huge
// sizes.
std::u16string CapabilityElement(std::u16string_view tag, int32_t value,
                                 std::u16string_view letters) {
  if (value < 0 || static_cast<size_t>(value) >= letters.size()) return std::u16string();
  return MakeXmlElement(tag, letters.substr(static_cast<size_t>(value), 1));
}

// The number of `letter` in `letters`; `current` for any other text.
int32_t CapabilityValue(std::u16string_view text, std::u16string_view letters, int32_t current) {
  // A text of no letter or of several leaves the current number. With "NBE", "E" gives 2 and "X"
  // falls back to current.
  if (text.size() != 1) return current;
  const size_t at = letters.find(text[0]);
  return at == std::u16string_view::npos ? current : static_cast<int32_t>(at);
}

std::u16string PairElement(std::u16string_view tag, std::u16string_view name,
                           std::u16string_view ui_name) {
  return MakeXmlElement(tag, MakeXmlElement(kNameTag, name) + MakeXmlElement(kUINameTag, ui_name));
}

// Reads the elements `tags` of `text` in order, each searched from where the
// previous one was found, into `fields`. Stops at the first missing one,
// leaving it and the rest unchanged. Returns the position of the last one
// found (-1 when one was missing).
int ReadInOrder(std::u16string_view text, std::initializer_list<std::u16string_view> tags,
                std::initializer_list<std::u16string*> fields) {
  // FindXmlElement starts at position, moves it to the element found and makes it negative when
  // there is none. This forward walk is why the elements must appear in the text in the order of
  // the tags.
  int position = 0;
  // Advances without a bounds check, so a caller must pass at least as many fields as tags.
  auto field = fields.begin();
  for (std::u16string_view tag : tags) {
    std::u16string value = FindXmlElement(text, tag, position);
    if (position < 0) return -1;
    **field++ = std::move(value);
  }
  return position;
}

// A missing Name leaves both halves empty, even if a UIName is there; a missing UIName still
// returns the name.
std::pair<std::u16string, std::u16string> ReadPair(std::u16string_view text) {
  std::pair<std::u16string, std::u16string> pair;
  ReadInOrder(text, {kNameTag, kUINameTag}, {&pair.first, &pair.second});
  return pair;
}

// The technical-dictionary lists by message-language code; guarded by the
// engine lock, kept until the process ends.
std::map<std::u16string, TechnicalDictionaryList>& TechnicalDictionaryCache() {
  // Held through a pointer so that no destructor runs at exit, when other code might still use the
  // map.
  static auto* cache = new std::map<std::u16string, TechnicalDictionaryList>();
  return *cache;
}

// The names under which the host sees the dictionary files of one
// "UDFolders_" option's folder.
void AddUserDictionaries(const std::u16string& folder_option, std::vector<std::u16string>* list) {
  // Refuses a folder that could lead outside the user-dictionary folder.
  const std::string folder = GetUserDictionarySubfolder(folder_option);
  // The prefix is taken from the option's own text and not from the resolved folder, so the host
  // sees the folder as the request wrote it. A single space stands for the top folder and gives no
  // prefix.
  std::string prefix = WideToFileName(folder_option);
  if (prefix == " ") prefix.clear();
  // One trailing separator is dropped because the join below adds its own. With the option "Team\"
  // and a file named New before its suffix, the host sees "Team\New".
  if (!prefix.empty() && (prefix.back() == '\\' || prefix.back() == '/')) prefix.pop_back();

  std::vector<std::string> files;
  FindFilesRecursive(folder, std::string("*") + GetDictionaryExtension(), &files, false);
  for (const std::string& file : files) {
    std::string name = file;
    // Searches from the end, so an earlier occurrence of the suffix inside the name stays. A file
    // without the suffix is listed under its whole name.
    const size_t suffix = name.rfind(kDictionaryFileSuffix);
    if (suffix != std::string::npos) name.erase(suffix);
    if (!prefix.empty()) name = prefix + "\\" + name;
    list->push_back(FileNameToWide(name));
  }
}

}  // namespace

// The four single elements come before the values, because ReadXml starts its search for values at
// the position of DefaultValue.
std::u16string OptionDescription::WriteXml() const {
  std::u16string content = MakeXmlElement(kNameTag, Name) + MakeXmlElement(kUINameTag, UIName) +
                           MakeXmlElement(kTypeTag, Type) +
                           MakeXmlElement(kDefaultValueTag, DefaultValue);
  for (const auto& [value, ui_name] : Values) content += PairElement(kValueTag, value, ui_name);
  return MakeXmlElement(kOptionTag, content);
}

// If one of the four elements is missing, position is -1 and no values are read, though the fields
// found before the gap are kept. Values are appended to those the object already has.
void OptionDescription::ReadXml(std::u16string_view text) {
  int position = ReadInOrder(text, {kNameTag, kUINameTag, kTypeTag, kDefaultValueTag},
                             {&Name, &UIName, &Type, &DefaultValue});
  // Each search starts after the previous start tag and the document is
  // finite, so this ends.
  while (position >= 0) {
    std::u16string value = FindXmlElement(text, kValueTag, position);
    if (position < 0) break;
    if (!value.empty()) Values.push_back(ReadPair(value));
  }
}

std::u16string OptionGroup::WriteXml() const {
  std::u16string content = MakeXmlElement(kNameTag, Name) + MakeXmlElement(kUINameTag, UIName) +
                           MakeXmlBoolElement(kSourceLanguageTag, SourceLanguage);
  for (const OptionDescription& option : Options) content += option.WriteXml();
  return MakeXmlElement(kGroupTag, content);
}

// The flag goes into a local text first, because ReadInOrder fills strings, and "1" alone counts
// as true. Without all three leading elements the method returns early, with SourceLanguage
// unchanged and no options read.
void OptionGroup::ReadXml(std::u16string_view text) {
  std::u16string source_language;
  int position = ReadInOrder(text, {kNameTag, kUINameTag, kSourceLanguageTag},
                             {&Name, &UIName, &source_language});
  if (position < 0) return;
  SourceLanguage = source_language == u"1";
  while (position >= 0) {
    std::u16string option = FindXmlElement(text, kOptionTag, position);
    if (position < 0) break;
    // Skipping is enough here: position has already moved on, so the loop does not stay at the
    // empty element.
    if (option.empty()) continue;
    OptionDescription description;
    description.ReadXml(option);
    Options.push_back(std::move(description));
  }
}

EngineFeatures::EngineFeatures(std::u16string vendor_code, int32_t support_alternate_word,
                               int32_t supports_dictionary_browsing)
    : VendorCode(std::move(vendor_code)),
      SupportAlternateWord(support_alternate_word),
      SupportsDictionaryBrowsing(supports_dictionary_browsing) {}

// Builds the inner elements first and escapes them together at the end, so the content of Features
// is escaped text that ReadXml unescapes before it looks for elements. TopLevelFeatures has to
// precede the groups, since the reader starts looking for groups there.
std::u16string EngineFeatures::WriteXml() const {
  std::u16string body = MakeXmlElement(kVendorCodeTag, VendorCode);
  body += CapabilityElement(kSupportAlternateWordTag, SupportAlternateWord, kAlternateWordLetters);
  body += CapabilityElement(kSupportsDictionaryBrowsingTag, SupportsDictionaryBrowsing,
                            kDictionaryBrowsingLetters);
  body += MakeXmlBoolElement(kIsCompositeEngineTag, IsCompositeEngine);
  body += MakeXmlBoolElement(kSupportCreatingUDsTag, SupportCreatingUDs);
  body += MakeXmlBoolElement(kSupportDeletingUDsTag, SupportDeletingUDs);
  body += MakeXmlElement(kTopLevelFeaturesTag, FormatOptionsText(TopLevelFeatures));
  for (const OptionGroup& group : FL) body += group.WriteXml();
  for (const auto& [stem, name] : TD) body += PairElement(kTechnicalDictionaryTag, stem, name);
  for (const std::u16string& name : UD) body += MakeXmlElement(kUserDictionaryTag, name);
  return MakeXmlElement(kFeaturesTag, XmlEscape(body, false, nullptr, true));
}

// Groups and dictionaries are appended, so reading into an object that already holds some adds to
// them. A capability whose letter is missing or unknown keeps its number, whereas the three flags
// become false unless their text is "1".
void EngineFeatures::ReadXml(std::u16string_view text) {
  const std::u16string document = XmlUnescape(text, nullptr);
  VendorCode = GetXmlElement(document, kVendorCodeTag);
  SupportAlternateWord = CapabilityValue(GetXmlElement(document, kSupportAlternateWordTag),
                                         kAlternateWordLetters, SupportAlternateWord);
  SupportsDictionaryBrowsing =
      CapabilityValue(GetXmlElement(document, kSupportsDictionaryBrowsingTag),
                      kDictionaryBrowsingLetters, SupportsDictionaryBrowsing);
  IsCompositeEngine = GetXmlElement(document, kIsCompositeEngineTag) == u"1";
  SupportCreatingUDs = GetXmlElement(document, kSupportCreatingUDsTag) == u"1";
  SupportDeletingUDs = GetXmlElement(document, kSupportDeletingUDsTag) == u"1";

  int position = 0;
  // Leaves position at TopLevelFeatures for the loop below. If that element is missing, position
  // is negative and no group is read; the dictionary lists further down are searched in the whole
  // document and do not depend on it.
  TopLevelFeatures = SplitOptionsText(FindXmlElement(document, kTopLevelFeaturesTag, position));
  while (position >= 0) {
    std::u16string group = FindXmlElement(document, kGroupTag, position);
    if (position < 0) break;
    if (group.empty()) continue;
    OptionGroup read;
    read.ReadXml(group);
    FL.push_back(std::move(read));
  }
  for (const std::u16string& pair : GetXmlElements(document, kTechnicalDictionaryTag)) {
    TD.push_back(ReadPair(pair));
  }
  for (std::u16string& name : GetXmlElements(document, kUserDictionaryTag)) {
    UD.push_back(std::move(name));
  }
}

void TechnicalDictionaryList::AddIfPresent(const std::string& stem, std::u16string_view name) {
  if (FileExists(stem)) entries_[stem] = std::u16string(name);
}

bool TechnicalDictionaryList::FileExists(const std::string& stem) {
  // The qualification is needed: inside the class, the plain name finds this method and not the
  // file-system function.
  return maravel::FileExists(GetTechnicalDictionaryPath(stem));
}

std::vector<std::string> TechnicalDictionaryList::Stems() const {
  std::vector<std::string> stems;
  for (const auto& entry : entries_) stems.push_back(entry.first);
  return stems;
}

TechnicalDictionaryList BuildTechnicalDictionaryList() {
  // Read once, so the names of a list are all in the same language. The caller sets it beforehand;
  // GetTechnicalDictionaries does so with its ScopedUiLanguage.
  const int32_t language = UiLanguage.load();
  TechnicalDictionaryList list;
  // "comprehensive" is an ordinary technical dictionary here
  // (UsesComprehensiveDictionary is false).
  for (const TechnicalSubject& subject : kTechnicalSubjects) {
    list.AddIfPresent(subject.stem, subject.name.In(language));
  }
  return list;
}

// Has to set the language before the lookup, because a missing list is built from the current
// UiLanguage. The files are tested when a language is first asked for, so a technical dictionary
// installed later does not show under that language while the process runs. The caller gets a copy
// of the cached list.
TechnicalDictionaryList GetTechnicalDictionaries(const std::u16string& ui_language) {
  ScopedUiLanguage language(ui_language);
  auto& cache = TechnicalDictionaryCache();
  auto found = cache.find(ui_language);
  if (found == cache.end()) {
    found = cache.emplace(ui_language, BuildTechnicalDictionaryList()).first;
  }
  return found->second;
}

int32_t GetMaximumDictionaries() {
  VESKCache cache;
  const platform::DWORD maximum =
      cache.ReadDword(kMaximumDictionariesValue, kDefaultMaximumDictionaries);
  // The general dictionary takes one place. A stored 0 (or a number past
  // the signed range) must not come out negative.
  if (maximum == 0) return 0;
  // A stored 10 gives 9 and a stored 1 gives 0. Numbers from 0x80000000 up give 0x7FFFFFFE, the
  // same as 0x7FFFFFFF does, so the result does not drop when the signed limit is crossed.
  if (maximum > 0x7FFFFFFFu) return 0x7FFFFFFE;
  return static_cast<int32_t>(maximum) - 1;
}

// The message language stays set until the method returns; the scope object therefore comes first
// and current is read after it, so that the labels and the technical names agree.
std::u16string EngineRequest::BuildFeatures() {
  ScopedUiLanguage language(options_.UILanguage());
  const int32_t current = UiLanguage.load();

  EngineFeatures features(kVeskVendorCode, 1, 2);

  OptionGroup group;
  group.Name = kInputGroupName;
  group.UIName = kInputGroupLabel.In(current);
  group.SourceLanguage = true;
  OptionDescription option;
  option.Name = kOptionHandleInputEMailPrefixes;
  option.UIName = kEmailPrefixLabel.In(current);
  option.Type = kCheckBoxType;
  option.DefaultValue = u"1";
  group.Options.push_back(std::move(option));
  features.FL.push_back(std::move(group));

  // One check answers for both flags, so the host is offered creation and deletion together or not
  // at all.
  features.SupportCreatingUDs = IsUserDictionaryCreationSupported();
  features.SupportDeletingUDs = IsUserDictionaryCreationSupported();

  features.TopLevelFeatures[kMaximumDictionariesFeature] = IntToWString(GetMaximumDictionaries());
  features.TopLevelFeatures[kMaximumUserDictionariesFeature] = u"1";

  if (AreTechnicalDictionariesSupported()) {
    const TechnicalDictionaryList technical = GetTechnicalDictionaries(options_.UILanguage());
    for (const auto& [stem, name] : technical.entries()) {
      features.TD.emplace_back(AnsiToWide(stem), name);
    }
  }

  if (AreUserDictionariesSupported()) {
    // Each folder option adds its files to the same list under its own prefix, so equal names in
    // different folders stay apart.
    for (const std::u16string& folder :
         options_.GetOptionValues(kUserDictionaryFolderOptionPrefix)) {
      AddUserDictionaries(folder, &features.UD);
    }
  }
  return features.WriteXml();
}

}  // namespace maravel
