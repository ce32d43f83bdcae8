/*
 * Checks AES-192 in ECB mode and Base64 against references outside the code under test. The cipher
 * is compared with the openssl command, which a forked child runs with the text and the result
 * passing through pipes, and that test is skipped where the command is absent. The other tests
 * need no outside program: they pin output sizes, known encodings and the inputs that must be
 * refused. A bad key length throws, while undecodable data gives an empty optional.
 */
#include "platform/io/crypto.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace {

using platform::Aes192EcbDecrypt;
using platform::Aes192EcbEncrypt;
using platform::Base64Decode;
using platform::Base64Encode;

// The same form as the currency key: 24 Base64 characters whose bytes are the AES-192 key as they stand.
const std::string kKey = "Zx3q9RmT0wLk7PbV5sNc1A==";

// Reading the bytes as unsigned matters: a signed 0x80 would be formatted as ffffff80 and cut to
// ff by the three-character buffer.
std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    out += digits;
  }
  return out;
}

bool HaveOpenssl() {
  return access("/usr/bin/openssl", X_OK) == 0;
}

// Runs `openssl enc -aes-192-ecb -nosalt -K HEX -a -A` with plain on stdin; returns its Base64 output.
std::string OpensslEncrypt(const std::string& plain, const std::string& key) {
  // The pipe named in carries the plain text to the child and out brings its reply; index 0 is the
  // reading end of each.
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child must drop its copy of in[1], or it would hold its own input open and never see the
    // end of it.
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    std::string hex = Hex(key);
    execl("/usr/bin/openssl", "openssl", "enc", "-aes-192-ecb", "-nosalt", "-K", hex.c_str(), "-a", "-A",
          static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers inherited from the test process,
    // and the status 127 makes the parent throw.
    _exit(127);
  }
  close(in[0]);
  // While the parent kept this writing end open, the read loop below would never meet the end of
  // the output.
  close(out[1]);
  if (!plain.empty() && write(in[1], plain.data(), plain.size()) != static_cast<ssize_t>(plain.size())) {
    throw std::runtime_error("write");
  }
  // Signals the end of input, which openssl needs before it can pad and emit the last block. For
  // an empty text this is all it gets.
  close(in[1]);
  std::string result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("openssl failed");
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

TEST(CryptoTest, CipherAgreesWithTheOpensslCommandLine) {
  if (!HaveOpenssl()) GTEST_SKIP() << "no openssl command";
  // The lengths 15 and 16 lie on either side of a block boundary, and the empty text still
  // encrypts to one block of padding.
  for (std::string plain :
       {"0", "", "35", "123456789012345", "1234567890123456", "-2147483648", "金币 coins"}) {
    SCOPED_TRACE(plain);
    std::string ours = Base64Encode(Aes192EcbEncrypt(plain, kKey));
    EXPECT_EQ(ours, OpensslEncrypt(plain, kKey));
    std::optional<std::string> cipher = Base64Decode(ours);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Aes192EcbDecrypt(*cipher, kKey), plain);
  }
}

TEST(CryptoTest, CipherShapeAndRejections) {
  // A balance of up to 15 characters is one block: 24 Base64 characters.
  EXPECT_EQ(Base64Encode(Aes192EcbEncrypt("123456789012345", kKey)).size(), 24u);
  // Sixteen characters fill a block exactly, so the padding takes a second one: 32 bytes.
  EXPECT_EQ(Aes192EcbEncrypt("1234567890123456", kKey).size(), 32u);
  EXPECT_EQ(Aes192EcbEncrypt("7", kKey), Aes192EcbEncrypt("7", kKey)) << "no salt, no IV";

  // The key must be exactly 24 bytes; these try 5 and 25.
  EXPECT_THROW(Aes192EcbEncrypt("0", "short"), std::invalid_argument);
  EXPECT_THROW(Aes192EcbEncrypt("0", kKey + "x"), std::invalid_argument);
  EXPECT_THROW(Aes192EcbDecrypt(std::string(16, 'a'), "short"), std::invalid_argument);

  // Three characters make one block of 16 bytes, so the cuts below give 15 and 17, neither a whole
  // number of blocks.
  std::string cipher = Aes192EcbEncrypt("100", kKey);
  EXPECT_FALSE(Aes192EcbDecrypt("", kKey));
  EXPECT_FALSE(Aes192EcbDecrypt(cipher.substr(0, 15), kKey));
  EXPECT_FALSE(Aes192EcbDecrypt(cipher + "x", kKey));
  EXPECT_FALSE(Aes192EcbDecrypt(cipher, "Ax3q9RmT0wLk7PbV5sNc1A==")) << "wrong key gives bad padding";
}

TEST(CryptoTest, Base64KnownValuesAndRoundTrip) {
  struct Case {
    std::string bytes, text;
  };
  // The zero bytes need an explicit length, since a string built from the bare literal would end
  // at the first of them.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
                        Case{std::string("\0\0", 2), "AAA="}, Case{"\xff\xfe", "//4="}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << "decoded padding bytes must be stripped";
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Since 37 leaves 1 when divided by 3, the lengths 0, 37, 74 and so on pass through all three
  // padding cases.
  for (std::size_t n = 0; n <= all.size(); n += 37)
    EXPECT_EQ(Base64Decode(Base64Encode(all.substr(0, n))), all.substr(0, n));
}

TEST(CryptoTest, Base64RejectsInvalidText) {
  // Covers missing, misplaced and surplus padding, blanks and line ends, and characters outside
  // the standard alphabet, such as the minus of the URL-safe one. The last is a bare number whose
  // length is no multiple of four.
  for (const char* text : {"Zg=", "Zg", "Zm9v\n", "Zm 9v", " Zm9v", "Zm9*", "Zg=a", "Z===", "====", "=Zm9",
                           "Zm9v====", "Zm=v", "Zm9-", "35"}) {
    EXPECT_FALSE(Base64Decode(text)) << '"' << text << '"';
  }
}

}  // namespace
