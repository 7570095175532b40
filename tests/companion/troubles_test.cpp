// What a command says of files that it can't read, for people and programs.
#include <unistd.h>

#include <filesystem>

#include "inspect/sample_files.h"
#include "run_tool.h"
#include "signing/manifest_sample.h"
#include "support/temp_dir.h"

namespace tova_fw_builder {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNone = "cannot be read: No such file or directory";

// The files of a small image of 1.8, and odd ones.
class Commands : public testing::Test {
 protected:
  Commands() {
    dir_.write("binary", binary_18());
    dir_.write("metadata", metadata_18());
    dir_.write("x.pem",
               "remark\n-----BEGIN PRIVATE KEY-----\n" + std::string(100, 'A'));
    dir_.write("good.key", sample_public_file());
    dir_.write("cut.key", sample_public_file().substr(0, 200));
    dir_.write("path-missing", "debug \n");
    dir_.write("second-missing", "debug good.key\nproduction none.key\n");
    dir_.write("pem-in-it", "production x.pem\n");
    dir_.write("cut-in-it", "production cut.key\n");
    fs::create_directories(dir_.file("defs"));
    dir_.write("defs/t.def", "binary_ver 3.0\n");
    dir_.write("defs/far-elfs", "/no.elf\n/no.sections\n/no.symbols\n");
    dir_.write("defs/empty-elfs", "\n\n\n");
    dir_.write("far-key", "debug /no.key\n");
    dir_.write("defs/pem-in-it", "production ../x.pem\n");
    dir_.write("cut-path", "debug my good.key\n");
    dir_.write("defs/cut-elfs", "my elf\nmy table\nmy symbols\n");
    dir_.write("defs/elfs", "no.elf\nno.sections\nno.symbols\n");
    fs::create_directories(dir_.file("folders/a"));
    fs::create_directories(dir_.file("folders/b"));
    fs::create_symlink("loop", dir_.file("loop"));
    fs::create_symlink("none", dir_.file("folders/b/link"));
    fs::current_path(dir_.path());
  }

  static std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream text(line);
    for (std::string word; text >> word;) {
      words.push_back(word == "''" ? "" : word);
    }
    return words;
  }

  TempDir dir_;
};

