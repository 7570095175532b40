// Keys that openssl makes when the test runs, in every form.
#include "outside_keys/outside_key.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "outside_keys/any_key.h"
#include "outside_keys/key_halves.h"
#include "outside_keys/key_text.h"
#include "outside_keys/manifest_key.h"
#include "support/temp_dir.h"

namespace tova_fw_builder {
namespace {

std::string text(const SecretBuffer& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

SecretBuffer secret(const std::string& text) {
  SecretBuffer buffer(text.size());
  std::memcpy(buffer.data(), text.data(), text.size());
  return buffer;
}

class OutsideKey : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    openssl("genrsa -out K.pem 2048");
    openssl("pkey -in K.pem -pubout -out public.pem");
  }

  // The words with the files of the test's folder; K stands for its key.
  static void openssl(std::string words) {
    const std::string line = "cd " + dir().path() + " && openssl " + words +
                             " 2>/dev/null >/dev/null </dev/null";
    ASSERT_EQ(0, std::system(line.c_str())) << words;
  }
  static const TempDir& dir() {
    static const TempDir folder;
    return folder;
  }
  // The key as a key file.
  static std::string imported(const std::string& file,
                              const SecretBuffer* passphrase = nullptr,
                              bool public_only = false) {
    return text(
        text_of_key(*load_any_key(dir().file(file), passphrase), public_only));
  }
  static std::string why_refused(const std::string& file,
                                 const SecretBuffer* passphrase = nullptr) {
    return message_of([&] {
      require_manifest_key(*load_any_key(dir().file(file), passphrase));
    });
  }
};

TEST_F(OutsideKey, EveryFormIsTheSameKey) {
  const std::string pair = imported("K.pem");
  ASSERT_EQ(1585u, pair.size());
  const SecretBuffer sesame = secret("open sesame");
  const struct {
    const char* made;  // to the file x
    bool is_public;
  } forms[] = {
      {"rsa -in K.pem -traditional -out x", false},
      {"rsa -in K.pem -traditional -outform DER -out x", false},
      {"pkey -in K.pem -outform DER -out x", false},
      {"pkcs8 -topk8 -in K.pem -passout pass:'open sesame' -out x", false},
      {"pkcs8 -topk8 -in K.pem -passout pass:'open sesame' -scrypt -out x",
       false},
      {"pkcs8 -topk8 -in K.pem -passout pass:'open sesame' -v1 "
       "PBE-SHA1-3DES -outform DER -out x",
       false},
      {"rsa -in K.pem -traditional -aes128 -passout pass:'open sesame' -out x",
       false},
      {"rsa -in K.pem -RSAPublicKey_out -out x", true},
      {"pkey -in K.pem -pubout -outform DER -out x", true},
  };
  for (const auto& form : forms) {
    openssl(form.made);
    const std::string found = imported("x", &sesame, form.is_public);
    const std::string expected =
        form.is_public ? imported("K.pem", nullptr, true) : pair;
    EXPECT_TRUE(expected == found) << form.made;
  }
  // A key file is read as what it is, and a text around a key passed over.
  dir().write("x", pair);
  EXPECT_TRUE(pair == imported("x"));
  dir().write("x", "remark\n" + read_file(dir().file("K.pem")));
  EXPECT_TRUE(pair == imported("x"));
}

TEST_F(OutsideKey, PemIsThatOfOpenssl) {
  const auto key = load_any_key(dir().file("K.pem"));
  EXPECT_TRUE(numbers_hold(*key));
  EXPECT_TRUE(halves_belong_together(*key));
  key->priv_exponent[2] ^= 1;
  EXPECT_FALSE(halves_belong_together(*key));
  key->priv_exponent[2] ^= 1;
  openssl("pkey -in K.pem -out x");
  EXPECT_TRUE(read_file(dir().file("x")) == text(pem_of_key(*key, false)));
  EXPECT_EQ(read_file(dir().file("public.pem")), text(pem_of_key(*key, true)));
  const auto open = load_any_key(dir().file("public.pem"));
  EXPECT_TRUE(numbers_hold(*open));
  EXPECT_FALSE(has_private_part(*open));

  // Each number counts, those that signing leaves out, too.
  for (auto* number :
       {key->priv_d.data(), key->priv_p.data(), key->priv_q.data(),
        key->priv_a.data(), key->priv_b.data(), key->priv_c.data(),
        key->priv_modulus.data()}) {
    number[3] ^= 1;
    EXPECT_FALSE(numbers_hold(*key));
    number[3] ^= 1;
  }
  EXPECT_TRUE(numbers_hold(*key));
  open->pub_modulus[0] ^= 1;
  EXPECT_FALSE(numbers_hold(*open));
}

TEST_F(OutsideKey, OthersAreRefusedWithAReason) {
  const SecretBuffer wrong = secret("wrong");
  openssl("pkcs8 -topk8 -in K.pem -passout pass:right -out locked");
  openssl("req -x509 -key K.pem -subj /CN=x -out certificate");
  openssl("genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ec");
  openssl("genpkey -algorithm ED25519 -out ed");
  openssl("genrsa -out 1024 1024");
  openssl("genpkey -algorithm RSA -pkeyopt rsa_keygen_pubexp:65539 -out 65539");
  openssl(
      "genpkey -algorithm RSA -pkeyopt rsa_keygen_pubexp:4294967297 "
      "-out wide");
  dir().write("cut", read_file(dir().file("K.pem")).substr(0, 900));
  // Some kinds are computed while they are decoded: not where they are large.
  dir().write("large", std::string(4096, '\n') + read_file(dir().file("ec")));
  dir().write("begun", "-----BEGIN PRIVATE KEY-----");
  dir().write("openssh", "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n");
  dir().write("pkcs7", "-----BEGIN PKCS7-----\nAAAA\n");
  openssl("req -new -key K.pem -subj /CN=x -out request");
  dir().write("cut.key", imported("K.pem").substr(0, 1000));
  dir().write("empty", "");
  dir().write("long", std::string(kLongestKeyFile + 1, 'x'));
  dir().write("longest", std::string(kLongestKeyFile, 'x'));
  const char* const no_key =
      "this is no key: neither a key file, nor PEM, nor DER";
  const std::string another =
      ": make one with 'openssl genpkey -algorithm RSA -pkeyopt "
      "rsa_keygen_bits:2048 -aes256'";
  const struct {
    const char* file;
    std::string reason;
  } cases[] = {
      {"locked", "the passphrase doesn't open the key"},
      {"certificate",
       "a certificate is no key; take its key out of it with 'openssl x509 "
       "-pubkey -noout'"},
      {"ec", "this is a key for EC; manifests are signed with RSA" + another},
      {"ed",
       "this is a key for ED25519; manifests are signed with RSA" + another},
      {"1024", "this is an RSA key of 1024 bits; manifests have room for 2048" +
                   another},
      {"65539",
       "its exponent is 65539; manifests take 65537, or an odd one of one byte "
       "from 3 on"},
      {"wide",
       "its exponent is missing or has more than 32 bits: key files have no "
       "room for it"},
      {"cut", "this PEM is damaged or cut off"},
      {"large", "this PEM is damaged, cut off, or not of an RSA key"},
      {"begun", "this PEM is damaged or cut off"},
      {"openssh",
       "this key has a form of OpenSSH's own; 'ssh-keygen -p -m PEM -f COPY' "
       "makes PEM of a copy"},
      {"pkcs7", no_key},
      {"request",
       "a certificate request is no key; take its key out of it with 'openssl "
       "req -pubkey -noout'"},
      {"cut.key", "the key file is damaged or cut off"},
      {"empty", "is empty, and so no key"},
      {"longest", no_key},
      {"long", "is too long"},
      {"none", "cannot be read: No such file or directory"},
      {".", "cannot be read: Is a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reason, why_refused(c.file, &wrong)) << c.file;
  }
}

// What manifests take, told of numbers that no file has to hold.
TEST_F(OutsideKey, KeysOfManifests) {
  const struct {
    std::uint8_t lowest;
    std::uint8_t highest;
    std::array<std::uint8_t, 4> exponent;
    const char* reason;
  } cases[] = {
      {1, 0x80, {1, 0, 1, 0}, "no exception"},
      {1, 0x80, {3, 0, 0, 0}, "no exception"},
      {1, 0x80, {255, 0, 0, 0}, "no exception"},
      {1, 0x7F, {1, 0, 1, 0}, "its modulus has 2047 bits; manifests take 2048"},
      {2, 0x80, {1, 0, 1, 0}, "its modulus is even, so this is no RSA key"},
      {1, 0x80, {1, 0, 0, 0}, "its exponent is 1; "},
      {1, 0x80, {0, 0, 0, 0}, "its exponent is 0; "},
      {1, 0x80, {4, 0, 0, 0}, "its exponent is 4; "},
      {1, 0x80, {1, 1, 0, 0}, "its exponent is 257; "},
      {1, 0x80, {1, 0, 1, 1}, "its exponent is 16842753; "},
  };
  for (const auto& c : cases) {
    KeyMaterial key;
    key.pub_modulus[0] = c.lowest;
    key.pub_modulus[255] = c.highest;
    key.pub_exponent = c.exponent;
    EXPECT_EQ(0u, message_of([&] { require_manifest_key(key); }).find(c.reason))
        << c.reason;
  }
  EXPECT_EQ(0, modulus_bits(KeyMaterial()));
}

}  // namespace
}  // namespace tova_fw_builder
