/*
 * Translates between language codes and display names by a linear search in one constant table. A
 * single search function serves both directions: it compares the key with the codes or with one
 * column of names, and the public functions then take the other field of the row found. The
 * localized functions choose their column from the global UiLanguage at the time of each call,
 * while the English ones do not depend on it. A translation that finds no row returns its input
 * unchanged instead of reporting an error.
 */
#include "server/langtables/language_names.h"

#include "server/langtables/language_column.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"

namespace maravel {

namespace {

struct LanguageNameRow {
  const char* code;
  // Indexed by LanguageColumn, so each row must list its names in the order of that enum. If a
  // column is added to the enum, rows with too few names still compile and hold null pointers at
  // the end, which the search must not compare.
  const char* names[kLanguageColumns];
};

// A language whose name reads the same in every message language.
constexpr LanguageNameRow EnglishOnly(const char* code, const char* name) {
  // One literal can serve the GBK column and the Windows-1252 ones alike as long as the name is
  // plain ASCII, whose bytes are the same in both. The name has to be repeated once for each
  // column.
  return {code, {name, name, name, name, name, name, name, name}};
}

// The names as stored: Chinese in GBK, every other column in Windows-1252.
// Each comment gives a name that is not plain ASCII as it reads. The
// spellings are the program's own and are matched as they stand ("Croation",
// "Chineese", "Malayam"): a look-up by the usual spelling finds nothing.
// Within each column the names are distinct, and no name equals a code.
constexpr LanguageNameRow kLanguageNames[] = {
    {"ar",
     {
      "Arabic",
      // 阿拉伯语
      "\xB0\xA2\xC0\xAD\xB2\xAE\xD3\xEF",
      "Arabisch",
      "Arabe",
      "Arabisch",
      "Arabo",
      // Árabe
      "\xC1rabe",
      // Árabe
      "\xC1rabe",
     }},
    {"zh",
     {
      "Chinese",
      // 中文
      "\xD6\xD0\xCE\xC4",
      "Chineese",
      "Chinois",
      "Chinesisch",
      "Cinese",
      // Chinês
      "Chin\xEAs",
      "Chino",
     }},
    {"zh_s",
     {
      "Chinese (Simplified)",
      // 中文(简体)
      "\xD6\xD0\xCE\xC4(\xBC\xF2\xCC\xE5)",
      "Chineese (Versimpeld)",
      // Chinois {Simplifié}
      "Chinois {Simplifi\xE9}",
      "Chinesisch {vereinfacht}",
      "Cinese {semplificato}",
      // Chinês (simplificado)
      "Chin\xEAs (simplificado)",
      "Chino {simplificado}",
     }},
    {"zh_t",
     {
      "Chinese (Traditional)",
      // 中文(繁体)
      "\xD6\xD0\xCE\xC4(\xB7\xB1\xCC\xE5)",
      "Chinese (Traditioneel)",
      "Chinois {Traditionnel}",
      "Chinesisch {traditionell}",
      "Cinese {tradizionale}",
      // Chinês (tradicional)
      "Chin\xEAs (tradicional)",
      "Chino {tradicional}",
     }},
    {"nl",
     {
      "Dutch",
      // 荷兰语
      "\xBA\xC9\xC0\xBC\xD3\xEF",
      "Nederlands",
      // Néerlandais
      "N\xE9" "erlandais",
      // Niederländisch
      "Niederl\xE4ndisch",
      "Olandese",
      // Holandês
      "Holand\xEAs",
      // Holandés
      "Holand\xE9s",
     }},
    {"en",
     {
      "English",
      // 英语
      "\xD3\xA2\xD3\xEF",
      "Engels",
      "Anglais",
      "Englisch",
      "Inglese",
      // Inglês
      "Ingl\xEAs",
      // Inglés
      "Ingl\xE9s",
     }},
    {"fa",
     {
      "Persian",
      // 波斯语
      "\xB2\xA8\xCB\xB9\xD3\xEF",
      "Persisch",
      "Persan",
      "Persisch",
      "Persico",
      // Pérsico
      "P\xE9rsico",
      "Persa",
     }},
    {"fr",
     {
      "French",
      // 法语
      "\xB7\xA8\xD3\xEF",
      "Frans",
      // Français
      "Fran\xE7" "ais",
      // Französisch
      "Franz\xF6sisch",
      "Francese",
      // Francês
      "Franc\xEAs",
      // Francés
      "Franc\xE9s",
     }},
    {"de",
     {
      "German",
      // 德语
      "\xB5\xC2\xD3\xEF",
      "Duits",
      "Allemand",
      "Deutsch",
      "Tedesco",
      // Alemão
      "Alem\xE3o",
      // Alemán
      "Alem\xE1n",
     }},
    {"he",
     {
      "Hebrew",
      // 希伯来语
      "\xCF\xA3\xB2\xAE\xC0\xB4\xD3\xEF",
      "Hebreeuws",
      // Hébreu
      "H\xE9" "breu",
      // Hebräisch
      "Hebr\xE4isch",
      "Ebraico",
      "Hebraico",
      "Hebreo",
     }},
    {"id",
     {
      "Indonesian",
      // 印度尼西亚语
      "\xD3\xA1\xB6\xC8\xC4\xE1\xCE\xF7\xD1\xC7\xD3\xEF",
      "Indonesisch",
      // Indonésien
      "Indon\xE9sien",
      "Indonesisch",
      "Indonesiano",
      // Indonésio
      "Indon\xE9sio",
      "Indonesio",
     }},
    {"it",
     {
      "Italian",
      // 意大利语
      "\xD2\xE2\xB4\xF3\xC0\xFB\xD3\xEF",
      "Italiaans",
      "Italien",
      "Italienisch",
      "Italiano",
      "Italiano",
      "Italiano",
     }},
    {"ja",
     {
      "Japanese",
      // 日语
      "\xC8\xD5\xD3\xEF",
      "Japans",
      "Japonais",
      "Japanisch",
      "Giapponese",
      // Japonês
      "Japon\xEAs",
      // Japonés
      "Japon\xE9s",
     }},
    {"ko",
     {
      "Korean",
      // 韩语
      "\xBA\xAB\xD3\xEF",
      "Koreaans",
      // Coréen
      "Cor\xE9" "en",
      "Koreanisch",
      "Coreano",
      "Coreano",
      "Coreano",
     }},
    {"ps",
     {
      "Pashto",
      // 普什图语
      "\xC6\xD5\xCA\xB2\xCD\xBC\xD3\xEF",
      "Pashto",
      "Pachto",
      "Pashto (Afghanisch)",
      "Pashto",
      "Pashto",
      "Pashto",
     }},
    {"pl",
     {
      "Polish",
      // 波兰语
      "\xB2\xA8\xC0\xBC\xD3\xEF",
      "Pools",
      "Polonais",
      "Polnisch",
      "Polacco",
      // Polonês
      "Polon\xEAs",
      "Polaco",
     }},
    {"pt",
     {
      "Portuguese",
      // 葡萄牙语
      "\xC6\xCF\xCC\xD1\xD1\xC0\xD3\xEF",
      "Portugees",
      "Portugais",
      "Portugiesisch",
      "Portoghese",
      // Português
      "Portugu\xEAs",
      // Portugués
      "Portugu\xE9s",
     }},
    {"ru",
     {
      "Russian",
      // 俄语
      "\xB6\xED\xD3\xEF",
      "Russisch",
      "Russe",
      "Russisch",
      "Russo",
      "Russo",
      "Ruso",
     }},
    {"es",
     {
      "Spanish",
      // 西班牙语
      "\xCE\xF7\xB0\xE0\xD1\xC0\xD3\xEF",
      "Spaans",
      "Espagnol",
      "Spanisch",
      "Spagnolo",
      "Espanhol",
      // Español
      "Espa\xF1ol",
     }},
    {"tl",
     {
      "Tagalog",
      // 塔加路语
      "\xCB\xFE\xBC\xD3\xC2\xB7\xD3\xEF",
      "Tagalog",
      "Tagalog",
      "Tagalog",
      "Tagalog",
      "Arquivo Tag",
      "Tagalo",
     }},
    {"tr",
     {
      "Turkish",
      // 土耳其语
      "\xCD\xC1\xB6\xFA\xC6\xE4\xD3\xEF",
      "Turks",
      "Turc",
      // Türkisch
      "T\xFCrkisch",
      "Turco",
      "Turco",
      "Turco",
     }},
    {"ur",
     {
      "Urdu",
      "Urdu",
      "Urdu",
      "Urdu",
      "Urdu",
      "Urdu",
      "Urdu",
      "Urdu",
     }},
    {"uk",
     {
      "Ukrainian",
      // 乌克兰语
      "\xCE\xDA\xBF\xCB\xC0\xBC\xD3\xEF",
      "Oekraiens",
      "Ukrainien",
      "Ukrainisch",
      "Ucraino",
      "Ucraniano",
      "Ucraniano",
     }},
    EnglishOnly("af", "Afrikaans"),
    EnglishOnly("sq", "Albanian"),
    EnglishOnly("be", "Belarus"),
    EnglishOnly("bg", "Bulgarian"),
    EnglishOnly("ca", "Catalan"),
    EnglishOnly("hr", "Croation"),
    EnglishOnly("cs", "Czech"),
    EnglishOnly("da", "Danish"),
    EnglishOnly("et", "Estonian"),
    EnglishOnly("fi", "Finnish"),
    EnglishOnly("gl", "Galician"),
    EnglishOnly("el", "Greek"),
    EnglishOnly("ht", "Haitian Creole"),
    EnglishOnly("hi", "Hindi"),
    EnglishOnly("hu", "Hungarian"),
    EnglishOnly("is", "Icelandic"),
    EnglishOnly("ga", "Irish"),
    EnglishOnly("lv", "Latvian"),
    EnglishOnly("lt", "Lithuanian"),
    EnglishOnly("mk", "Macedonian"),
    EnglishOnly("ms", "Malay"),
    EnglishOnly("ml", "Malayam"),
    EnglishOnly("mt", "Maltese"),
    EnglishOnly("no", "Norwegian"),
    EnglishOnly("ro", "Romanian"),
    EnglishOnly("sr", "Serbian"),
    EnglishOnly("sk", "Slovakian"),
    EnglishOnly("sl", "Slovenian"),
    EnglishOnly("sw", "Swahili"),
    EnglishOnly("sv", "Swedish"),
    EnglishOnly("th", "Thai"),
    EnglishOnly("vi", "Vietnamese"),
    EnglishOnly("cy", "Welsh"),
    EnglishOnly("yi", "Yiddish"),
};

// The row whose text in `column` (or whose code, for a null column) equals
// `key`, or null.
const LanguageNameRow* FindRow(std::string_view key, const LanguageColumn* column) {
  // Walks the rows in order and stops at the first match. The table is constant and static, so the
  // pointer returned stays valid for the whole run of the program.
  for (const LanguageNameRow& row : kLanguageNames) {
    // Compares whole strings byte for byte, with no case folding or trimming: "DE" and "de " do
    // not find "de". For names this means that the key must be in the encoding of the column, GBK
    // for Chinese and Windows-1252 for the others.
    if (key == (column == nullptr ? row.code : row.names[*column])) return &row;
  }
  return nullptr;
}

const LanguageNameRow* RowOfCode(std::string_view code) { return FindRow(code, nullptr); }

// Reads the setting anew on each call, so a change of language takes effect at the next look-up.
// Languages without texts of their own get the English column.
LanguageColumn CurrentColumn() { return LanguageColumnOf(UiLanguage.load()); }

}  // namespace

std::string EnglishLanguageName(std::string_view code) {
  const LanguageNameRow* row = RowOfCode(code);
  // Both branches become a string_view before the copy, so the result owns its text and does not
  // depend on the caller's buffer. "zh_s" gives "Chinese (Simplified)", while an unknown "xx"
  // gives "xx".
  return std::string(row != nullptr ? row->names[kColumnEnglish] : code);
}

std::string LanguageCodeFromEnglishName(std::string_view name) {
  // FindRow takes the column by pointer, with null meaning the codes, so the constant needs a
  // variable whose address can be passed.
  const LanguageColumn column = kColumnEnglish;
  const LanguageNameRow* row = FindRow(name, &column);
  // "Croation" gives "hr", but "Croatian" is not in the table and comes back as it is. Since no
  // name equals a code, a result equal to the input means that no row matched; use
  // IsKnownLanguageCode to find out whether a result is a code.
  return std::string(row != nullptr ? row->code : name);
}

std::string LocalizedLanguageName(std::string_view code) {
  const LanguageNameRow* row = RowOfCode(code);
  // "de" gives "Allemand" when the language is French and "German" when it is Russian, which has
  // no column. The bytes are in the encoding of the chosen column, so a caller that converts them
  // has to use the same language.
  return std::string(row != nullptr ? row->names[CurrentColumn()] : code);
}

std::string LocalizedLanguageName(std::u16string_view code) {
  // The narrowed text goes to the string_view overload, which returns an owning string, so nothing
  // in the result points into the temporary.
  return LocalizedLanguageName(WideToAnsi(code));
}

// Undoes LocalizedLanguageName only while UiLanguage selects the same column as it did then.
// "Deutsch" gives "de" under German, but under English it matches no name and is returned
// unchanged.
std::string LanguageCodeFromLocalizedName(std::string_view name) {
  // The column is read once before the search, so all rows are compared in the same language even
  // if the setting changes meanwhile.
  const LanguageColumn column = CurrentColumn();
  const LanguageNameRow* row = FindRow(name, &column);
  return std::string(row != nullptr ? row->code : name);
}

// Accepts the 53 codes of language_codes.h and four more that have names here but are in neither
// of its groups: "zh_s", "zh_t", "ps" and "ur". The two tests of a code are therefore not
// interchangeable.
bool IsKnownLanguageCode(std::string_view code) { return RowOfCode(code) != nullptr; }

// Copies by length and not up to a terminator, so null characters inside the text are kept, and an
// empty view gives an empty string.
std::string CopyNarrowText(std::string_view text) { return std::string(text); }

}  // namespace maravel
