/*
 * Turns the command line into an Options record, prints the program's fixed texts, and resolves a
 * user's word for a technical dictionary to an installed stem. ParseOptions works in two stages: a
 * loop reads the arguments one by one into the record, then checks on the finished record refuse
 * combinations that don't go together. Names given with --technical are stored as typed, because
 * the parser has no list of installed dictionaries; TechnicalStemOf does that matching when it is
 * handed one. Output and errors go to streams the caller passes in, and nothing is kept between
 * calls.
 */
#include "tools/translate/translate_options.h"

#include <algorithm>
#include <cctype>

#include "server/engine/request_options.h"

namespace translate_tool {

namespace {

// The match is exact and case-sensitive, so "HTML" is refused. On false *format keeps its old
// value, and the caller writes the message.
bool ParseFormat(const std::string& v, Format* format) {
  if (v == "text") *format = Format::kText;
  else if (v == "ansi") *format = Format::kAnsi;
  else if (v == "rtf") *format = Format::kRtf;
  else if (v == "html") *format = Format::kHtml;
  else if (v == "utf16") *format = Format::kUtf16;
  else return false;
  return true;
}

}  // namespace

// Returns false at the first problem, after writing a message to errors. Values go into options as
// they are read, so after a false return the record may be half filled and should not be used.
// Fields whose option is absent keep what the caller put there. --help, --version and --list only
// set a flag: parsing goes on, and a later bad argument still makes the call fail.
bool ParseOptions(int argc, char** argv, Options& options, std::ostream& errors) {
  // Kept apart from options.file because an empty argument also counts as the one FILE, and an
  // empty string there could not show that.
  bool have_file = false;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only the first "--" is swallowed. In "-- --" the second one is taken as a FILE named "--".
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // The size test lets a lone "-" through as a FILE, which the help text defines as standard
    // input. After "--" even "-x" is a file name.
    bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (!is_option) {
      if (have_file) {
        errors << "translate: only one FILE may be given\n";
        return false;
      }
      options.file = arg;
      have_file = true;
      continue;
    }
    // "--name=value" and "--name value" are the same.
    std::string name = arg;
    std::string inline_value;
    bool has_inline_value = false;
    size_t equals = arg.find('=');
    // Only the long form is split, and at the first '=' only: "--option=UILanguage=de" gives the
    // name "--option" and the value "UILanguage=de". "-o=x" stays whole and ends up as an unknown
    // option.
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      inline_value = arg.substr(equals + 1);
      has_inline_value = true;
    }
    // Captures i by reference: taking the value from the next argument moves the loop past it, so
    // it is not read again as an option or FILE. Call it at most once per option. The next
    // argument is taken whatever it looks like, so "-o --list" names an output "--list".
    auto value = [&](std::string& out) {
      // Tests the flag, not the text, so that "--output=" passes an empty value instead of eating
      // the next argument.
      if (has_inline_value) {
        out = inline_value;
        return true;
      }
      if (i + 1 >= argc) {
        errors << "translate: " << name << " needs a value\n";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // Refuses "--spans=yes". In "--spans yes" the word is not looked at here; the loop then takes
    // it as the FILE.
    auto flag = [&]() {
      if (!has_inline_value) return true;
      errors << "translate: " << name << " takes no value\n";
      return false;
    };
    std::string v;
    if (name == "--format") {
      if (!value(v)) return false;
      if (!ParseFormat(v, &options.format)) {
        errors << "translate: unknown format \"" << v << "\" (text, ansi, rtf, html or utf16)\n";
        return false;
      }
      // Records that the user chose the format, which options.format alone cannot tell from a
      // default.
      options.format_given = true;
    } else if (name == "--direction") {
      if (!value(v)) return false;
      if (v == "en-ru") {
        // The --server check after the loop relies on 0 meaning English to Russian.
        options.direction = 0;
      } else if (v == "ru-en") {
        options.direction = 1;
      } else {
        errors << "translate: unknown direction \"" << v << "\" (en-ru or ru-en)\n";
        return false;
      }
    } else if (name == "-o" || name == "--output") {
      // Written straight into the record; when the option is repeated, the last one wins.
      if (!value(options.output)) return false;
    } else if (name == "--alternatives") {
      if (!flag()) return false;
      options.alternatives = true;
    } else if (name == "--raw-marks") {
      if (!flag()) return false;
      options.raw_marks = true;
    } else if (name == "--spans") {
      if (!flag()) return false;
      options.spans = true;
    } else if (name == "--server") {
      if (!flag()) return false;
      options.server = true;
    } else if (name == "--in-process") {
      if (!flag()) return false;
      options.in_process = true;
    } else if (name == "--option") {
      EngineOption option;
      if (!value(v)) return false;
      if (!ParseEngineOption(v, &option)) {
        errors << "translate: --option takes NAME=VALUE, not \"" << v << "\"\n";
        return false;
      }
      // An empty message means the name is known. The text is written as it comes, with no prefix
      // or line end added here.
      const std::string unknown = UnknownEngineOptionMessage("translate", option.first);
      if (!unknown.empty()) {
        errors << unknown;
        return false;
      }
      // The move must stay after the check above, which still reads option.first.
      options.engine_options.push_back(std::move(option));
    } else if (name == "--technical") {
      if (!value(v)) return false;
      // Reached by "--technical=" or an empty next argument.
      if (v.empty()) {
        errors << "translate: --technical needs the name of a technical dictionary\n";
        return false;
      }
      // Order and repeats are kept, since the help promises that the first dictionary given comes
      // first.
      options.technical.push_back(v);
    } else if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--list") {
      options.list = true;
    } else {
      errors << "translate: unknown option \"" << arg << "\"\n";
      return false;
    }
  }
  // These checks wait until all arguments are read so that order does not matter: "--server
  // --direction ru-en" and "--direction ru-en --server" both fail. They look at the values, not at
  // whether an option was typed, so "--direction en-ru" is accepted with --server.
  if (options.server && (options.format == Format::kRtf || options.format == Format::kHtml ||
                         options.format == Format::kAnsi || options.direction != 0 ||
                         options.alternatives || options.spans)) {
    errors << "translate: --server translates text or utf16 documents from English to Russian\n";
    return false;
  }
  if (!options.server && (!options.engine_options.empty() || options.in_process)) {
    errors << "translate: --option and --in-process need --server\n";
    return false;
  }
  // The raw marks are a form of the alternatives; alone they would ask for
  // alternatives that were not asked for.
  if (options.raw_marks && !options.alternatives) {
    errors << "translate: --raw-marks needs --alternatives\n";
    return false;
  }
  return true;
}

