// The engine server's own exceptions. Every failure that the server itself
// detects is thrown as a member of this family; each member turns itself into
// a message text in the current message language (UiLanguage) when asked.
//
// Thrown by value, caught by reference. What() returns the message as 8-bit
// bytes in the current language's own code page (GBK for Chinese, Windows-1252
// for the others); WideWhat() returns the same message already widened with
// that code page, which is what anything that writes the text should use.
// Both read UiLanguage when they run, not when the exception was built, so
// take the text while the request's language is in force.
#ifndef SERVER_SUPPORT_MESSAGES_KEMBRIT_EXCEPTION_H_
#define SERVER_SUPPORT_MESSAGES_KEMBRIT_EXCEPTION_H_

#include <cstdint>
#include <string>
#include <utility>

#include "platform/base.h"

namespace maravel {

// The root of the family. Its own message is "Unknown exception." in every
// language. code() is 1 for every error and 0 for SilentException.
class KembritException {
 public:
  KembritException() : code_(1) {}
  virtual ~KembritException() = default;
  KembritException(const KembritException&) = default;
  KembritException& operator=(const KembritException&) = default;

  // The message in the current UiLanguage, as 8-bit bytes. Never throws for
  // the family's own texts (memory aside); never cuts a long operation name,
  // key path or user name.
  virtual std::string What() const;

  // What() widened to UTF-16 with the current language's own code page.
  std::u16string WideWhat() const;

  int32_t code() const { return code_; }

 protected:
  explicit KembritException(int32_t code) : code_(code) {}

 private:
  int32_t code_;
};

// A failed COM or core call: "System error, hresult = %x." and its
// translations (hexadecimal in English and Chinese, signed decimal in the
// other languages).
class HResultException : public KembritException {
 public:
  explicit HResultException(platform::HRESULT hr) : hr_(hr) {}
  std::string What() const override;
  platform::HRESULT hr() const { return hr_; }

 private:
  platform::HRESULT hr_;
};

// A message that is complete as it stands; What() returns it unchanged. The
// thrower supplies text in the current language's code page.
class StringException : public KembritException {
 public:
  explicit StringException(std::string text) : text_(std::move(text)) {}
  std::string What() const override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A failed system call, named by `operation` (may be empty) with the
// operating-system error number.
class SystemErrorException : public KembritException {
 public:
  SystemErrorException(std::string operation, platform::DWORD error)
      : operation_(std::move(operation)), error_(error) {}
  std::string What() const override;
  const std::string& operation() const { return operation_; }
  platform::DWORD error() const { return error_; }

 private:
  std::string operation_;
  platform::DWORD error_;
};

// Stops a job without a message. code() is 0; What() is "Silent Exception".
class SilentException : public KembritException {
 public:
  SilentException() : KembritException(0) {}
  std::string What() const override;
};

// A registry key that could not be opened or created; What() is its path.
class RegistryKeyMissing : public KembritException {
 public:
  explicit RegistryKeyMissing(std::string path) : path_(std::move(path)) {}
  std::string What() const override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A failed login to the remote translation service. The engine server never
// throws it; its texts belong to the family's message table.
class AuthenticationFailedException : public KembritException {
 public:
  AuthenticationFailedException(std::string user_name, bool remote_service)
      : user_name_(std::move(user_name)), remote_service_(remote_service) {}
  std::string What() const override;
  const std::string& user_name() const { return user_name_; }
  bool remote_service() const { return remote_service_; }

 private:
  std::string user_name_;
  bool remote_service_;
};

// Throws HResultException(hr) when hr is a failure code (negative); returns
// for S_OK, S_FALSE and every other non-negative code.
void ThrowIfFailed(platform::HRESULT hr);

}  // namespace maravel

#endif  // SERVER_SUPPORT_MESSAGES_KEMBRIT_EXCEPTION_H_
