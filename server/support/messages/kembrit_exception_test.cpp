/*
 * Checks that an exception's text is made when it is asked for, from the kind of exception, its
 * fields and the UiLanguage in force at that moment. A table of cases compares WideWhat() with the
 * expected UTF-16 text and What() with the same text in the language's own code page. Further
 * tests cover a changing ANSI code page, copies, catching by base class, ThrowIfFailed and very
 * long names. UiLanguage and the ANSI code page are process-wide, so a test sets the language
 * before it reads a text that depends on it, and the fixture resets both.
 */
#include "server/support/messages/kembrit_exception.h"

#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "platform/code_page.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

// Runs each test with a known message language and ANSI code page and puts
// both back afterwards.
class ExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_language_ = UiLanguage.load(); }
  // The code page goes back to a fixed 1252, not to a saved value, so a test that needs another
  // page has to set it itself.
  void TearDown() override {
    UiLanguage.store(saved_language_);
    platform::SetAnsiCodePage(1252);
  }
  int32_t saved_language_ = kUiEnglish;
};

// Holds the exception through a pointer to the base, because a KembritException stored by value
// would slice off the subclass and What() would then give the base message.
struct MessageCase {
  const char* name;
  std::shared_ptr<KembritException> exception;
  int32_t language;
  std::u16string text;
};

// Takes the code unsigned so that failure codes can be written in hexadecimal; the cast turns
// 0x80004005 into -2147467259, the value the German case prints.
std::shared_ptr<KembritException> HResult(uint32_t hr) {
  return std::make_shared<HResultException>(static_cast<platform::HRESULT>(hr));
}

// The operation must not be null, since a std::string is built from it. An empty one picks the
// general wording: "System error, error = 5." instead of "Error when calling CreateEvent, error =
// 5."
std::shared_ptr<KembritException> SystemError(const char* operation, platform::DWORD error) {
  return std::make_shared<SystemErrorException>(operation, error);
}

// In the cases below, the long text about a missing user name needs both an empty name and the
// remote flag. An empty name alone leaves two spaces in "User  failed authentication", and "ann"
// with the flag set still gets the short text.
std::shared_ptr<KembritException> Authentication(const char* user, bool remote) {
  return std::make_shared<AuthenticationFailedException>(user, remote);
}

