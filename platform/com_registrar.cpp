/*
 * Turns a registration script into registry changes, or takes those changes back. The parser
 * splits the text into tokens, expanding replacements on the way, and then descends through them
 * recursively to build a tree of hives, keys and values. Only a tree that parsed completely
 * reaches the registry code, which walks it recursively, creating keys from the parent down or
 * removing them from the innermost up. Parse failures carry the script line to the caller, while
 * registry failures travel up the recursion as error codes and stop the walk. All registry work of
 * one run happens inside one batch, which is ended before the result is decided.
 */
#include "platform/com_registrar.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/registry.h"

namespace platform {

namespace {

// Deepest nesting of keys a script may use.
constexpr int kMaxDepth = 32;

// Changes only the bytes A to Z, so the result does not depend on the locale and bytes outside
// ASCII pass through as they are.
std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool SameWord(std::string_view a, std::string_view b) {
  return FoldAscii(a) == FoldAscii(b);
}

// The type decides which of text and number counts; the other keeps its initial value and is not
// written.
struct Value {
  std::string name;  // "" for the default value
  DWORD type = kRegSz;
  std::string text;     // kRegSz
  DWORD number = 0;     // kRegDword
};

enum class KeyFlag { kNone, kNoRemove, kForceRemove };

struct Key {
  KeyFlag flag = KeyFlag::kNone;
  std::string name;
  std::vector<Value> values;  // the default value first, when given
  std::vector<Key> subkeys;
};

struct Hive {
  HKEY root;
  std::vector<Key> keys;
};

// Only words and quoted texts carry text, already expanded. Keeping the two kinds apart lets a
// script quote a word such as 'val' or 'NoRemove' to use it as an ordinary key name.
struct Token {
  enum class Kind { kEnd, kOpen, kClose, kEquals, kWord, kQuoted };
  Kind kind = Kind::kEnd;
  std::string text;
  int line = 1;
};

// Reads the script into tokens and the tokens into hives; every failure
// names its line.
class ScriptParser {
 public:
  // Keeps a view of the script and a reference to the replacements, so both must outlive the
  // parser.
  ScriptParser(std::string_view script,
               const std::map<std::string, std::string>& replacements)
      : script_(script), replacements_(replacements) {}

  // Meant to be called once per parser, since tokens, position and error are not reset. The token
  // list is complete before the first Peek or Next, so the token references held by the parsing
  // methods stay valid.
  std::optional<std::vector<Hive>> Parse() {
    if (!Tokenize()) return std::nullopt;
    std::vector<Hive> hives;
    while (Peek().kind != Token::Kind::kEnd) {
      const Token& name = Next();
      std::optional<HKEY> root;
      // A quoted hive name is refused here, because only a bare word is looked up.
      if (name.kind == Token::Kind::kWord) root = HiveByName(name.text);
      if (!root) {
        Fail(name, "expected a hive name");
        return std::nullopt;
      }
      Hive hive{*root, {}};
      if (!Expect(Token::Kind::kOpen, "expected '{' after the hive name") ||
          !ParseKeys(hive.keys, 1)) {
        return std::nullopt;
      }
      hives.push_back(std::move(hive));
    }
    return hives;
  }

  const std::string& error() const { return error_; }

 private:
  static std::optional<HKEY> HiveByName(std::string_view name) {
    if (SameWord(name, "HKCR") || SameWord(name, "HKEY_CLASSES_ROOT")) {
      return kHkeyClassesRoot;
    }
    if (SameWord(name, "HKLM") || SameWord(name, "HKEY_LOCAL_MACHINE")) {
      return kHkeyLocalMachine;
    }
    if (SameWord(name, "HKCU") || SameWord(name, "HKEY_CURRENT_USER")) {
      return kHkeyCurrentUser;
    }
    return std::nullopt;
  }

