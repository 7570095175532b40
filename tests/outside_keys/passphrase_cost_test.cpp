// Encrypted keys whose parameters are put together by hand, after RFC 5208,
// 8018 and 7914; what is encrypted is never looked at.
#include "outside_keys/passphrase_cost.h"

#include <gtest/gtest.h>

#include "outside_keys/any_key.h"
#include "support/bytes.h"
#include "support/temp_dir.h"

namespace tova_fw_builder {
namespace {

std::string der(int tag, const std::string& contents) {
  std::string text(1, static_cast<char>(tag));
  if (contents.size() >= 128) text += '\x81';
  return text + static_cast<char>(contents.size()) + contents;
}
std::string sequence(const std::string& contents) {
  return der(0x30, contents);
}
std::string number(const char* hex) { return der(2, bytes_of(hex)); }
std::string object(const char* hex) { return der(6, bytes_of(hex)); }

// 1.2.840.113549.1.5.13, .12, .3 and 1.3.6.1.4.1.11591.4.11; AES-256-CBC.
constexpr char kPbes2[] = "2a864886f70d01050d";
constexpr char kPbkdf2[] = "2a864886f70d01050c";
constexpr char kMd5Des[] = "2a864886f70d010503";
constexpr char kScrypt[] = "2b06010401da47040b";

std::string encrypted(const std::string& algorithm) {
  return sequence(algorithm + der(4, "what is encrypted"));
}
std::string pbes2(const std::string& derivation) {
  const std::string cipher =
      sequence(object("60864801650304012a") + der(4, std::string(16, 'i')));
  return encrypted(sequence(object(kPbes2) + sequence(derivation + cipher)));
}
std::string pbkdf2(const char* rounds) {
  return pbes2(sequence(object(kPbkdf2) +
                        sequence(der(4, "saltsalt") + number(rounds))));
}
std::string scrypt(const char* n, const char* r, const char* p) {
  return pbes2(
      sequence(object(kScrypt) + sequence(der(4, "saltsalt") + number(n) +
                                          number(r) + number(p))));
}
std::string old_form(const char* rounds) {
  return encrypted(sequence(object(kMd5Des) +
                            sequence(der(4, "saltsalt") + number(rounds))));
}

std::string why_refused(const std::string& bytes) {
  return message_of([&] {
    require_short_derivation(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  });
}

constexpr char kFine[] = "no exception";
constexpr char kRounds[] =
    "its passphrase is to be hashed more than 10000000 times, which takes too "
    "long: encrypt it anew with fewer";
constexpr char kNumbers[] =
    "its numbers for scrypt are too large, so that it takes too long: encrypt "
    "it anew with smaller ones";

TEST(PassphraseCost, BoundsOfTheWork) {
  const struct {
    std::string bytes;
    const char* answer;
  } cases[] = {
      {pbkdf2("0800"), kFine},                  // 2048, as openssl has it
      {pbkdf2("00989680"), kFine},              // ten million
      {pbkdf2("00989681"), kRounds},            // one more
      {pbkdf2("7fffffff"), kRounds},            //
      {pbkdf2("00ffffffffffffffff"), kRounds},  // no signed number of 64 bits
      {pbkdf2("0100000000000000000001"), kRounds},
      {old_form("0800"), kFine},
      {old_form("00989681"), kRounds},
      // 2^14 * 8 * 1, as openssl has it; 2^24; twice that in each place.
      {scrypt("4000", "08", "01"), kFine},
      {scrypt("010000", "10", "10"), kFine},
      {scrypt("020000", "10", "10"), kNumbers},
      {scrypt("010000", "20", "10"), kNumbers},
      {scrypt("010000", "10", "20"), kNumbers},
      {scrypt("02", "01", "3fffffff"), kNumbers},
      // A product that would wrap round.
      {scrypt("0100000000", "0100000000", "01"), kNumbers},
      {scrypt("00", "7fffffff", "01"), kNumbers},
      // No encrypted key, or one that OpenSSL will refuse by itself.
      {"", kFine},
      {"text", kFine},
      {pbkdf2("0800").substr(0, 50), kFine},
      {encrypted(sequence(object(kPbes2))), kFine},
      {encrypted(sequence(object(kPbes2) + sequence(number("01")))), kFine},
      {pbes2(sequence(object(kPbkdf2) + number("01"))), kFine},
      {pbes2(sequence(object(kScrypt))), kFine},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer, why_refused(c.bytes)) << hex_of(c.bytes);
  }
}

// Whoever reads a key asks first.
TEST(PassphraseCost, KeysAreNotOpened) {
  const TempDir dir;
  const SecretBuffer passphrase(1);
  EXPECT_EQ(kRounds, message_of([&] {
              load_any_key(dir.write("key", pbkdf2("00989681")), &passphrase);
            }));
}

// The first block of a PEM may hide the second one, damaged or not.
TEST(PassphraseCost, EveryBlockOfPem) {
  const TempDir dir;
  const auto pem = [&](const std::string& bytes, const std::string& name) {
    const std::string der_file = dir.write("der", bytes);
    const std::string text_file = dir.file("text");
    EXPECT_EQ(
        0,
        std::system(
            ("openssl base64 -in " + der_file + " -out " + text_file).c_str()));
    return "-----BEGIN " + name + "-----\n" + read_file(text_file) +
           "-----END " + name + "-----\n";
  };
  const std::string endless = pem(pbkdf2("7fffffff"), "ENCRYPTED PRIVATE KEY");
  const std::string fine = pem(pbkdf2("0800"), "ENCRYPTED PRIVATE KEY");
  const std::string damaged =
      "-----BEGIN PRIVATE KEY-----\n!!!\n-----END PRIVATE KEY-----\n";
  EXPECT_EQ(kFine, why_refused(fine));
  EXPECT_EQ(kRounds, why_refused(endless));
  EXPECT_EQ(kRounds, why_refused("remark\n" + fine + endless));
  EXPECT_EQ(kRounds, why_refused(damaged + endless));
  EXPECT_EQ(kRounds, why_refused(pem(pbkdf2("7fffffff"), "PRIVATE KEY")));
  EXPECT_EQ(kFine, why_refused(damaged + endless.substr(0, 60)));
}

}  // namespace
}  // namespace tova_fw_builder
