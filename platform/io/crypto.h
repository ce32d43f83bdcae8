// AES-192-ECB with PKCS#7 padding and standard padded Base64, on OpenSSL's EVP API.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Standard Base64 with '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Decodes standard padded Base64; none when the text is not valid Base64.
std::optional<std::string> Base64Decode(std::string_view text);
// Encrypts with a 24-byte key (throws std::invalid_argument for another length).
std::string Aes192EcbEncrypt(std::string_view plain, std::string_view key);
// Decrypts; none when the cipher text or its padding is not valid for the key.
std::optional<std::string> Aes192EcbDecrypt(std::string_view cipher, std::string_view key);

}  // namespace platform