// Both synopsis lines are repeated at the top of PrintHelp; change them together.
void PrintUsage(std::ostream& out) {
  out << "usage: translate [OPTION]... [FILE]\n"
         "       translate --server [--in-process] [--format text|utf16] [--option NAME=VALUE]... [FILE]\n"
         "Try \"translate --help\" for more.\n";
}

void PrintHelp(std::ostream& out) {
  // One literal joined from many lines, so each needs its own \n. Format names, directions and
  // option names are spelled out again here and must follow ParseFormat and ParseOptions.
  out << "usage: translate [OPTION]... [FILE]\n"
         "       translate --server [--in-process] [--format text|utf16] [--option NAME=VALUE]... [FILE]\n"
         "\n"
         "Translates FILE (standard input when FILE is missing or \"-\") and writes the\n"
         "translation to standard output. Messages go to standard error.\n"
         "\n"
         "Options (\"--name value\" and \"--name=value\" are the same; \"--\" ends the options):\n"
         "  --format FORMAT      the document's format (default: an RTF document or an\n"
         "                       HTML page is recognised by its start, anything else\n"
         "                       is text):\n"
         "                         text   UTF-8 text; a byte-order mark is kept\n"
         "                         utf16  UTF-16 text, little-endian unless a big-endian\n"
         "                                byte-order mark says otherwise\n"
         "                         ansi   Windows-1251 text, its lines kept as in text\n"
         "                                ({TROFF}...{TRON} copied untranslated and lines\n"
         "                                filled at 70 columns)\n"
         "                         rtf    Rich Text Format\n"
         "                         html   HTML\n"
         "                       The translation is written in the document's own format.\n"
         "  --direction DIR      en-ru (default) or ru-en\n"
         "  -o, --output FILE    write the translation to FILE instead of standard output\n"
         "  --alternatives       offer the other translations of a word after it, as\n"
         "                       word{alt1|alt2}\n"
         "  --raw-marks          only with --alternatives: the core's own marks instead, for\n"
         "                       programs (U+0003, a length, the alternatives separated by\n"
         "                       \"|\", U+0004; in ansi the length takes two bytes)\n"
         "  --spans              after the translation, write the word-correspondence\n"
         "                       tables to standard error: one \"position length id\" record\n"
         "                       a line, positions and lengths in characters of the\n"
         "                       document's text (UTF-16 units for text and utf16, bytes\n"
         "                       for ansi), source spans first, then translation spans\n"
         "  --server             translate through the engine server, as a host does\n"
         "                       (English to Russian, text or utf16): a maravel process\n"
         "                       that COM starts, registered beside this program when\n"
         "                       the registry names none\n"
         "  --in-process         with --server, run the engine in this process instead\n"
         "  --option NAME=VALUE  a request option for --server, e.g. UILanguage=de\n"
         "  --technical NAME     also use the technical dictionary NAME (computer,\n"
         "                       medical, ...: translate --list names those installed);\n"
         "                       its senses come before the general dictionary's. May\n"
         "                       be given more than once; the first given comes first\n"
         "  --list               name the directions, formats and technical dictionaries\n"
         "  --version            print the version\n"
         "  -h, --help           print this help\n"
         "\n"
         "Plain text keeps every character that is not part of a translated word, URLs,\n"
         "e-mail addresses, file paths, option names and identifiers untranslated, and\n"
         "its own line ends.\n"
         "\n"
         "Long documents: text and utf16 documents are read and translated a piece at a\n"
         "time (cut at blank lines; with --server too), each piece written as it is\n"
         "done, so memory stays small whatever the size; the translation is that of the\n"
         "whole document. When a fault of the input is found far into a long document,\n"
         "what came before it is already on standard output (a FILE given with -o is\n"
         "left as it was). For an input over 4 MB a progress line is shown on standard\n"
         "error, and erased at the end, when standard error is a terminal; never when it\n"
         "is a file or pipe. rtf and html documents go to the core as files, their\n"
         "translation written as it comes (an ansi text is checked whole first, then\n"
         "translated in pieces).\n"
         "\n"
         "Environment: translate needs no variable. The core library (libvesk.so) and\n"
         "the dictionaries (DIC/) are taken from the program's own folder. Only callers\n"
         "that name Windows drive paths need VESK_DRIVE_<L> (the folder that stands for\n"
         "drive <L>:); VESK_REGISTRY_DIR moves the registry store (default\n"
         ".vesk-registry in the home folder: $HOME, or the password database's when\n"
         "HOME is not set), which --server uses.\n"
         "\n"
         "Exit status: 0 translated; 1 the input, the core or the output failed (the\n"
         "message says which); 2 wrong command line.\n";
}