TEST_F(ExceptionTest, MessagesInEachLanguage) {
  // The number format depends on the language: 4106 is 100a in hexadecimal (16 * 256 + 10) and
  // appears so in English and Chinese, but as 4106 in the other six languages listed with it.
  // Likewise 1460 is 5b4 in English and stays 1460 in German. Numbers below 10 read the same in
  // both bases, so those rows check the wording and not the format.
  const MessageCase cases[] = {
      // The core's "no context" result, as a piece failure reports it.
      {"core 4106 en", HResult(4106), kUiEnglish, u"System error, hresult = 100a."},
      {"core 4106 de", HResult(4106), kUiGerman, u"Systemfehler, hresult = 4106."},
      {"core 4106 zh", HResult(4106), kUiChinese, u"\u7CFB\u7EDF\u9519\u8BEF, hresult = 100a."},
      {"core 4106 fr", HResult(4106), kUiFrench, u"Erreur syst\u00E8me, r\u00E9sultat = 4106."},
      {"core 4106 nl", HResult(4106), kUiDutch, u"Systeem fout, hresult = 4106."},
      {"core 4106 it", HResult(4106), kUiItalian, u"Errore di sistema, hresult = 4106."},
      {"core 4106 pt", HResult(4106), kUiPortuguese, u"Erro de sistema, hresult = 4106."},
      {"core 4106 es", HResult(4106), kUiSpanish, u"Error del sistema, hresult = 4106."},
      // Failure codes: lower-case hexadecimal, or signed decimal.
      {"E_FAIL en", HResult(0x80004005), kUiEnglish, u"System error, hresult = 80004005."},
      {"E_FAIL de", HResult(0x80004005), kUiGerman, u"Systemfehler, hresult = -2147467259."},
      {"E_OUTOFMEMORY en", HResult(0x8007000E), kUiEnglish, u"System error, hresult = 8007000e."},
      // Languages without texts of their own read English.
      {"ru", HResult(0x80004005), kUiRussian, u"System error, hresult = 80004005."},
      {"ar", HResult(0x80004005), kUiArabic, u"System error, hresult = 80004005."},
      {"0", HResult(1), 0, u"System error, hresult = 1."},
      {"call fr", SystemError("CreateEvent", 5), kUiFrench,
       u"Erreur en cours d'appel CreateEvent, erreur = 5."},
      {"call en", SystemError("CFile::Open", 32), kUiEnglish,
       u"Error when calling CFile::Open, error = 20."},
      {"call zh", SystemError("GlobalAlloc", 8), kUiChinese,
       u"\u5F53\u547C\u53EBGlobalAlloc\u51FA\u73B0\u9519\u8BEF, \u9519\u8BEF = 8."},
      {"call de", SystemError("CreateEvent", 1460), kUiGerman,
       u"Fehler beim Aufruf von CreateEvent, Fehler = 1460."},
      {"system zh", SystemError("", 2), kUiChinese, u"System error, error = 2."},
      {"system nl", SystemError("", 2), kUiDutch, u"System fout, fout = 2."},
      {"system es", SystemError("", 2), kUiSpanish, u"Error del sistema, error = 2."},
      {"system en hex", SystemError("", 1460), kUiEnglish, u"System error, error = 5b4."},
      {"user en", Authentication("ann", false), kUiEnglish, u"User ann failed authentication"},
      {"user pt", Authentication("ann", true), kUiPortuguese,
       u"A autentica\u00E7\u00E3o do usu\u00E1rio ann falhou"},
      {"user zh", Authentication("ann", false), kUiChinese,
       u"\u7528\u6237ann\u5931\u8D25\u9274\u522B"},
      {"user fr", Authentication("ann", false), kUiFrench,
       u"L'authentification de l'utilisateur ann a \u00E9chou\u00E9"},
      {"no user, not remote", Authentication("", false), kUiEnglish,
       u"User  failed authentication"},
      {"no user nl", Authentication("", true), kUiDutch,
       u"U probeert te vertalen met Hollin Vertaaldient op Afstand(Hollin), maar hebt geen "
       u"gebruikersnaam gespecificeerd.Ga naar het Netwerk Opties scherm  en specificeer uw "
       u"gebruikersnaam en paswoord."},
      {"no user de", Authentication("", true), kUiGerman,
       u"Sie versuchen gerade, mit dem Ostrel \u00DCbersetzungsservice im Internet (Hollin) "
       u"eine \u00DCbersetzung durchzuf\u00FChren, haben aber keinen Benutzernamen eingegeben. "
       u"Geben Sie in den Netzwerk\u2014Optionen bitte Ihren Benutzernamen und Ihr Kennwort "
       u"ein."},
      {"no user zh", Authentication("", true), kUiChinese,
       u"\u60A8\u6B63\u5C1D\u8BD5\u4F7F\u7528Ostrel\u8FDC\u7A0B\u7FFB\u8BD1\u670D\u52A1(Hollin)"
       u"\u8FDB\u884C\u7FFB\u8BD1, \u4F46\u662F\u6CA1\u6709\u8F93\u5165\u7528\u6237\u540D\u3002"
       u"\u8BF7\u5230\u7F51\u7EDC\u9009\u9879\u9762\u677F\u5E76\u8F93\u5165\u7528\u6237\u540D"
       u"\u548C\u5BC6\u7801\u3002"},
      {"no user es", Authentication("", true), kUiSpanish,
       u"Est\u00E1 intentando traducir utilizando los servicios de traducci\u00F3n remota de "
       u"Ostrel (Hollin), pero no ha especificado un nombre de usuario. Vaya al Panel de "
       u"opciones de la red e indique su nombre de usuario y contrase\u00F1a."},
      {"silent", std::make_shared<SilentException>(), kUiGerman, u"Silent Exception"},
      {"unknown", std::make_shared<KembritException>(), kUiChinese, u"Unknown exception."},
      {"string", std::make_shared<StringException>("Cannot find needed DLLs"), kUiFrench,
       u"Cannot find needed DLLs"},
      {"registry", std::make_shared<RegistryKeyMissing>("Software\\Kembrit\\X"), kUiGerman,
       u"Software\\Kembrit\\X"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before both reads below. The exceptions were all built before the loop, under
    // whatever language was then set, so a match rests on the text being made when asked.
    UiLanguage.store(c.language);
    EXPECT_EQ(c.exception->WideWhat(), c.text);
    // The stored bytes are the language's own code page.
    EXPECT_EQ(c.exception->What(), WideToNarrow(c.text, LocalizedCodePage(c.language)));
  }
}

TEST_F(ExceptionTest, ChineseReadsCorrectlyWhateverTheAnsiCodePage) {
  UiLanguage.store(kUiChinese);
  // One object serves all three code pages and both languages, so nothing may be cached from an
  // earlier read.
  HResultException e(4106);
  for (uint32_t ansi : {1252u, 1251u, 932u}) {
    SCOPED_TRACE(ansi);
    // Stops the test if the page is refused, since the check after it would then run under the
    // previous page and prove nothing new.
    ASSERT_TRUE(platform::SetAnsiCodePage(ansi));
    EXPECT_EQ(e.WideWhat(), u"\u7CFB\u7EDF\u9519\u8BEF, hresult = 100a.");
  }
  UiLanguage.store(kUiFrench);
  // The French accents are Windows-1252 bytes: E8 is "è" there but a Cyrillic letter in 1251, so
  // widening with the ANSI page would garble the text.
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  EXPECT_EQ(e.WideWhat(), u"Erreur syst\u00E8me, r\u00E9sultat = 4106.");
}

TEST_F(ExceptionTest, TextFollowsTheLanguageWhenAskedNotWhenBuilt) {
  UiLanguage.store(kUiGerman);
  SystemErrorException e("CreateEvent", 5);
  // German was in force only while the object was built; the Italian text expected below shows
  // that the language was not kept in it.
  UiLanguage.store(kUiItalian);
  EXPECT_EQ(e.What(), "Errore durante la chiamata di CreateEvent, errore = 5.");
}

TEST_F(ExceptionTest, CodesFieldsAndCopies) {
  EXPECT_EQ(KembritException().code(), 1);
  EXPECT_EQ(SilentException().code(), 0);
  // code() is the family's error mark and not the HRESULT, so the 5 must not show up here.
  EXPECT_EQ(HResultException(5).code(), 1);
  SystemErrorException original("CFile::Open", 3);
  SystemErrorException copy = original;
  EXPECT_EQ(copy.operation(), "CFile::Open");
  EXPECT_EQ(copy.error(), 3u);
  EXPECT_EQ(copy.code(), 1);
  AuthenticationFailedException auth("bob", true);
  EXPECT_EQ(auth.user_name(), "bob");
  EXPECT_TRUE(auth.remote_service());
  // path() returns a reference into a temporary; it stays valid because the temporary lives until
  // the end of the whole statement.
  EXPECT_EQ(RegistryKeyMissing("K").path(), "K");
  EXPECT_EQ(StringException("t").text(), "t");
}

TEST_F(ExceptionTest, CaughtAsTheBaseTheSubclassSpeaks) {
  UiLanguage.store(kUiEnglish);
  // No failure line follows the throw, since it is unconditional. Catching by reference keeps the
  // subclass, so What() gives the system error text and not "Unknown exception."
  try {
    throw SystemErrorException("", 5);
  } catch (const KembritException& e) {
    EXPECT_EQ(e.What(), "System error, error = 5.");
    EXPECT_EQ(e.code(), 1);
  }
  try {
    throw SilentException();
  } catch (const KembritException& e) {
    EXPECT_EQ(e.code(), 0);
  }
}

TEST_F(ExceptionTest, ThrowIfFailedThrowsOnlyFailureCodes) {
  UiLanguage.store(kUiEnglish);
  // The sign decides: 0x7FFFFFFF is the largest positive 32-bit value, directly below the bit
  // pattern 0x80000000 where failure codes begin.
  for (platform::HRESULT hr : {0, 1, 0x7FFFFFFF}) EXPECT_NO_THROW(ThrowIfFailed(hr));
  try {
    ThrowIfFailed(platform::kEOutOfMemory);
    // Reached only when ThrowIfFailed returns; without this line a missing exception would let the
    // test pass unnoticed.
    FAIL() << "no exception";
  } catch (const HResultException& e) {
    EXPECT_EQ(e.hr(), platform::kEOutOfMemory);
    EXPECT_EQ(e.What(), "System error, hresult = 8007000e.");
  }
}

TEST_F(ExceptionTest, LongNamesAreNeverCut) {
  UiLanguage.store(kUiEnglish);
  // Long enough that a fixed message buffer of, say, 1024 bytes would show up as a shortened text.
  const std::string long_name(3000, 'n');
  EXPECT_EQ(SystemErrorException(long_name, 5).What(),
            "Error when calling " + long_name + ", error = 5.");
  EXPECT_EQ(AuthenticationFailedException(long_name, false).What(),
            "User " + long_name + " failed authentication");
  EXPECT_EQ(RegistryKeyMissing(long_name).What(), long_name);
  // A "%" in a name is text, not a format.
  EXPECT_EQ(SystemErrorException("100%s", 1).What(), "Error when calling 100%s, error = 1.");
}

}  // namespace
}  // namespace maravel