TEST_F(Commands, TroublesHaveAFileAndAReason) {
  const struct {
    const char* line;
    const char* err;  // behind "tova_fw: "
  } cases[] = {
      {"show none", "none: cannot be read: No such file or directory"},
      {"show .", ".: cannot be read: it is a folder: name its files"},
      {"show /dev/null", "/dev/null: cannot be read: it is a device"},
      {"show loop", "loop: cannot be read: Too many levels of symbolic links"},
      {"show ''", "'': cannot be read: No such file or directory"},
      {"show --script none binary",
       "none: cannot be read: No such file or directory"},
      // Script and image exchanged.
      {"show --script binary metadata",
       "binary: nothing in it writes to an image: is it an image script?"},
      {"diff none binary", "none: cannot be read: No such file or directory"},
      {"diff binary .",
       "one of the two is a folder and the other is not: compare two files or "
       "two folders"},
      {"check none", "none: cannot be read: No such file or directory"},
      {"check --trust none binary",
       "none: this is neither a hash of 64 hexadecimal digits nor a file"},
      {"check --key-list none binary",
       "none: cannot be read: No such file or directory"},
      {"check --key-list . binary", ".: cannot be read: Is a directory"},
      {"check --key-list good.key binary",
       "good.key: this is no key list: its line 1 has to be 'debug' or "
       "'production' and the path of a key file"},
      {"check --key-list path-missing binary",
       "path-missing: this is no key list: its line 1 has to be 'debug' or "
       "'production' and the path of a key file"},
      {"check --key-list second-missing binary",
       "second-missing: its key file none.key can't be opened, neither from "
       "here nor from the list; tova_fw_builder counts it from the "
       "definition's folder"},
      {"check --key-list pem-in-it binary",
       "pem-in-it: its key file x.pem is none: make one with 'tova_fw key "
       "import'"},
      {"check --key-list cut-in-it binary",
       "cut-in-it: its key file cut.key is damaged or cut off"},
      // At the input that can't be read or that names it, wherever one reads.
      {"lint none.def", "none.def: cannot be read: No such file or directory"},
      {"lint defs/t.def --header none",
       "none: cannot be read: No such file or directory"},
      {"lint defs/t.def --elf-list folders",
       "folders: cannot be read: Is a directory"},
      {"lint defs/t.def --elf-list defs/elfs",
       "defs/elfs: its file no.sections cannot be read: No such file or "
       "directory; paths in it count from the definition's folder"},
      {"lint defs/t.def --key-list good.key",
       "good.key: this is no key list: its line 1 has to be 'debug' or "
       "'production' and the path of a key file"},
      {"lint defs/t.def --elf-list defs/elfs --key-list second-missing",
       "second-missing: its key file good.key can't be opened; paths in it "
       "count from the definition's folder"},
      {"map --definition folders --elf-list defs/elfs",
       "folders: cannot be read: Is a directory"},
      {"map --definition defs/t.def --elf-list defs/elfs --header none",
       "none: cannot be read: No such file or directory"},
      {"map --definition defs/t.def --elf-list none",
       "none: cannot be read: No such file or directory"},
      {"map --definition defs/t.def --elf-list defs/elfs",
       "defs/elfs: its file no.sections cannot be read: No such file or "
       "directory; paths in it count from the definition's folder"},
      {"map --definition defs/t.def --elf-list defs/empty-elfs",
       "defs/empty-elfs: its file '' cannot be read: No such file or "
       "directory; "
       "paths in it count from the definition's folder"},
      {"map --definition defs/t.def --elf-list defs/far-elfs",
       "defs/far-elfs: its file /no.sections cannot be read: No such file or "
       "directory"},
      {"check --key-list far-key binary",
       "far-key: its key file /no.key can't be opened"},
      {"map --definition defs/t.def --elf-list path-missing",
       "path-missing: Invalid number of lines in ELF list. Must be list of "
       "pairs <elf, memmap, nm>; each ELF has three lines, the last one with a "
       "line feed, too: tova_fw tables writes such a list"},
      {"map --definition defs/t.def --elf-list defs/cut-elfs",
       "defs/cut-elfs: its file my cannot be read: No such file or directory; "
       "a list ends a path at its first blank"},
      {"lint defs/t.def --key-list cut-path",
       "cut-path: its key file my can't be opened; a list ends a path at its "
       "first blank"},
      {"map --definition defs/t.def --elf-list defs/elfs --baseline none",
       "none: cannot be read: No such file or directory"},
      {"map --definition defs/t.def --elf-list defs/elfs "
       "--key-list none",
       "none: cannot be read: No such file or directory"},
      {"map --definition defs/t.def --elf-list defs/elfs "
       "--key-list good.key",
       "good.key: this is no key list: its line 1 has to be 'debug' or "
       "'production' and the path of a key file"},
      {"map --definition defs/t.def --elf-list defs/elfs "
       "--key-list defs/pem-in-it",
       "defs/pem-in-it: its key file ../x.pem is none: make one with 'tova_fw "
       "key import'"},
      {"show x.pem",
       "x.pem: nothing known is in it ('tova_fw key show' shows keys in PEM)"},
      {"show path-missing",
       "path-missing: nothing known is in it (--as FORMAT takes it as what it "
       "should be)"},
      {"check folders",
       "folders: no file is in it, but folders: give the folder of one image, "
       "such as folders/a"},
      {"check folders/a", "folders/a: no file is in it"},
      {"check folders/b",
       "folders/b/link: cannot be read: No such file or directory"},
      {"key show none", "none: cannot be read: No such file or directory"},
      {"key show ''", "'': cannot be read: No such file or directory"},
      {"key show .", ".: cannot be read: Is a directory"},
      {"key show binary/x", "binary/x: cannot be read: Not a directory"},
      {"key show metadata --passphrase-file none",
       "none: cannot be read: No such file or directory"},
      {"to-sign none --debug",
       "none: cannot be read: No such file or directory"},
      {"to-sign . --debug", ".: cannot be read: Is a directory"},
      {"attach none --debug --key k --signature s -o o",
       "none: cannot be read: No such file or directory"},
  };
  for (const auto& c : cases) {
    fs::current_path(dir_.path());  // reading a definition moves it
    const Outcome run = run_tool(words_of(c.line));
    EXPECT_EQ(2, run.status) << c.line;
    EXPECT_EQ(std::string("tova_fw: ") + c.err + '\n', run.err) << c.line;
  }
}

TEST_F(Commands, NothingIsSummedUpOfAWrongOption) {
  for (const char* line : {"check --summary --trust none binary",
                           "check --summary --key-list none binary"}) {
    EXPECT_TRUE(
        run_tool(words_of(line)).out.ends_with("nothing was checked\n"));
  }
  EXPECT_EQ("no image  nothing was checked; 1 file can't be read\n",
            run_tool(words_of("check --summary none")).out);
}

