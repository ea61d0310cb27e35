#include "server/langtables/code_page_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "server/langtables/language_column.h"
#include "server/support/messages/ui_language.h"

namespace maravel {

namespace {

struct CodePageNameRow {
  int32_t code_page;
  // One printf template per column, each with exactly one "%d".
  const char* names[kLanguageColumns];
};

// The texts as stored: Chinese in GBK, every other column in Windows-1252.
// Each comment gives a text that is not plain ASCII as it reads. Blanks are
// part of the texts: the German name of 851 begins with one, and three
// French names have none before the parenthesis.
constexpr CodePageNameRow kCodePageNames[] = {
    {2,
     {
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
      "MAC (%d)",
     }},
    {437,
     {
      "IBM PC United States code page (%d)",
      // IBM PC美国代码页 (%d)
      "IBM PC\xC3\xC0\xB9\xFA\xB4\xFA\xC2\xEB\xD2\xB3 (%d)",
      "IBM PC VErenigde Staten code pagina (%d)",
      "IBM PC page de code Etats Unis(%d)",
      "IBM PC Codepage USA (%d)",
      "Tabella codici Stati Uniti PC IBM (%d)",
      // página de código IBM PC Estados Unidos (%d)
      "p\xE1gina de c\xF3" "digo IBM PC Estados Unidos (%d)",
      // Página de códigos para PC IBM de Estados Unidos (%d)
      "P\xE1gina de c\xF3" "digos para PC IBM de Estados Unidos (%d)",
     }},
    {850,
     {
      "Latin I - MS-DOS Multilingual (%d)",
      // 拉丁语 I - MS-DOS 多语言 (%d)
      "\xC0\xAD\xB6\xA1\xD3\xEF I - MS-DOS \xB6\xE0\xD3\xEF\xD1\xD4 (%d)",
      "Latin I - MS-DOS Meertalig (%d)",
      "Latin I - MS-DOS Multilingue (%d)",
      "Lateinisch I - MS-DOS Mehrsprachig (%d)",
      "Latino I - MS-DOS multilingue (%d)",
      // Latino I - MS-DOS Multilíngüe (%d)
      "Latino I - MS-DOS Multil\xEDng\xFC" "e (%d)",
      // Latino I - MS-DOS Multilingüe (%d)
      "Latino I - MS-DOS Multiling\xFC" "e (%d)",
     }},
    {851,
     {
      "Latin II - MS-DOS Slavic (%d)",
      // 拉丁语 II - MS-DOS 斯拉夫语 (%d)
      "\xC0\xAD\xB6\xA1\xD3\xEF II - MS-DOS \xCB\xB9\xC0\xAD\xB7\xF2\xD3\xEF (%d)",
      "Latin II - MS-DOS Slavisch (%d)",
      "Latin II - MS-DOS Slave (%d)",
      " Lateinisch II - MS-DOS Slawisch (%d)",
      "Latino II - MS-DOS slavo (%d)",
      "Latino II - MS-DOS Eslavo (%d)",
      "Latino II - MS-DOS eslavo (%d)",
     }},
    {866,
     {
      "Russian - MS-DOS (%d)",
      // 俄语 - MS-DOS (%d)
      "\xB6\xED\xD3\xEF - MS-DOS (%d)",
      "Russisch- MS-DOS (%d)",
      "Russe - MS-DOS (%d)",
      "Russisch - MS-DOS (%d)",
      "Russo - MS-DOS (%d)",
      "Russo - MS-DOS (%d)",
      "Ruso - MS-DOS (%d)",
     }},
    {932,
     {
      "Japanese SJIS (%d)",
      // 日语 SJIS (%d)
      "\xC8\xD5\xD3\xEF SJIS (%d)",
      "Japans SJIS (%d)",
      "Japonais SJIS (%d)",
      "Japanisch SJIS (%d)",
      "Giapponese SJIS (%d)",
      // Japonês SJIS (%d)
      "Japon\xEAs SJIS (%d)",
      // SJIS japonés (%d)
      "SJIS japon\xE9s (%d)",
     }},
    {936,
     {
      "Chinese {Simplified} (%d)",
      // 中文 {简体} (%d)
      "\xD6\xD0\xCE\xC4 {\xBC\xF2\xCC\xE5} (%d)",
      "Chinese {Versimpeld} (%d)",
      // Chinois {Simplifié} (%d)
      "Chinois {Simplifi\xE9} (%d)",
      "Chinesisch {vereinfacht} (%d)",
      "Cinese {semplificato} (%d)",
      // Chinês {simplificado} (%d)
      "Chin\xEAs {simplificado} (%d)",
      "Chino {simplificado} (%d)",
     }},
    {949,
     {
      "Korean (%d)",
      // 韩语 (%d)
      "\xBA\xAB\xD3\xEF (%d)",
      "Koreaans (%d)",
      // Coréen (%d)
      "Cor\xE9" "en (%d)",
      "Koreanisch (%d)",
      "Coreano (%d)",
      "Coreano (%d)",
      "Coreano (%d)",
     }},
    {950,
     {
      "Chinese {Traditional} (%d)",
      // 中文 {繁体} (%d)
      "\xD6\xD0\xCE\xC4 {\xB7\xB1\xCC\xE5} (%d)",
      "Chinees {Traditioneel} (%d)",
      "Chinois {Traditionnel} (%d)",
      "Chinesisch {traditionell} (%d)",
      "Cinese {tradizionale} (%d)",
      // Chinês {tradicional} (%d)
      "Chin\xEAs {tradicional} (%d)",
      "Chino {tradicional} (%d)",
     }},
    {1200,
     {
      "Unicode {wide characters} (%d)",
      // Unicode {宽字符} (%d)
      "Unicode {\xBF\xED\xD7\xD6\xB7\xFB} (%d)",
      "Unicode {brede tekens} (%d)",
      // Unicode {caractères larges} (%d)
      "Unicode {caract\xE8res larges} (%d)",
      "Unicode {Wide Characters} (%d)",
      "Unicode {caratteri estesi} (%d)",
      "Unicode {caracteres largos} (%d)",
      "Unicode {caracteres anchos} (%d)",
     }},
    {1201,
     {
      "Unicode {wide characters - big endian} (%d)",
      // Unicode {宽字符 - 大字节序} (%d)
      "Unicode {\xBF\xED\xD7\xD6\xB7\xFB - \xB4\xF3\xD7\xD6\xBD\xDA\xD0\xF2} (%d)",
      "Unicode {brede tekens - big-endian} (%d)",
      // Unicode {caractères larges – big endian} (%d)
      "Unicode {caract\xE8res larges \x96 big endian} (%d)",
      "Unicode {Wide Characters - Big Endian} (%d)",
      "Unicode {caratteri estesi - big endian} (%d)",
      "Unicode {caracteres largos - bid endian} (%d)",
      "Unicode {caracteres anchos: big endian} (%d)",
     }},
    {1250,
     {
      "Eastern European (%d)",
      // 东欧 (%d)
      "\xB6\xAB\xC5\xB7 (%d)",
      "Oost Europess (%d)",
      // Européen oriental(%d)
      "Europ\xE9" "en oriental(%d)",
      // Osteuropäisch (%d)
      "Osteurop\xE4isch (%d)",
      "Europa orientale (%d)",
      "Europa oriental (%d)",
      "Europa del este (%d)",
     }},
    {1251,
     {
      "Cyrillic (%d)",
      // 西里尔 (%d)
      "\xCE\xF7\xC0\xEF\xB6\xFB (%d)",
      "Cyrillisch (%d)",
      "Cyrillique (%d)",
      "Kyrillisch (%d)",
      "Cirillico (%d)",
      // Círilico (%d)
      "C\xEDrilico (%d)",
      // Cirílico (%d)
      "Cir\xEDlico (%d)",
     }},
    {1252,
     {
      "Western European (%d)",
      // 西欧 (%d)
      "\xCE\xF7\xC5\xB7 (%d)",
      "West Europees (%d)",
      // Européen occidental(%d)
      "Europ\xE9" "en occidental(%d)",
      // Westeuropäisch (%d)
      "Westeurop\xE4isch (%d)",
      "Europa occidentale (%d)",
      "Europa ocidental (%d)",
      "Europa occidental (%d)",
     }},
    {1253,
     {
      "Greek (%d)",
      // 希腊语 (%d)
      "\xCF\xA3\xC0\xB0\xD3\xEF (%d)",
      "Grieks (%d)",
      "Grec (%d)",
      "Griechisch (%d)",
      "Greco (%d)",
      "Grego (%d)",
      "Griego (%d)",
     }},
    {1254,
     {
      "Turkish (%d)",
      // 土耳其语 (%d)
      "\xCD\xC1\xB6\xFA\xC6\xE4\xD3\xEF (%d)",
      "Turks (%d)",
      "Turc (%d)",
      // Türkisch (%d)
      "T\xFCrkisch (%d)",
      "Turco (%d)",
      "Turco (%d)",
      "Turco (%d)",
     }},
    {1255,
     {
      "Hebrew (%d)",
      // 希伯来语 (%d)
      "\xCF\xA3\xB2\xAE\xC0\xB4\xD3\xEF (%d)",
      "Hebreeuws (%d)",
      // Hébreu (%d)
      "H\xE9" "breu (%d)",
      // Hebräisch (%d)
      "Hebr\xE4isch (%d)",
      "Ebraico (%d)",
      "Hebraico (%d)",
      "Hebreo (%d)",
     }},
    {1256,
     {
      "Arabic (%d)",
      // 阿拉伯语 (%d)
      "\xB0\xA2\xC0\xAD\xB2\xAE\xD3\xEF (%d)",
      "Arabisch (%d)",
      "Arabe (%d)",
      "Arabisch (%d)",
      "Arabo (%d)",
      // Árabe (%d)
      "\xC1rabe (%d)",
      // Árabe (%d)
      "\xC1rabe (%d)",
     }},
    {1257,
     {
      "Baltic (%d)",
      // 波罗的海 (%d)
      "\xB2\xA8\xC2\xDE\xB5\xC4\xBA\xA3 (%d)",
      "Baltisch (%d)",
      "Baltique (%d)",
      "Baltisch (%d)",
      "Baltico (%d)",
      // Báltico (%d)
      "B\xE1ltico (%d)",
      // Báltico (%d)
      "B\xE1ltico (%d)",
     }},
    {10000,
     {
      "Roman {Macintosh} (%d)",
      // 罗马人 {Macintosh} (%d)
      "\xC2\xDE\xC2\xED\xC8\xCB {Macintosh} (%d)",
      "Roman {Macintosh} (%d)",
      "Romain {Macintosh} (%d)",
      "Roman {Macintosh} (%d)",
      "Romano {Macintosh} (%d)",
      "Roman {Macintosh} (%d)",
      "Latino {Macintosh} (%d)",
     }},
    {10001,
     {
      "Japanese {Macintosh} (%d)",
      // 日语 {Macintosh} (%d)
      "\xC8\xD5\xD3\xEF {Macintosh} (%d)",
      "Japans {Macintosh} (%d)",
      "Japonais {Macintosh} (%d)",
      "Japanisch {Macintosh} (%d)",
      "Giapponese {Macintosh} (%d)",
      // Japonês {Macintosh} (%d)
      "Japon\xEAs {Macintosh} (%d)",
      // Japonés {Macintosh} (%d)
      "Japon\xE9s {Macintosh} (%d)",
     }},
    {50220,
     {
      "Japanese JIS (%d)",
      // 日语 JIS (%d)
      "\xC8\xD5\xD3\xEF JIS (%d)",
      "Japans JIS (%d)",
      "Japonais JIS (%d)",
      "Japanisch JIS (%d)",
      "Giapponese JIS (%d)",
      // Japonês JIS (%d)
      "Japon\xEAs JIS (%d)",
      // JIS japonés (%d)
      "JIS japon\xE9s (%d)",
     }},
    {65000,
     {
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
      "Unicode {UTF-7} (%d)",
     }},
    {65001,
     {
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
      "Unicode {UTF-8} (%d)",
     }},
};

}  // namespace

std::string LocalizedCodePageName(int32_t code_page) {
  const char* format = "%d";
  const LanguageColumn column = LanguageColumnOf(UiLanguage.load());
  for (const CodePageNameRow& row : kCodePageNames) {
    if (row.code_page == code_page) {
      format = row.names[column];
      break;
    }
  }
  // Every template is short, and a 32-bit number adds at most 11 bytes.
  char printed[1024];
  const int length = std::snprintf(printed, sizeof printed, format, code_page);
  if (length <= 0) return std::string();
  return std::string(printed, std::min(static_cast<size_t>(length), sizeof printed - 1));
}

}  // namespace maravel
