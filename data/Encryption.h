// The cipher of the stored balances: AES-192 in ECB mode with PKCS#7 padding, in Base64.
#pragma once
#include <string>

namespace Encry {

class Encryption {
 public:
  // key: 24 ASCII characters whose bytes are the AES key as they stand.
  // UTF-8 bytes of content, enciphered, as standard padded Base64.
  static std::string EncryResult(const std::string& content, const std::string& key);
  // The inverse; throws std::invalid_argument when the text is not Base64 or does not decipher.
  static std::string Decode(const std::string& content, const std::string& key);
};

}  // namespace Encry