  bool Tokenize() {
    int line = 1;
    size_t i = 0;
    while (i < script_.size()) {
      const char c = script_[i];
      // The line break is counted before it is skipped as white space, so the next token gets the
      // number of the line it starts on.
      if (c == '\n') ++line;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      Token token;
      token.line = line;
      if (c == '\'') {
        token.kind = Token::Kind::kQuoted;
        std::string raw;
        ++i;
        bool closed = false;
        while (i < script_.size()) {
          if (script_[i] == '\'') {
            // A doubled quote stands for one and does not end the text: 'it''s' gives it's. The
            // bounds check lets a quote that is the last character of the script close the text.
            if (i + 1 < script_.size() && script_[i + 1] == '\'') {
              raw.push_back('\'');
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Quoted text may span lines. The counter moves on for later tokens, while this token
          // keeps the line where it opened.
          if (script_[i] == '\n') ++line;
          raw.push_back(script_[i++]);
        }
        if (!closed) return FailAt(token.line, "unterminated quoted text");
        if (!Replace(raw, token.line, token.text)) return false;
      } else {
        token.kind = Token::Kind::kWord;
        std::string raw;
        while (i < script_.size()) {
          const char w = script_[i];
          // A quote ends a bare word without any white space, so A'b' gives the word A followed by
          // the quoted text b.
          if (w == ' ' || w == '\t' || w == '\r' || w == '\n' || w == '\'') {
            break;
          }
          raw.push_back(w);
          ++i;
        }
        // Braces and "=" stand alone; "{8E41...}" is a name.
        if (raw == "{") {
          token.kind = Token::Kind::kOpen;
        } else if (raw == "}") {
          token.kind = Token::Kind::kClose;
        } else if (raw == "=") {
          // Expansion comes after the tests for braces and "=", so a replacement whose text is "{"
          // yields a word and cannot change the structure of the script.
          token.kind = Token::Kind::kEquals;
        } else if (!Replace(raw, token.line, token.text)) {
          return false;
        }
      }
      tokens_.push_back(std::move(token));
    }
    Token end;
    end.line = line;
    // The closing end token lets Peek and Next index the list without a bounds check, even for an
    // empty script.
    tokens_.push_back(end);
    return true;
  }

  // Expands "%name%" and "%%" in one token's text.
  bool Replace(std::string_view raw, int line, std::string& out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '%') {
        out.push_back(raw[i]);
        continue;
      }
      // Looks for the partner of this percent sign. In "100%%" it is the very next character, so
      // one "%" is put out; in "%Module%" the name between the two is looked up.
      const size_t end = raw.find('%', i + 1);
      if (end == std::string_view::npos) {
        return FailAt(line, "a '%' without its closing '%'");
      }
      if (end == i + 1) {
        out.push_back('%');
      } else {
        const std::string name(raw.substr(i + 1, end - i - 1));
        auto it = replacements_.find(FoldAscii(name));
        if (it == replacements_.end()) {
          return FailAt(line, "no replacement for %" + name + "%");
        }
        out += it->second;
      }
      // Continues after the closing percent sign. The inserted text is not scanned again, so
      // percent signs in a replacement are kept literally.
      i = end;
    }
    return true;
  }

  // The keys of a hive block, up to its closing brace.
  bool ParseKeys(std::vector<Key>& keys, int depth) {
    for (;;) {
      const Token& token = Peek();
      if (token.kind == Token::Kind::kClose) {
        Next();
        return true;
      }
      if (token.kind == Token::Kind::kWord && SameWord(token.text, "val")) {
        return Fail(token, "a value outside a key");
      }
      // The end of the script also lands here, and ParseOneKey reports it as a missing brace;
      // without that the loop would not finish.
      if (!ParseOneKey(keys, depth)) return false;
    }
  }

  // The block of a key: "val" values and subkeys.
  bool ParseKeyBody(Key& key, int depth) {
    std::vector<Key> subkeys;
    for (;;) {
      const Token& token = Peek();
      if (token.kind == Token::Kind::kWord && SameWord(token.text, "val")) {
        Next();
        const Token& name = Next();
        if (!IsName(name)) return Fail(name, "expected a value name");
        Value value;
        if (!Expect(Token::Kind::kEquals, "expected '=' after the value name") ||
            !ParseValue(value)) {
          return false;
        }
        // The name is set after ParseValue, which fills in only the type and the data.
        value.name = name.text;
        key.values.push_back(std::move(value));
        continue;
      }
      if (token.kind == Token::Kind::kClose) {
        Next();
        break;
      }
      if (!ParseOneKey(subkeys, depth)) return false;
    }
    key.subkeys = std::move(subkeys);
    return true;
  }

