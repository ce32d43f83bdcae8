/*
 * Encrypts and decrypts whole strings in memory through OpenSSL and converts bytes to and from
 * Base64. Both AES functions check the key length first, then share one routine that differs only
 * in a direction flag. Malformed input to a decoding function gives an empty optional, while a
 * wrong key length or a cipher that cannot be set up throws.
 */
#include "platform/io/crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr std::size_t kKeySize = 24;
constexpr std::size_t kBlockSize = 16;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

void CheckKey(std::string_view key) {
  if (key.size() != kKeySize) throw std::invalid_argument("AES-192 needs a 24-byte key");
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Runs one whole ECB pass; none when OpenSSL rejects the input (bad padding on decryption).
std::optional<std::string> Run(std::string_view input, std::string_view key, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_192_ecb(), nullptr, Bytes(key), nullptr, encrypt ? 1 : 0) != 1) {
    throw std::runtime_error("AES-192-ECB is not available");
  }
  // Padding adds 1 to 16 bytes on encryption, so one spare block is enough: 16 bytes in give 32
  // out. The resize below cuts the string to what was really written.
  std::string out(input.size() + kBlockSize, '\0');
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int final_written = 0;
  if (EVP_CipherUpdate(ctx.get(), out_bytes, &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &final_written) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + final_written));
  return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte: 4 bytes in reserve 4 * 2 + 1
  // = 9, and the resize to n = 8 drops it.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips white space and keeps padding as zero bytes, so the text is checked here first.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // The length is a non-zero multiple of 4 here, so size() - 2 is in range. An '=' anywhere
  // earlier fails the loop below.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Char(text[i])) return std::nullopt;
  }
  if (text.empty()) return std::string();
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                          static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // "TQ==" decodes to 3 bytes, the last two being zeros that stand for the padding; removing 2
  // leaves the single real byte.
  out.resize(out.size() - padding);
  return out;
}

std::string Aes192EcbEncrypt(std::string_view plain, std::string_view key) {
  CheckKey(key);
  std::optional<std::string> cipher = Run(plain, key, true);
  if (!cipher) throw std::runtime_error("AES-192-ECB encryption failed");
  return *cipher;
}

std::optional<std::string> Aes192EcbDecrypt(std::string_view cipher, std::string_view key) {
  CheckKey(key);
  // Padding makes even an empty plain text one full block, so an empty cipher text cannot be
  // valid.
  if (cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
  return Run(cipher, key, false);
}

}  // namespace platform
