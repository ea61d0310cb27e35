// The registrar: writes the registry keys that a COM server's registration
// script describes, and removes them again. The script language:
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove '{8E41D0B7-...}' = s 'maravel Class'
//       {
//         LocalServer32 = s '%Module%'
//         val AppID = s '{5B9E7A13-...}'
//       }
//     }
//   }
//
// A hive (HKCR, HKLM, HKCU or their long names) holds keys; a key is a name,
// optionally its default value after "=", optionally a block of subkeys and
// "val" values. Values are "s" strings or "d" 32-bit numbers (decimal or
// 0x hex). Tokens are separated by white space ("{", "}" and "=" stand
// alone, so {8E41D0B7-...} is a name). Names and values are bare words or
// 'quoted' texts ('' stands for one quote); a key name is one component (no backslash). "%Name%" in a name
// or value is replaced by the text given with AddReplacement ("%%" is "%").
//
// Registering creates every key and sets every value; a ForceRemove key is
// first deleted with its whole subtree. Unregistering deletes a ForceRemove
// key with its subtree, keeps a NoRemove key (but processes its subkeys and
// deletes its listed values), and deletes any other key once its listed
// subkeys are processed, unless it still has subkeys of its own.
#ifndef PLATFORM_COM_REGISTRAR_H_
#define PLATFORM_COM_REGISTRAR_H_

#include <map>
#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

class Registrar {
 public:
  // Text that replaces "%name%" (name compared ignoring ASCII case).
  void AddReplacement(std::string_view name, std::string_view value);

  // Both parse the whole script before touching the registry: a malformed
  // script (or an unknown replacement) answers E_INVALIDARG, writes nothing
  // and leaves its reason in error_text(). A registry failure (for instance
  // access denied to a limited user) stops the run and answers its error as
  // an HRESULT; what was written before it stays, and nothing that existed
  // before is removed to undo it.
  HRESULT RegisterScript(std::string_view script);
  HRESULT UnregisterScript(std::string_view script);

  // Why the last failed call failed, with the script line; empty after a
  // success.
  const std::string& error_text() const { return error_text_; }

 private:
  HRESULT Run(std::string_view script, bool do_register);

  std::map<std::string, std::string> replacements_;
  std::string error_text_;
};

}  // namespace platform

#endif  // PLATFORM_COM_REGISTRAR_H_
