#include "inspect/recognise.h"

#include <gtest/gtest.h>

#include "inspect/sample_files.h"

namespace tova_fw_builder {
namespace {

std::string_view name_of(const std::string& bytes) {
  return format_name(recognise(ByteSource::of(bytes)));
}

std::string with(std::string bytes, std::size_t offset,
                 const std::string& put) {
  return bytes.replace(offset, put.size(), put);
}

// Under whatever name they are asked for. The lengths are those of DER.
TEST(Recognise, PrivateKeysOfOpenssl) {
  const std::string number = std::string("\x02\x01\x00", 3);
  const std::string rest(200, 'x');
  const std::pair<std::string, bool> cases[] = {
      {"x\n-----BEGIN ENCRYPTED PRIVATE KEY-----\n", true},
      {"-----BEGIN PUBLIC KEY-----\n", false},
      {"\x30\x05\x02\x01\x01xx", true},
      {"\x30\x06\x02\x01\x01xx", false},
      {"\x30\x05\x02\x01\x02xx", false},
      {"\x30\x81\xCB" + number + rest, true},
      {std::string("\x30\x82\x00\xCB", 4) + number + rest, true},
      {"\x30\x84", false},
      {"\x30", false},
      {"", false},
  };
  for (const auto& [bytes, is_private] : cases) {
    const ByteSource source = ByteSource::of(bytes);
    EXPECT_EQ(is_private, is_private_key(source)) << bytes;
    EXPECT_EQ(is_private ? Format::kEmbedded : Format::kPackageDescriptor,
              safe_format(source, Format::kPackageDescriptor));
  }
}

// One damaged field hides no file, and no chance mark makes one.
TEST(Recognise, DamagedAndLookingAlike) {
  const std::string zeros(3, '\0');
  const std::string text = package_descriptor();
  const struct {
    std::string bytes;
    const char* format;
  } cases[] = {
      {"", "embedded"},
      {std::string(5000, '\0'), "embedded"},
      // Of a manifest two of three marks are enough.
      {with(manifest_15(true), 0, "x"), "manifest-1.5"},
      {with(manifest_15(true), 4, "x"), "manifest-1.5"},
      {with(manifest_15(true), 16, "x"), "manifest-1.5"},
      {with(manifest_15(true), 644, "x"), "manifest-1.5"},
      {with(with(manifest_15(true), 0, "x"), 4, "x"), "embedded"},
      {with(with(manifest_15(true), 0, "x"), 644, "x"), "embedded"},
      {manifest_15(true).substr(0, 40), "manifest-1.5"},
      // A header behind a signer's bytes has to have the file's page count.
      {binary_18(), "binary"},
      {with(binary_18(), 10, "signed"), "binary"},
      {with(with(binary_18(), 10, "signed"), 80, "x"), "embedded"},
      {with(binary_18(), 80, "x"), "binary"},
      {Bytes().fill(8192).text(header_tables(10, 32768)), "binary"},
      {Bytes().fill(8193).text(header_tables(10, 32768)), "embedded"},
      // What a signer puts in front may begin like another format, and have a
      // header inside.
      {std::string(8128, 's') + binary_18(), "binary"},
      {manifest_15(true).substr(0, 2048) + std::string(6080, 's') + binary_18(),
       "binary"},
      {manifest_15(true).substr(0, 644) + binary_18(), "binary"},
      {metadata_18() + binary_18(), "binary"},
      {extended_manifest() + binary_18(), "binary"},
      {manifest_15(true).substr(0, 2048) + std::string(6080, 's') +
           binary_18() + "x",
       "manifest-1.5"},
      // Chance may put the mark ahead of the header.
      {with(binary_18(), 20, "$TM1"), "binary"},
      {with(binary_30(), 0, "x"), "embedded"},
      {with(metadata_18(), 0, "x"), "metadata"},  // by length and length field
      {with(metadata_18(), 4, "x"), "metadata"},  // by length and type
      {metadata_18() + "x", "metadata"},
      {with(metadata_18(), 0, "x") + "x", "embedded"},
      {with(metadata_18(), 4, "x") + "x", "embedded"},
      {with(extended_manifest(), 4, "xxxx"), "extended-manifest"},
      {with(extended_manifest(), 0, "x"), "embedded"},
      {with(text, 0, "x"), "package-descriptor"},  // by its lines
      {text.substr(50), "package-descriptor"},
      {"ver 1\nbld 2\nmft 3\n", "package-descriptor"},
      {"ver 1\nbld 2\n", "embedded"},
      {" ver 1\n bld 2\n mft 3\n", "embedded"},
      // Whatever may be a private key is treated as one.
      {key_pair().substr(3), "key-pair"},
      {key_pair().insert(0, 1, ' '), "key-pair"},
      {key_pair().substr(400), "key-pair"},
      {with(public_key(), 0, "x"), "embedded"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.format, name_of(c.bytes)) << &c - cases;
  }
}

// What a search finds by a few bytes anywhere.
TEST(Recognise, StructuresByTheirHeads) {
  const auto head = [](const std::string& bytes) {
    return bytes.substr(0, kProbe);
  };
  const struct {
    std::string bytes;
    const char* format;
    std::uint64_t length;
  } cases[] = {
      {header_tables(1, 0), "binary", 52},
      {with(header_tables(1, 0), 4, "x"), "embedded", 0},
      {manifest_15(true), "manifest-1.5", 4096},
      {with(manifest_15(true), 8, "x"), "embedded", 0},
      {with(manifest_15(true), 4, "x"), "embedded", 0},
      {with(manifest_15(true), 24, "\xff\xff\xff\xff"), "manifest-1.5",
       0xFFFFFFFFull * 4},
      {metadata_18(), "metadata", 96},
      {with(metadata_18(), 4, "\x70"), "metadata", 112},
      {with(metadata_18(), 4, "\x61"), "embedded", 0},
      {with(metadata_18(), 36, "x"), "embedded", 0},
      {metadata_18().substr(0, 40), "metadata", 96},
      {metadata_18().substr(0, 39), "embedded", 0},
      {extended_manifest(), "extended-manifest", 124},
      {with(extended_manifest(), 8, "\x02"), "embedded", 0},
      {with(extended_manifest(), 4, std::string("\x0f\0\0\0", 4)), "embedded",
       0},
      {key_pair(), "key-pair", 1585},
      {with(key_pair(), 49, "1"), "key-pair", 1581},
      {public_key(), "public-key", 311},
      {with(public_key(), 38, "1"), "public-key", 309},
      {"(10:public-key(16:", "embedded", 0},
      {std::string(15, '$'), "embedded", 0},
  };
  for (const auto& c : cases) {
    const Found found = structure_at(head(c.bytes));
    EXPECT_EQ(c.format, format_name(found.format)) << &c - cases;
    EXPECT_EQ(c.length, found.length) << &c - cases;
  }
}

}  // namespace
}  // namespace tova_fw_builder
