#include "server/support/messages/kembrit_exception.h"

#include <cstdio>
#include <vector>

#include "server/support/messages/ui_language.h"

namespace maravel {

namespace {

// The columns of the message table. Every message language without texts of
// its own reads the English column.
enum Column { kEnglish, kChinese, kDutch, kFrench, kGerman, kItalian, kPortuguese, kSpanish, kColumns };

Column ColumnOf(int32_t language) {
  switch (language) {
    case kUiChinese: return kChinese;
    case kUiDutch: return kDutch;
    case kUiFrench: return kFrench;
    case kUiGerman: return kGerman;
    case kUiItalian: return kItalian;
    case kUiPortuguese: return kPortuguese;
    case kUiSpanish: return kSpanish;
    default: return kEnglish;
  }
}

// English and Chinese print numbers in hexadecimal, the others in signed
// decimal.
bool PrintsHex(Column column) { return column == kEnglish || column == kChinese; }

// The texts as stored: Chinese in GBK, every other column in Windows-1252.
// Each comment gives the text as it reads.

const char* const kHResultFormat[kColumns] = {
    "System error, hresult = %x.",
    // 系统错误, hresult = %x.
    "\xCF\xB5\xCD\xB3\xB4\xED\xCE\xF3, hresult = %x.",
    "Systeem fout, hresult = %d.",
    // Erreur système, résultat = %d.
    "Erreur syst\xE8me, r\xE9sultat = %d.",
    "Systemfehler, hresult = %d.",
    "Errore di sistema, hresult = %d.",
    "Erro de sistema, hresult = %d.",
    "Error del sistema, hresult = %d.",
};

const char* const kCallFailedFormat[kColumns] = {
    "Error when calling %s, error = %x.",
    // 当呼叫%s出现错误, 错误 = %x.
    "\xB5\xB1\xBA\xF4\xBD\xD0%s\xB3\xF6\xCF\xD6\xB4\xED\xCE\xF3, \xB4\xED\xCE\xF3 = %x.",
    "Fout tijdens het aanroepen %s, fout = %d.",
    "Erreur en cours d'appel %s, erreur = %d.",
    "Fehler beim Aufruf von %s, Fehler = %d.",
    "Errore durante la chiamata di %s, errore = %d.",
    "Erro ao chamar %s, erro = %d.",
    "Error al llamar a %s, error = %d.",
};

// Chinese has no text of its own for this form and uses the English one.
const char* const kSystemErrorFormat[kColumns] = {
    "System error, error = %x.",
    "System error, error = %x.",
    "System fout, fout = %d.",
    // Erreur système, erreur = %d.
    "Erreur syst\xE8me, erreur = %d.",
    "Systemfehler, Fehler = %d.",
    "Errore di sistema, errore = %d.",
    "Erro de sistema, erro = %d.",
    "Error del sistema, error = %d.",
};

const char* const kUserFailedFormat[kColumns] = {
    "User %s failed authentication",
    // 用户%s失败鉴别
    "\xD3\xC3\xBB\xA7%s\xCA\xA7\xB0\xDC\xBC\xF8\xB1\xF0",
    "Gebruiker %s niet in staat tot identificering",
    // L'authentification de l'utilisateur %s a échoué
    ("L'authentification de l'utilisateur %s a \xE9" "chou\xE9"),
    "Benutzer %s konnte nicht authentifiziert werden",
    "Autenticazione dell'utente %s non riuscita",
    // A autenticação do usuário %s falhou
    "A autentica\xE7\xE3o do usu\xE1rio %s falhou",
    // Error en la autenticación del usuario %s
    "Error en la autenticaci\xF3n del usuario %s",
};

// Complete texts, no placeholder.
const char* const kMissingUserNameText[kColumns] = {
    "You are attempting to translate using Ostrel remote translation services (Hollin), but "
    "have not specified a username. Please go to the Network Options panel and specify your "
    "user name and password.",
    // 您正尝试使用Ostrel远程翻译服务(Hollin)进行翻译, 但是没有输入用户名。
    // 请到网络选项面板并输入用户名和密码。
    "\xC4\xFA\xD5\xFD\xB3\xA2\xCA\xD4\xCA\xB9\xD3\xC3Ostrel\xD4\xB6\xB3\xCC\xB7\xAD\xD2\xEB"
    "\xB7\xFE\xCE\xF1(Hollin)\xBD\xF8\xD0\xD0\xB7\xAD\xD2\xEB, \xB5\xAB\xCA\xC7\xC3\xBB\xD3\xD0"
    "\xCA\xE4\xC8\xEB\xD3\xC3\xBB\xA7\xC3\xFB\xA1\xA3\xC7\xEB\xB5\xBD\xCD\xF8\xC2\xE7\xD1\xA1"
    "\xCF\xEE\xC3\xE6\xB0\xE5\xB2\xA2\xCA\xE4\xC8\xEB\xD3\xC3\xBB\xA7\xC3\xFB\xBA\xCD\xC3\xDC"
    "\xC2\xEB\xA1\xA3",
    // No blank after "gespecificeerd." and two before "en", as the Dutch
    // text has always read.
    "U probeert te vertalen met Hollin Vertaaldient op Afstand(Hollin), maar hebt geen "
    "gebruikersnaam gespecificeerd.Ga naar het Netwerk Opties scherm  en specificeer uw "
    "gebruikersnaam en paswoord.",
    "Vous essayez de traduire \xE0 l'aide des services de traduction distants de Ostrel "
    "(Hollin), mais vous n'avez pas sp\xE9" "cifi\xE9 de nom d'utilisateur. Acc\xE9" "dez au "
    "panneau Options du r\xE9seau et sp\xE9" "cifiez vos nom d'utilisateur et mot de passe.",
    // "Netzwerk—Optionen" holds the em dash (0x97).
    "Sie versuchen gerade, mit dem Ostrel \xDC" "bersetzungsservice im Internet (Hollin) eine "
    "\xDC" "bersetzung durchzuf\xFChren, haben aber keinen Benutzernamen eingegeben. Geben Sie "
    "in den Netzwerk\x97Optionen bitte Ihren Benutzernamen und Ihr Kennwort ein.",
    "Si sta tentando di utilizzare il servizio di traduzione remoto Ostrel (Hollin) senza aver "
    "specificato il nome utente. Accedere alla scheda Rete nella finestra delle opzioni del "
    "programma e specificare il nome utente e la password.",
    "Voc\xEA est\xE1 tentando traduzir utilizando os servi\xE7os de tradu\xE7\xE3o remotos da "
    "Ostrel (Hollin), mas n\xE3o especificou um nome de usu\xE1rio. Por favor, abra o painel de "
    "op\xE7\xF5" "es de rede e especifique seu nome de usu\xE1rio e senha.",
    "Est\xE1 intentando traducir utilizando los servicios de traducci\xF3n remota de Ostrel "
    "(Hollin), pero no ha especificado un nombre de usuario. Vaya al Panel de opciones de la "
    "red e indique su nombre de usuario y contrase\xF1" "a.",
};

// printf-style formatting into a string that is as long as the text needs,
// so a long operation name, key path or user name is never cut.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char small[1024];
  int length = std::snprintf(small, sizeof(small), format, args...);
  if (length < 0) return std::string();
  if (static_cast<size_t>(length) < sizeof(small)) return std::string(small, length);
  std::vector<char> large(static_cast<size_t>(length) + 1);
  std::snprintf(large.data(), large.size(), format, args...);
  return std::string(large.data(), static_cast<size_t>(length));
}

// A number as the column's format expects it: %x takes the unsigned bits,
// %d the signed value.
std::string FormatNumber(const char* format, Column column, uint32_t bits) {
  if (PrintsHex(column)) return Format(format, static_cast<unsigned>(bits));
  return Format(format, static_cast<int>(static_cast<int32_t>(bits)));
}

std::string FormatTextAndNumber(const char* format, Column column, const std::string& text,
                                uint32_t bits) {
  if (PrintsHex(column)) return Format(format, text.c_str(), static_cast<unsigned>(bits));
  return Format(format, text.c_str(), static_cast<int>(static_cast<int32_t>(bits)));
}

}  // namespace

std::string KembritException::What() const { return "Unknown exception."; }

std::u16string KembritException::WideWhat() const {
  int32_t language = UiLanguage.load();
  return LocalizedToWide(What(), language);
}

std::string HResultException::What() const {
  Column column = ColumnOf(UiLanguage.load());
  return FormatNumber(kHResultFormat[column], column, static_cast<uint32_t>(hr_));
}

std::string StringException::What() const { return text_; }

std::string SystemErrorException::What() const {
  Column column = ColumnOf(UiLanguage.load());
  if (operation_.empty()) return FormatNumber(kSystemErrorFormat[column], column, error_);
  return FormatTextAndNumber(kCallFailedFormat[column], column, operation_, error_);
}

std::string SilentException::What() const { return "Silent Exception"; }

std::string RegistryKeyMissing::What() const { return path_; }

std::string AuthenticationFailedException::What() const {
  Column column = ColumnOf(UiLanguage.load());
  if (user_name_.empty() && remote_service_) return kMissingUserNameText[column];
  return Format(kUserFailedFormat[column], user_name_.c_str());
}

void ThrowIfFailed(platform::HRESULT hr) {
  if (platform::Failed(hr)) throw HResultException(hr);
}

}  // namespace maravel