// One document in every case, with the troubles in it.
TEST_F(Commands, JsonIsPrintedWhateverFails) {
  const struct {
    const char* line;
    const char* document;
  } cases[] = {
      {"show --json none",
       R"({"schema": 1, "files": [],
           "troubles": [{"file": "none", "text": "NONE"}]})"},
      {"key show --json none",
       R"({"schema": 1, "files": [],
           "troubles": [{"file": "none", "text": "NONE"}]})"},
      {"diff --json none binary",
       R"({"schema": 1, "equal": false, "changes": [], "only_old": [],
           "only_new": [], "troubles": [{"file": "none", "text": "NONE"}]})"},
      {"check --json --key-list none binary",
       R"({"schema": 1, "holds": false, "not_checked": [], "checks": [],
           "troubles": [{"file": "none", "text": "NONE"}]})"},
      {"check --json --trust 00 binary",
       R"({"schema": 1, "holds": false, "not_checked": [], "checks": [],
           "troubles": [{"file": "00", "text": "this is neither a hash of 64 )"
       R"(hexadecimal digits nor a file"}]})"},
  };
  for (const auto& c : cases) {
    const Outcome run = run_tool(words_of(c.line));
    std::string expected = c.document;
    if (const auto at = expected.find("NONE"); at != expected.npos) {
      expected.replace(at, 4, kNone);
    }
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(Json::parse(expected), run.json()) << c.line;
  }
}

TEST_F(Commands, OthersOfACallAreTold) {
  const Outcome shown =
      run_tool({"show", "--json", "none", "metadata", "loop"});
  EXPECT_EQ(2, shown.status);
  const Json document = shown.json();
  ASSERT_EQ(1u, document["files"].size());
  EXPECT_EQ("metadata", document["files"][0]["path"]);
  ASSERT_EQ(2u, document["troubles"].size());
  EXPECT_EQ("loop", document["troubles"][1]["file"]);
  EXPECT_EQ(kNone, document["troubles"][0]["text"]);

  const Outcome checked = run_tool({"check", "--json", "none", "metadata"});
  EXPECT_EQ(2, checked.status);
  EXPECT_FALSE(checked.json()["holds"].get<bool>());
  EXPECT_LE(18u, checked.json()["checks"].size());

  EXPECT_EQ(0, run_tool({"check", "metadata"}).status);

  // A damaged file is shown: that isn't a trouble.
  dir_.write("cut", binary_18().substr(0, 200));
  const Outcome cut = run_tool({"show", "--json", "cut"});
  EXPECT_EQ(0, cut.status);
  EXPECT_FALSE(cut.json()["files"][0]["problems"].empty());
  EXPECT_TRUE(cut.json()["troubles"].empty());
}

// A file that can't be read to its end. This one opens, and says that it has a
// page.
TEST_F(Commands, FailedReadsAreTroubles) {
  const char* const file = "/sys/class/net/lo/speed";
  std::error_code error;
  if (!fs::is_regular_file(file, error)) GTEST_SKIP() << "no " << file;
  for (const char* command : {"show", "check", "diff"}) {
    std::vector<std::string> words = {command, file};
    if (words[0] == "diff") words.push_back(file);
    const Outcome run = run_tool(words);
    EXPECT_EQ(2, run.status) << command;
    EXPECT_EQ(std::string("tova_fw: ") + file +
                  ": cannot be read: Invalid argument\n",
              run.err);
  }
}

// Nor is it told that nothing is in it.
TEST_F(Commands, FoldersThatAreClosedAreTroubles) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read it";
  fs::permissions("folders/a", fs::perms::none);
  EXPECT_EQ("tova_fw: folders/a: cannot be read: Permission denied\n",
            run_tool({"check", "folders/a"}).err);
  fs::permissions("folders/a", fs::perms::owner_all);
}

TEST_F(Commands, ColourWhereItIsAskedFor) {
  for (const std::string line :
       {"show metadata", "check metadata", "diff binary metadata"}) {
    EXPECT_EQ(std::string::npos,
              run_tool(words_of(line + " --color=never")).out.find('\033'));
    EXPECT_EQ(std::string::npos, run_tool(words_of(line)).out.find('\033'));
  }
  EXPECT_NE(std::string::npos,
            run_tool({"show", "--color=always", "metadata"}).out.find('\033'));
}

}  // namespace
}  // namespace tova_fw_builder
