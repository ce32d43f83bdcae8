/*
 * Enciphers text and then encodes the result; decoding undoes the two steps in reverse order and
 * turns a failure of either into an exception.
 */
#include "data/Encryption.h"

#include <stdexcept>

#include "platform/io/crypto.h"

namespace Encry {

std::string Encryption::EncryResult(const std::string& content, const std::string& key) {
  return platform::Base64Encode(platform::Aes192EcbEncrypt(content, key));
}

std::string Encryption::Decode(const std::string& content, const std::string& key) {
  auto cipher = platform::Base64Decode(content);
  if (!cipher) throw std::invalid_argument("the text is not Base64");
  // The dereference relies on the check above having thrown for an empty result.
  auto plain = platform::Aes192EcbDecrypt(*cipher, key);
  if (!plain) throw std::invalid_argument("the text does not decipher with this key");
  return *plain;
}

}  // namespace Encry