  // One key: its flag, name, default value and block.
  bool ParseOneKey(std::vector<Key>& keys, int depth) {
    // The keys directly in a hive have depth 1 and each block adds one, so depth 32 is accepted
    // and 33 refused. This also bounds the recursion of RegisterKey and UnregisterKey, which walk
    // the same tree.
    if (depth > kMaxDepth) return Fail(Peek(), "keys nested too deeply");
    const Token& token = Next();
    if (token.kind == Token::Kind::kEnd) {
      return Fail(token, "missing '}' at the end of the script");
    }
    Key key;
    const Token* name = &token;
    // Only a bare word is taken as a flag. The word after it is then the name, whatever it says,
    // so "NoRemove NoRemove" describes a key called NoRemove.
    if (token.kind == Token::Kind::kWord &&
        (SameWord(token.text, "NoRemove") ||
         SameWord(token.text, "ForceRemove"))) {
      key.flag = SameWord(token.text, "NoRemove") ? KeyFlag::kNoRemove
                                                  : KeyFlag::kForceRemove;
      name = &Next();
    }
    if (!IsName(*name)) return Fail(*name, "expected a key name");
    // Checked on the expanded text, so a replacement that brings in a backslash or leaves the name
    // empty is refused too.
    if (name->text.empty() || name->text.find('\\') != std::string::npos) {
      return Fail(*name, "a key name is one non-empty component");
    }
    key.name = name->text;
    if (Peek().kind == Token::Kind::kEquals) {
      Next();
      Value value;
      if (!ParseValue(value)) return false;
      // The default value keeps an empty name and is stored before the block is read, which puts
      // it ahead of the "val" entries.
      key.values.push_back(std::move(value));
    }
    if (Peek().kind == Token::Kind::kOpen) {
      Next();
      if (!ParseKeyBody(key, depth + 1)) return false;
    }
    keys.push_back(std::move(key));
    return true;
  }

  bool ParseValue(Value& value) {
    const Token& kind = Next();
    if (kind.kind != Token::Kind::kWord ||
        !(SameWord(kind.text, "s") || SameWord(kind.text, "d"))) {
      return Fail(kind, "expected a value type: s or d");
    }
    const Token& data = Next();
    if (!IsName(data)) return Fail(data, "expected the value's text");
    if (SameWord(kind.text, "s")) {
      value.type = kRegSz;
      value.text = data.text;
      return true;
    }
    value.type = kRegDword;
    const std::optional<DWORD> number = ParseNumber(data.text);
    if (!number) return Fail(data, "not a 32-bit number: " + data.text);
    value.number = *number;
    return true;
  }