void PrintVersion(std::ostream& out) { out << "translate (vesk) 1.0.0\n"; }

// Each pair holds the stem, which is what --technical takes, and a name to show beside it. They
// are printed in the order given.
void PrintList(std::ostream& out,
               const std::vector<std::pair<std::string, std::string>>& technical) {
  out << "directions:\n"
         "  en-ru  English to Russian\n"
         "  ru-en  Russian to English (words found in no analysis are transliterated)\n"
         "formats:\n"
         "  text   UTF-8 text\n"
         "  utf16  UTF-16 text\n"
         "  ansi   Windows-1251 text\n"
         "  rtf    Rich Text Format (when the core reads it)\n"
         "  html   HTML (when the core reads it)\n";
  out << "technical dictionaries (--technical NAME, English to Russian):\n";
  if (technical.empty()) out << "  none installed\n";
  // The longest stem sets the column. With "computer" (8) and "medical" (7) the padding is 2 and 3
  // spaces, so both names start in the same place. As width is at least every stem's size, the
  // unsigned subtraction below cannot wrap. Sizes are in bytes.
  size_t width = 0;
  for (const auto& [stem, name] : technical) width = std::max(width, stem.size());
  for (const auto& [stem, name] : technical) {
    out << "  " << stem << std::string(width + 2 - stem.size(), ' ') << name << "\n";
  }
}

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes above 127 would be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Words a user may write for a subject whose stem is another word.
constexpr std::pair<const char*, const char*> kSubjectWords[] = {
    {"computing", "computer"}, {"computers", "computer"}, {"software", "computer"},
    {"medicine", "medical"},   {"health", "medical"},
};

}  // namespace

// Returns the stem as spelled in installed, not as the user typed it, or an empty string when
// nothing matches. names runs parallel to installed by index and may be shorter; entries without a
// name are matched by stem alone.
std::string TechnicalStemOf(const std::string& name, const std::vector<std::string>& installed,
                            const std::vector<std::string>& names) {
  const std::string wanted = Lower(name);
  for (size_t i = 0; i < installed.size(); ++i) {
    // Case is ignored on both sides, and the first match in list order wins.
    if (Lower(installed[i]) == wanted || (i < names.size() && Lower(names[i]) == wanted)) {
      return installed[i];
    }
  }
  // Tried only after the installed stems and names, so a dictionary really called "software" beats
  // the synonym. The words in the table must be lower case, because wanted is.
  for (const auto& [word, stem] : kSubjectWords) {
    // A synonym counts only if its dictionary is installed: "health" gives "medical" when that
    // stem is in the list, otherwise nothing. This comparison is case-sensitive, unlike the one
    // above.
    if (wanted == word && std::find(installed.begin(), installed.end(), stem) != installed.end()) {
      return stem;
    }
  }
  return {};
}

}  // namespace translate_tool