  // Accepts digits only, with no sign or blanks. A lone "0x" is too short to count as a prefix, so
  // it is read as decimal and fails at the x.
  static std::optional<DWORD> ParseNumber(std::string_view text) {
    uint32_t base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (base == 16 && c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (base == 16 && c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
      value = value * base + digit;
      // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
      // 0xFFFFFFFF passes; 0x100000000 fails at its last digit.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<DWORD>(value);
  }

  static bool IsName(const Token& token) {
    return token.kind == Token::Kind::kWord ||
           token.kind == Token::Kind::kQuoted;
  }

  const Token& Peek() const { return tokens_[position_]; }
  const Token& Next() {
    const Token& token = tokens_[position_];
    // The end token is not consumed, so reading past the end gives it again and the position stays
    // inside the list.
    if (token.kind != Token::Kind::kEnd) ++position_;
    return token;
  }
  bool Expect(Token::Kind kind, const std::string& message) {
    const Token& token = Next();
    return token.kind == kind ? true : Fail(token, message);
  }
  bool Fail(const Token& token, const std::string& message) {
    return FailAt(token.line, message);
  }
  // Keeps the first failure, the one nearest the cause, and returns false so that callers can
  // return its result directly.
  bool FailAt(int line, const std::string& message) {
    if (error_.empty()) {
      error_ = "registration script line " + std::to_string(line) + ": " +
               message;
    }
    return false;
  }

  std::string_view script_;
  const std::map<std::string, std::string>& replacements_;
  std::vector<Token> tokens_;
  size_t position_ = 0;
  std::string error_;
};

LONG SetValue(HKEY key, const Value& value) {
  if (value.type == kRegDword) {
    return RegSetValueEx(key, value.name.c_str(), kRegDword,
                         reinterpret_cast<const BYTE*>(&value.number),
                         sizeof(value.number));
  }
  // The size counts the terminating null, so the text "2.0" is written as 4 bytes.
  return RegSetValueEx(key, value.name.c_str(), kRegSz,
                       reinterpret_cast<const BYTE*>(value.text.c_str()),
                       static_cast<DWORD>(value.text.size() + 1));
}

// Writes the key's own values before its subkeys and stops at the first error. The handle is
// closed on success and failure alike once the key is open.
LONG RegisterKey(HKEY parent, const Key& key) {
  if (key.flag == KeyFlag::kForceRemove) {
    const LONG deleted = SHDeleteKey(parent, key.name.c_str());
    // A key that does not exist yet is the normal case on a first registration, so only other
    // errors stop here.
    if (deleted != static_cast<LONG>(kErrorSuccess) &&
        deleted != static_cast<LONG>(kErrorFileNotFound)) {
      return deleted;
    }
  }
  HKEY handle = nullptr;
  LONG result = RegCreateKeyEx(parent, key.name.c_str(), kKeyAllAccess,
                               &handle, nullptr);
  if (result != static_cast<LONG>(kErrorSuccess)) return result;
  for (const Value& value : key.values) {
    result = SetValue(handle, value);
    if (result != static_cast<LONG>(kErrorSuccess)) break;
  }
  if (result == static_cast<LONG>(kErrorSuccess)) {
    for (const Key& subkey : key.subkeys) {
      result = RegisterKey(handle, subkey);
      if (result != static_cast<LONG>(kErrorSuccess)) break;
    }
  }
  RegCloseKey(handle);
  return result;
}

bool HasSubkeys(HKEY key) {
  char name[kMaxKeyNameLength + 1];
  DWORD length = sizeof(name);
  // An answer other than "no more items" counts as having subkeys, so a failed enumeration makes
  // the caller keep the key rather than delete it.
  return RegEnumKeyEx(key, 0, name, &length) != static_cast<LONG>(kErrorNoMoreItems);
}

// Works from the inside out: subkeys, then named values, then the key itself. Things already
// missing count as success, so a partly removed registration can be unregistered again.
LONG UnregisterKey(HKEY parent, const Key& key) {
  const LONG kSuccess = static_cast<LONG>(kErrorSuccess);
  const LONG kMissing = static_cast<LONG>(kErrorFileNotFound);
  if (key.flag == KeyFlag::kForceRemove) {
    const LONG deleted = SHDeleteKey(parent, key.name.c_str());
    return deleted == kMissing ? kSuccess : deleted;
  }
  HKEY handle = nullptr;
  LONG result = RegOpenKeyEx(parent, key.name.c_str(), kKeyAllAccess, &handle);
  if (result == kMissing) return kSuccess;
  if (result != kSuccess) return result;
  for (const Key& subkey : key.subkeys) {
    result = UnregisterKey(handle, subkey);
    if (result != kSuccess) break;
  }
  if (result == kSuccess) {
    for (const Value& value : key.values) {
      if (value.name.empty()) continue;  // goes with the key
      const LONG deleted = RegDeleteValue(handle, value.name.c_str());
      if (deleted != kSuccess && deleted != kMissing) {
        result = deleted;
        break;
      }
    }
  }
  // Looked up after the listed subkeys are gone, so a subkey found now was not removed by this
  // script. The test matters because SHDeleteKey below would take the whole subtree with it.
  const bool remove = result == kSuccess && key.flag == KeyFlag::kNone &&
                      !HasSubkeys(handle);
  RegCloseKey(handle);
  if (remove) {
    const LONG deleted = SHDeleteKey(parent, key.name.c_str());
    if (deleted != kSuccess && deleted != kMissing) result = deleted;
  }
  return result;
}

}  // namespace

// Stores the name folded, as Replace looks it up folded. Adding the same name again replaces the
// earlier text.
void Registrar::AddReplacement(std::string_view name, std::string_view value) {
  replacements_[FoldAscii(name)] = std::string(value);
}

HRESULT Registrar::RegisterScript(std::string_view script) {
  return Run(script, true);
}

HRESULT Registrar::UnregisterScript(std::string_view script) {
  return Run(script, false);
}

// Shared by both directions. Clearing the error text first keeps the reason of an earlier failure
// from outliving a later success.
HRESULT Registrar::Run(std::string_view script, bool do_register) {
  error_text_.clear();
  ScriptParser parser(script, replacements_);
  const std::optional<std::vector<Hive>> hives = parser.Parse();
  if (!hives) {
    error_text_ = parser.error();
    return kEInvalidArg;
  }
  LONG result = static_cast<LONG>(kErrorSuccess);
  // The whole script is written to the store at once.
  RegistryBatch batch;
  for (const Hive& hive : *hives) {
    for (const Key& key : hive.keys) {
      result = do_register ? RegisterKey(hive.root, key)
                           : UnregisterKey(hive.root, key);
      if (result != static_cast<LONG>(kErrorSuccess)) break;
    }
    if (result != static_cast<LONG>(kErrorSuccess)) break;
  }
  // The batch is ended after a failed walk too. Its own error is reported only when the walk
  // succeeded, so the earlier cause is not hidden.
  const LONG written = batch.End();
  if (result == static_cast<LONG>(kErrorSuccess)) result = written;
  if (result == static_cast<LONG>(kErrorSuccess)) return kSOk;
  error_text_ = std::string(do_register ? "registering" : "unregistering") +
                " failed with error " + std::to_string(result);
  return HResultFromError(static_cast<DWORD>(result));
}

}  // namespace platform
