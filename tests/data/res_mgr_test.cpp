/*
 * Checks ResMgr against archive files whose bytes the tests know. An archive is a 184-byte header
 * followed by a chain of entries, each made of a header with name, size, offset of the next entry
 * and perhaps a description, and then its data; a link equal to the file size ends the chain.
 * ArchiveBuilder lays out such files without ResMgr. The tests store a file, open it in one or
 * more modes, act on it and close it, then compare the bytes on disk or open the archive again.
 */
#include "data/res_mgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__linux__)
#include <sys/resource.h>

#include <csignal>
#endif

#include "support/archive_builder.h"

namespace vavodor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Archive integers are stored low byte first, whatever the host does. The uint32_t{} around each
// byte matters: a plain uint8_t would be promoted to int, and a byte of 0x80 or more shifted by 24
// would run into the sign bit.
uint32_t U32At(const Bytes& bytes, size_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
         uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

// Overwrites four bytes, lowest first, and does not grow the vector, so offset + 4 must not pass
// its end. For example 301, which is 0x12D, is stored as 2D 01 00 00.
void PutU32At(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Zero bytes are kept in the string, so that padding can be compared as well. The range must lie
// inside the vector.
std::string Text(const Bytes& bytes, size_t offset, size_t count) {
  return std::string(bytes.begin() + offset, bytes.begin() + offset + count);
}

// Builds archive files byte by byte, independently of ResMgr, so the tests can check what
// ResMgr writes and feed it damaged files.
class ArchiveBuilder {
 public:
  explicit ArchiveBuilder(bool descriptions) : descriptions(descriptions) {
    // The text takes 13 + 69 + 2 + 80 + 2 + 1 = 167 bytes, and the zero pushed after it makes 168,
    // where the number fields begin.
    bytes = ToBytes("\r\nResMgr 1.00" + std::string(69, ' ') + "\r\n" + std::string(80, ' ') +
                    "\r\n\x1A");
    // The zero is added by itself because one at the end of the literal would be taken for its
    // terminator and lost.
    bytes.push_back(0);
    bytes.resize(kArchiveHeaderSize, 0);
    PutU32At(bytes, kHeaderDescriptionLengthOffset, descriptions ? 80 : 0);
    // With no entries yet, the first link points to the end of the header, which is also the end
    // of the file.
    PutU32At(bytes, kHeaderFirstEntryOffset, kArchiveHeaderSize);
  }

  // Name, size, next link and reserved bytes take 16 + 4 + 4 + 8 = 32; a description field adds
  // 80.
  int32_t HeaderSize() const { return descriptions ? 112 : 32; }

  // Appends a dense entry and returns its header offset.
  uint32_t Add(const std::string& name, const std::string& data,
               const std::string& description = "") {
    auto offset = static_cast<uint32_t>(bytes.size());
    Bytes header(static_cast<size_t>(HeaderSize()), 0);
    // The header starts as zeros, so a short name is padded with them. A name of more than 16
    // bytes is cut, and one of exactly 16 has no terminator.
    std::memcpy(header.data(), name.data(), std::min<size_t>(name.size(), 16));
    PutU32At(header, 16, static_cast<uint32_t>(data.size()));
    // The link gives the place right behind this entry's data, where the next one would start. An
    // entry at 184 with 5 bytes of data links to 184 + 112 + 5 = 301. For the last entry this is
    // the file size.
    PutU32At(header, 20, offset + HeaderSize() + static_cast<uint32_t>(data.size()));
    if (descriptions) {
      std::memcpy(header.data() + 32, description.data(), std::min<size_t>(description.size(), 80));
    }
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return offset;
  }

  Bytes bytes;

 private:
  bool descriptions;
};

class ResMgrTest : public ::testing::Test {
 protected:
  void Store(const Bytes& bytes) const {
    // Truncating matters where a test stores a shorter file over a longer one, as old bytes left
    // at the end would be read as part of the archive.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  Bytes Load() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Reads the whole entry from position 0, wherever earlier reads have left it. A missing entry
  // gives "<missing>", which no test stores as data.
  std::string ReadAll(ResMgr& res, const char* name) const {
    ResEntry* entry = res.FindEntry(name);
    if (entry == nullptr) {
      return "<missing>";
    }
    std::string data(entry->size, '\0');
    int32_t got = res.Read(entry, data.data(), static_cast<int32_t>(data.size()), 0);
    // Cuts the string to what was read. A negative result is taken as 0, since converted to size_t
    // it would ask for a huge string.
    data.resize(static_cast<size_t>(std::max(got, 0)));
    return data;
  }

  // The three-entry archive most tests start from: "A", "BB", "CCC".
  void StoreThree(bool descriptions = true) {
    // With descriptions the headers lie at 184, 301 and 419 and the file ends at 538, figures that
    // the expected error messages repeat. Without them the headers lie at 184, 221 and 259, and
    // the end is 298.
    ArchiveBuilder builder(descriptions);
    offsets[0] = builder.Add("A", "alpha", "first");
    offsets[1] = builder.Add("BB", "bravo!", "second");
    offsets[2] = builder.Add("CCC", "charlie", "third");
    Store(builder.bytes);
  }

  test::TempDir temp;  // removed with the fixture
  fs::path dir = temp.path();
  std::string path = (dir / "TEST.REZ").string();
  uint32_t offsets[3] = {};
};

// ---------------------------------------------------------------------------------------------
// Layout of what ResMgr writes

TEST_F(ResMgrTest, NewArchiveIsTheBareHeaderByteForByte) {
  // The second round creates over the file left by the first, so it also shows that kResCreate
  // replaces an existing archive: the description length goes from 80 to 0.
  for (int32_t keep : {1, 0}) {
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResCreate, keep, 99)) << res.Error();
    ASSERT_TRUE(res.Close()) << res.Error();

    Bytes bytes = Load();
    ASSERT_EQ(bytes.size(), 184u);
    std::string expected = "\r\nResMgr 1.00" + std::string(69, ' ') + "\r\n" +
                           std::string(80, ' ') + "\r\n\x1A" + std::string(1, '\0');
    EXPECT_EQ(Text(bytes, 0, 168), expected);
    EXPECT_EQ(U32At(bytes, 168), keep ? 80u : 0u);
    EXPECT_EQ(U32At(bytes, 172), 184u);
    EXPECT_EQ(Text(bytes, 176, 8), std::string(8, '\0'));
  }
}

TEST_F(ResMgrTest, WrittenEntriesFormADenseChainWithZeroFilledFields) {
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResCreate, 1, 99));
  ASSERT_TRUE(res.Write("GLOBAL.PAL", "12345", 5, "palette")) << res.Error();
  ASSERT_TRUE(res.Write("MAP.RAM", "xyz", 3, nullptr)) << res.Error();
  // An entry of zero bytes may come with a null data pointer.
  ASSERT_TRUE(res.Write("EMPTY", nullptr, 0, std::string(100, 'd').c_str())) << res.Error();
  ASSERT_TRUE(res.Close());

  Bytes bytes = Load();
  // Three entry headers of 112 bytes with 5, 3 and 0 bytes of data follow the archive header, 528
  // bytes in all.
  ASSERT_EQ(bytes.size(), 184u + 112 + 5 + 112 + 3 + 112);
  EXPECT_EQ(U32At(bytes, 172), 184u);
  // First entry header at 184: name zero-padded, size, next, reserved, description, data.
  EXPECT_EQ(Text(bytes, 184, 16), std::string("GLOBAL.PAL") + std::string(6, '\0'));
  EXPECT_EQ(U32At(bytes, 200), 5u);
  EXPECT_EQ(U32At(bytes, 204), 184u + 112 + 5);
  EXPECT_EQ(Text(bytes, 208, 8), std::string(8, '\0'));
  EXPECT_EQ(Text(bytes, 216, 80), "palette" + std::string(73, '\0'));
  EXPECT_EQ(Text(bytes, 296, 5), "12345");
  // Second entry: no description given, so the field is all zero.
  EXPECT_EQ(Text(bytes, 301, 16), std::string("MAP.RAM") + std::string(9, '\0'));
  EXPECT_EQ(U32At(bytes, 317), 3u);
  EXPECT_EQ(U32At(bytes, 321), 301u + 112 + 3);
  EXPECT_EQ(Text(bytes, 333, 80), std::string(80, '\0'));
  EXPECT_EQ(Text(bytes, 413, 3), "xyz");
  // Third: an over-long description keeps 79 characters and its terminator.
  EXPECT_EQ(U32At(bytes, 416 + 16), 0u);
  // The third header lies at 301 + 112 + 3 = 416. Having no data, the entry links to 416 + 112 =
  // 528, the end of the file.
  EXPECT_EQ(U32At(bytes, 416 + 20), bytes.size());
  EXPECT_EQ(Text(bytes, 416 + 32, 80), std::string(79, 'd') + std::string(1, '\0'));
}

TEST_F(ResMgrTest, ArchiveWithoutDescriptionsUses32ByteHeaders) {
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResCreate, 0, 99));
  EXPECT_EQ(res.EntryHeaderSize(), 32);
  // A description is accepted but not stored here. The comparison with the built file shows that
  // it leaves no trace.
  ASSERT_TRUE(res.Write("A", "abc", 3, "ignored"));
  ASSERT_TRUE(res.Write("B", "de", 2, nullptr));
  EXPECT_EQ(res.FindEntry("A")->description, nullptr);
  ASSERT_TRUE(res.Close());

  ArchiveBuilder expected(false);
  expected.Add("A", "abc");
  expected.Add("B", "de");
  EXPECT_EQ(Load(), expected.bytes);
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST_F(ResMgrTest, EveryModeReadsTheSameDirectoryAndData) {
  StoreThree();
  for (int32_t mode : {kResReadWrite, kResReadOnly, kResMemory}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), mode, 1, 7)) << res.Error();
    EXPECT_TRUE(res.Error().empty());
    std::vector<std::string> names;
    // The list runs in the order of the file, whatever bucket each name falls into.
    for (ResEntry* e = res.FirstEntry(); e != nullptr; e = e->next) {
      names.push_back(e->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "BB", "CCC"}));
    EXPECT_EQ(res.LastEntry()->Name(), "CCC");
    ResEntry* bb = res.FindEntry("BB");
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(bb->size, 6u);
    EXPECT_EQ(bb->headerOffset, offsets[1]);
    EXPECT_EQ(bb->nextOffset, offsets[2]);
    EXPECT_STREQ(bb->description, "second");
    EXPECT_EQ(ReadAll(res, "BB"), "bravo!");
    EXPECT_EQ(ReadAll(res, "CCC"), "charlie");
    // Only the memory mode holds the data where a pointer can lead to it. The other two must
    // answer with null and an error, although Read works in all three.
    uint8_t* data = res.GetEntryData("CCC");
    if (mode == kResMemory) {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 7), "charlie");
    } else {
      EXPECT_EQ(data, nullptr);
      EXPECT_NE(res.Error().find("needs a memory-resident archive"), std::string::npos);
    }
    EXPECT_TRUE(res.Close());
  }
}

TEST_F(ResMgrTest, SeekAndReadStayInsideTheData) {
  ArchiveBuilder builder(true);
  builder.Add("DATA", "0123456789");
  builder.Add("EMPTY", "");
  Store(builder.bytes);
  for (int32_t mode : {kResReadOnly, kResMemory}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), mode, 1, 99));
    char buffer[32] = {};

    // A fresh entry reads from 0; reads continue where the last one ended.
    EXPECT_EQ(res.Read("DATA", buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(res.Read("DATA", buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    // A count beyond the end gets only the bytes up to the end; at the end a read gets 0.
    EXPECT_EQ(res.Read("DATA", buffer, 32), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(res.Read("DATA", buffer, 32), 0);
    EXPECT_TRUE(res.Error().empty());
    // An explicit position.
    EXPECT_EQ(res.Read("DATA", buffer, 2, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(res.Read("DATA", buffer, 2, 10), 0) << "10 is where it stands: the end";
    EXPECT_TRUE(res.Error().empty());
    EXPECT_EQ(res.Read("DATA", buffer, 2, 3), 2);
    // The read of 2 bytes from 3 has left the entry at 5. Position 10 now needs a real move, which
    // is refused just as Seek refuses it.
    EXPECT_EQ(res.Read("DATA", buffer, 2, 10), 0) << "moving to the end is outside";
    EXPECT_EQ(res.Error(), path + ": Read: position 10 is outside entry \"DATA\" of 10 bytes");
    EXPECT_EQ(res.FindEntry("DATA")->position, 5u) << "a refused position changes nothing";

    // Seek must land inside the data: position == size fails, so an empty entry cannot be
    // positioned at all.
    EXPECT_TRUE(res.Seek("DATA", 9));
    // From 9 there is one byte left. Reading it leaves the position at 10, a place that reading
    // can reach but Seek cannot.
    EXPECT_EQ(res.Read("DATA", buffer, 5), 1);
    EXPECT_FALSE(res.Seek("DATA", 10));
    EXPECT_EQ(res.FindEntry("DATA")->position, 10u);
    EXPECT_FALSE(res.Seek("EMPTY", 0));
    EXPECT_EQ(res.Read("EMPTY", buffer, 5), 0);
    // The cast picks the overload that takes an entry; a bare nullptr could stand for a name as
    // well.
    EXPECT_FALSE(res.Seek(static_cast<ResEntry*>(nullptr), 0));

    // Missing names.
    EXPECT_EQ(res.FindEntry("NOPE"), nullptr);
    EXPECT_EQ(res.Error(), path + ": no such entry \"NOPE\"");
    EXPECT_EQ(res.Read("NOPE", buffer, 5), 0);
    EXPECT_FALSE(res.Seek("NOPE", 0));
    EXPECT_EQ(res.GetEntryData("NOPE"), nullptr);
    EXPECT_EQ(res.FindEntry("data"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(res.FindEntry("DATA-IS-LONGER-16"), nullptr);
    EXPECT_EQ(res.Error(),
              path + ": entry name \"DATA-IS-LONGER-16\" is longer than 15 characters");
    EXPECT_NE(res.FindEntry("DATA"), nullptr);
    EXPECT_TRUE(res.Error().empty()) << "success clears the error";
  }
}

TEST_F(ResMgrTest, LaterDuplicateWinsAndDeletingItUncoversTheEarlier) {
  ArchiveBuilder builder(true);
  uint32_t first = builder.Add("DUP", "old");
  builder.Add("X", "x");
  uint32_t second = builder.Add("DUP", "newer");
  Store(builder.bytes);

  // With one bucket all the entries share it, X among them; with 99 they can spread out. The later
  // DUP has to win in both cases.
  for (int32_t buckets : {1, 99}) {
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, buckets));
    EXPECT_EQ(res.FindEntry("DUP")->headerOffset, second);
    EXPECT_EQ(ReadAll(res, "DUP"), "newer");
  }
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
  // Delete takes the entry that FindEntry would give, the later one. The earlier DUP was in the
  // chain all along, so it is found from then on, and also after the archive has been opened
  // again.
  ASSERT_TRUE(res.Delete("DUP"));
  EXPECT_EQ(res.FindEntry("DUP")->headerOffset, first);
  ASSERT_TRUE(res.Close());
  ASSERT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99));
  EXPECT_EQ(ReadAll(res, "DUP"), "old");
}

// A description field of 80 non-zero bytes has no terminator in the file; the copy has one.
TEST_F(ResMgrTest, UnterminatedDescriptionIsStillASafeString) {
  ArchiveBuilder builder(true);
  builder.Add("A", "a", std::string(80, 'z'));
  Store(builder.bytes);
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResMemory, 1, 99));
  EXPECT_EQ(std::string(res.FindEntry("A")->description), std::string(80, 'z'));
}

// Existing archives are read with their own layout whatever keepDescriptions says, and writes
// into them keep that layout.
TEST_F(ResMgrTest, ExistingArchiveKeepsItsOwnDescriptionLayout) {
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "archive with descriptions" : "archive without");
    StoreThree(stored);
    for (int32_t mode : {kResReadWrite, kResReadOnly, kResMemory}) {
      ResMgr res;
      // The argument is the opposite of what the file has, so a layout taken from the argument
      // instead of the file would show.
      ASSERT_TRUE(res.Open(path.c_str(), mode, stored ? 0 : 1, 99)) << res.Error();
      EXPECT_EQ(res.DescriptionLength(), stored ? 80 : 0);
      EXPECT_EQ(res.EntryHeaderSize(), stored ? 112 : 32);
      EXPECT_EQ(ReadAll(res, "CCC"), "charlie");
      if (stored) {
        EXPECT_STREQ(res.FindEntry("A")->description, "first");
      } else {
        EXPECT_EQ(res.FindEntry("A")->description, nullptr);
      }
    }
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, stored ? 0 : 1, 99));
    ASSERT_TRUE(res.Write("NEW", "data", 4, "note"));
    ASSERT_TRUE(res.Close());
    Bytes bytes = Load();
    // The builder drops the texts when stored is false, so the same four calls describe both
    // layouts.
    ArchiveBuilder expected(stored);
    expected.Add("A", "alpha", "first");
    expected.Add("BB", "bravo!", "second");
    expected.Add("CCC", "charlie", "third");
    expected.Add("NEW", "data", "note");
    EXPECT_EQ(bytes, expected.bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// Write and Delete

TEST_F(ResMgrTest, WriteNotLargerRewritesInPlaceAndLeavesSlack) {
  StoreThree();
  Bytes before = Load();
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
  char buffer[8];
  ASSERT_EQ(res.Read("BB", buffer, 4), 4);  // position 4, past the shorter data below

  ASSERT_TRUE(res.Write("BB", "BRAVO!", 6, "same size"));
  // Two bytes go where six were: the size falls to 2, while CCC stays at 419 and the link to it is
  // unchanged.
  ASSERT_TRUE(res.Write("BB", "ok", 2, nullptr));
  ResEntry* bb = res.FindEntry("BB");
  EXPECT_EQ(bb->headerOffset, offsets[1]);
  EXPECT_EQ(bb->nextOffset, offsets[2]) << "the slack stays inside the chain";
  EXPECT_EQ(bb->size, 2u);
  EXPECT_EQ(bb->description, nullptr) << "a rewrite without a text keeps no description";
  // The write must have set the position back to 0. Left at 4, it would lie beyond the 2 bytes the
  // entry now holds.
  EXPECT_EQ(res.Read("BB", buffer, 8), 2) << "the rewritten data reads from its start";
  EXPECT_EQ(std::string(buffer, 2), "ok");
  ASSERT_TRUE(res.Close());

  Bytes after = Load();
  ASSERT_EQ(after.size(), before.size());
  uint32_t at = offsets[1];
  EXPECT_EQ(U32At(after, at + 16), 2u);
  EXPECT_EQ(U32At(after, at + 20), offsets[2]);
  EXPECT_EQ(Text(after, at + 32, 80), std::string(80, '\0'));
  EXPECT_EQ(Text(after, at + 112, 6), "okAVO!") << "old tail left as slack";
  // Nothing else changed.
  after[at + 16] = before[at + 16];
  // Puts back the 80 bytes of description and the 6 of data. If the files are equal after that,
  // the two writes touched nothing outside this entry's size, description and data.
  std::copy(before.begin() + at + 32, before.begin() + at + 112 + 6, after.begin() + at + 32);
  EXPECT_EQ(after, before);

  ASSERT_TRUE(res.Open(path.c_str(), kResMemory, 1, 99));
  EXPECT_EQ(ReadAll(res, "BB"), "ok");
  EXPECT_EQ(ReadAll(res, "CCC"), "charlie");
}

TEST_F(ResMgrTest, WriteOneByteLongerMovesTheEntryToTheEnd) {
  struct Case {
    const char* name;
    const char* data;
    uint32_t linkOffset;  // where the link that led to the old copy lives
  };
  // Stored once ahead of the loop because the table below reads offsets, which StoreThree fills.
  // The loop stores the file again, so that each case starts from the unchanged archive.
  StoreThree();
  const Case cases[] = {
      {"A", "alpha+", kHeaderFirstEntryOffset},  // first: the archive header is relinked
      {"BB", "bravo!+", offsets[0] + 20},        // middle: its predecessor is relinked
      {"CCC", "charlie+", offsets[1] + 20},      // last
  };
  for (int which = 0; which < 3; ++which) {
    const Case& c = cases[which];
    SCOPED_TRACE(c.name);
    StoreThree();
    Bytes before = Load();
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
    ASSERT_TRUE(res.Write(c.name, c.data, static_cast<uint32_t>(std::strlen(c.data)), "moved"));
    ResEntry* moved = res.FindEntry(c.name);
    // The new copy starts at the old end of the file. This holds for CCC too: although it is the
    // last entry, it is written anew rather than extended in place.
    EXPECT_EQ(moved->headerOffset, before.size());
    EXPECT_EQ(res.LastEntry(), moved);
    ASSERT_TRUE(res.Close());

    Bytes after = Load();
    ArchiveBuilder tail(true);
    tail.bytes = before;
    tail.Add(c.name, c.data, "moved");
    // The old copy keeps its bytes but leaves the chain: the link that led to it now leads to what
    // followed it. For A that is 301 and for BB 419. For CCC it is 538, the former end of the
    // file, where the new copy begins. In the other two cases CCC's own link already holds 538 and
    // so reaches the new entry without being rewritten.
    uint32_t oldNext = which < 2 ? offsets[which + 1] : static_cast<uint32_t>(before.size());
    PutU32At(tail.bytes, c.linkOffset, oldNext);
    EXPECT_EQ(after, tail.bytes);

    ASSERT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99));
    std::vector<std::string> names;
    for (ResEntry* e = res.FirstEntry(); e != nullptr; e = e->next) {
      names.push_back(e->Name());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), c.name);
    EXPECT_EQ(ReadAll(res, c.name), c.data);
  }
}

TEST_F(ResMgrTest, DeleteRelinksThroughHeaderOrPredecessor) {
  for (int which = 0; which < 3; ++which) {
    const char* names[] = {"A", "BB", "CCC"};
    SCOPED_TRACE(names[which]);
    StoreThree();
    Bytes expected = Load();
    uint32_t link = which == 0 ? kHeaderFirstEntryOffset : offsets[which - 1] + 20;
    // Deleting changes one link and leaves the entry's bytes in the file. Without A the archive
    // header links to 301, without BB the link in A becomes 419, and without CCC the link in BB
    // becomes 538, the file size, which ends the chain there.
    PutU32At(expected, link, which < 2 ? offsets[which + 1] : expected.size());

    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
    ASSERT_TRUE(res.Delete(names[which])) << res.Error();
    EXPECT_EQ(res.FindEntry(names[which]), nullptr);
    EXPECT_FALSE(res.Delete(names[which]));
    EXPECT_EQ(res.Error(), path + ": no such entry \"" + names[which] + "\"");
    ASSERT_TRUE(res.Close());
    EXPECT_EQ(Load(), expected);

    ASSERT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99));
    int count = 0;
    for (ResEntry* e = res.FirstEntry(); e != nullptr; e = e->next) {
      EXPECT_NE(e->Name(), names[which]);
      ++count;
    }
    EXPECT_EQ(count, 2);
  }
}

TEST_F(ResMgrTest, DeletingEveryEntryThenWritingAgain) {
  StoreThree();
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
  // The order covers different links: BB is unlinked through A, then A through the archive header,
  // and CCC, by then both first and last, through the header again.
  ASSERT_TRUE(res.Delete("BB"));
  ASSERT_TRUE(res.Delete("A"));
  ASSERT_TRUE(res.Delete("CCC"));
  EXPECT_EQ(res.FirstEntry(), nullptr);
  EXPECT_EQ(res.LastEntry(), nullptr);
  // With no entry left to link from, the archive header has to lead to the new one, or it would be
  // lost when the archive is opened again.
  ASSERT_TRUE(res.Write("NEW", "n", 1, nullptr));
  ASSERT_TRUE(res.Close());
  ASSERT_TRUE(res.Open(path.c_str(), kResMemory, 1, 99));
  EXPECT_EQ(res.FirstEntry(), res.LastEntry());
  EXPECT_EQ(ReadAll(res, "NEW"), "n");
}

TEST_F(ResMgrTest, WriteAndDeleteAreRefusedWithoutWriteAccess) {
  StoreThree();
  Bytes before = Load();
  for (int32_t mode : {kResReadOnly, kResMemory}) {
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), mode, 1, 99));
    EXPECT_FALSE(res.Write("A", "x", 1, nullptr));
    std::string why = mode == kResReadOnly ? "open read-only (mode 1)" : "memory-resident (mode 3)";
    EXPECT_EQ(res.Error(), path + ": Write refused: the archive is " + why);
    EXPECT_FALSE(res.Write("NEW", "x", 1, nullptr));
    EXPECT_FALSE(res.Delete("A"));
    EXPECT_EQ(res.Error(), path + ": Delete refused: the archive is " + why);
    EXPECT_NE(res.FindEntry("A"), nullptr);
  }
  // A ResMgr that was never opened refuses in the same way, without a file to name.
  ResMgr closed;
  EXPECT_FALSE(closed.Write("A", "x", 1, nullptr));
  EXPECT_EQ(closed.FindEntry("A"), nullptr);
  EXPECT_EQ(Load(), before);
}

TEST_F(ResMgrTest, WriteRefusesBadNames) {
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResCreate, 1, 99));
  EXPECT_FALSE(res.Write("", "x", 1, nullptr));
  EXPECT_EQ(res.Error(), path + ": empty entry name");
  EXPECT_FALSE(res.Write(nullptr, "x", 1, nullptr));
  // The name field has 16 bytes, one of which is kept for the terminating zero. So 16 characters
  // are one too many, and the 15 used below are the most that fit.
  EXPECT_FALSE(res.Write("SIXTEEN-CHARS-XX", "x", 1, nullptr));
  EXPECT_EQ(res.Error(), path + ": entry name \"SIXTEEN-CHARS-XX\" is longer than 15 characters");
  // Null data is refused as soon as there is a byte to store; only a size of 0 may go with it.
  EXPECT_FALSE(res.Write("A", nullptr, 1, nullptr));
  EXPECT_TRUE(res.Write("FIFTEEN-CHARS-X", "x", 1, nullptr));
  ASSERT_TRUE(res.Close());
  // Only the accepted write has added anything: one entry header and one byte of data.
  EXPECT_EQ(Load().size(), 184u + 112 + 1);
}

#if defined(__linux__)
// A full disk in the middle of an append: the old copy stays linked and the file is cut back,
// so the archive opens as before. The file size limit stands in for the full disk.
TEST_F(ResMgrTest, FailedAppendLeavesTheArchiveAsItWas) {
  StoreThree();
  Bytes before = Load();
  ResMgr res;
  ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error instead, as it would on a full disk.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 150 bytes
  // leave room for the 112-byte entry header and 38 of the 4000 data bytes, so the append fails
  // part of the way through.
  small.rlim_cur = before.size() + 150;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string big(4000, 'b');
  bool written = res.Write("BB", big.data(), static_cast<uint32_t>(big.size()), nullptr);
  // Limit and signal handling hold for the whole process, so both are put back before the checks.
  // The write of "D" further down needs the room too.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(res.Error().find(path + ": appending \"BB\" at offset " +
                             std::to_string(before.size()) + " failed"),
            std::string::npos)
      << res.Error();
  // The entry in memory must still describe the old copy. Had it been changed before the append
  // was complete, this would read from the part that was cut off.
  EXPECT_EQ(ReadAll(res, "BB"), "bravo!");
  EXPECT_EQ(res.LastEntry()->Name(), "CCC");
  ASSERT_TRUE(res.Write("D", "d", 1, nullptr)) << "the archive goes on working";
  ASSERT_TRUE(res.Close());

  ASSERT_TRUE(res.Open(path.c_str(), kResMemory, 1, 99)) << res.Error();
  EXPECT_EQ(ReadAll(res, "BB"), "bravo!");
  EXPECT_EQ(ReadAll(res, "D"), "d");
  // D starts exactly at the old end of the file, so nothing of the failed append was left in
  // between.
  EXPECT_EQ(res.FindEntry("D")->headerOffset, before.size());
}
#endif

// ---------------------------------------------------------------------------------------------
// Damaged and unusable files

struct DamageCase {
  const char* what;
  // A plain function pointer, which the lambdas below convert to because they capture nothing. It
  // gets the file's bytes and the offsets that StoreThree filled in.
  void (*damage)(Bytes& bytes, const uint32_t offsets[3]);
  std::string message;  // after "FILE: "
};

TEST_F(ResMgrTest, DamagedArchivesFailToOpenWithAClearMessage) {
  // The figures in the messages follow from the StoreThree layout, with headers at 184, 301 and
  // 419 and the end at 538; entries are counted from 0. In an entry header the size is at 16 and
  // the link at 20. For example, A's data runs from 184 + 112 = 296 up to 301, so a link to 184 +
  // 113 = 297 points into it.
  const DamageCase cases[] = {
      {"link points back", [](Bytes& b, const uint32_t o[3]) { PutU32At(b, o[1] + 20, 120); },
       "corrupt archive: entry 1 at offset 301 points to 120"},
      {"link points at itself", [](Bytes& b, const uint32_t o[3]) { PutU32At(b, o[2] + 20, o[2]); },
       "corrupt archive: entry 2 at offset 419 points to 419"},
      {"link points past the end",
       [](Bytes& b, const uint32_t o[3]) { PutU32At(b, o[2] + 20, o[2] + 120); },
       "corrupt archive: entry 2 at offset 419 points to 539"},
      {"link points into its own data",
       [](Bytes& b, const uint32_t o[3]) { PutU32At(b, o[0] + 20, o[0] + 113); },
       "corrupt archive: entry 0 at offset 184 points to 297, inside its own data"},
      {"size reaches past the end",
       [](Bytes& b, const uint32_t o[3]) { PutU32At(b, o[1] + 16, 5000); },
       "truncated archive: entry 1 at offset 301 (\"BB\") declares 5000 bytes of data, reaching "
       "past the end of the file (538 bytes)"},
      {"file cut inside the data", [](Bytes& b, const uint32_t*) { b.resize(b.size() - 3); },
       "truncated archive: entry 2 at offset 419 (\"CCC\") declares 7 bytes of data, reaching "
       "past the end of the file (535 bytes)"},
      {"file cut inside an entry header",
       [](Bytes& b, const uint32_t o[3]) { b.resize(o[2] + 50); },
       "truncated archive: entry 2 at offset 419 has only 50 of 112 header bytes"},
      {"trailing bytes too short for a header",
       [](Bytes& b, const uint32_t*) { b.insert(b.end(), 20, 0); },
       "truncated archive: entry 3 at offset 538 has only 20 of 112 header bytes"},
      {"first entry past the end",
       [](Bytes& b, const uint32_t*) { PutU32At(b, kHeaderFirstEntryOffset, 9999); },
       "corrupt archive: first entry offset 9999 points past the end of the file (538 bytes)"},
      {"first entry inside the header",
       [](Bytes& b, const uint32_t*) { PutU32At(b, kHeaderFirstEntryOffset, 0); },
       "corrupt archive: first entry offset 0 lies inside the archive header"},
      {"unknown description length",
       [](Bytes& b, const uint32_t*) { PutU32At(b, kHeaderDescriptionLengthOffset, 7); },
       "not a resource archive: description length field is 7, expected 0 or 80"},
      {"shorter than a header", [](Bytes& b, const uint32_t*) { b.resize(183); },
       "too short for an archive: 183 of 184 header bytes"},
  };
  // The case with trailing bytes works through the rule for the end of the chain: CCC links to
  // 538, which was the file size. With 20 bytes added it no longer is, so the link is followed to
  // a fourth entry, whose header is incomplete.
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    StoreThree();
    Bytes bytes = Load();
    c.damage(bytes, offsets);
    Store(bytes);
    for (int32_t mode : {kResReadWrite, kResReadOnly, kResMemory}) {
      SCOPED_TRACE("mode " + std::to_string(mode));
      ResMgr res;
      EXPECT_FALSE(res.Open(path.c_str(), mode, 1, 99));
      EXPECT_EQ(res.Error(), path + ": " + c.message);
      EXPECT_FALSE(res.IsOpen());
      // BB's damage is found only after A has been read, so Open has to drop the entries it has
      // already listed.
      EXPECT_EQ(res.FirstEntry(), nullptr);
      EXPECT_EQ(Load(), bytes) << "a failed Open leaves the file alone";
    }
  }
}

TEST_F(ResMgrTest, UnusableFilesAndArgumentsFailToOpen) {
  ResMgr res;
  // The one ResMgr serves for all the refused calls, so each of them must leave it fit for the
  // next Open, the last of which succeeds.
  EXPECT_FALSE(res.Open((dir / "MISSING.REZ").c_str(), kResMemory, 1, 99));
  EXPECT_EQ(res.Error(),
            (dir / "MISSING.REZ").string() + ": cannot open: No such file or directory");
  EXPECT_FALSE(res.Open((dir / "MISSING.REZ").c_str(), kResReadOnly, 1, 99));
  EXPECT_FALSE(res.Open("", kResReadOnly, 1, 99));
  EXPECT_EQ(res.Error(), "archive: no archive file name given");
  // On Linux a directory can be opened for reading and fails only once it is read, so it gets a
  // message of its own, the same in each mode.
  for (int32_t mode : {kResReadWrite, kResReadOnly, kResMemory}) {
    EXPECT_FALSE(res.Open(dir.c_str(), mode, 1, 99));
    EXPECT_EQ(res.Error(), dir.string() + ": is a directory, not an archive") << "mode " << mode;
  }

  Store({});
  EXPECT_FALSE(res.Open(path.c_str(), kResMemory, 1, 99));
  EXPECT_EQ(res.Error(), path + ": the file is empty");
  // With 100 bytes the length alone decides: the message tells of missing header bytes, not of the
  // contents.
  Store(Bytes(100, ' '));
  EXPECT_FALSE(res.Open(path.c_str(), kResMemory, 1, 99));
  EXPECT_EQ(res.Error(), path + ": too short for an archive: 100 of 184 header bytes");

  StoreThree();
  EXPECT_FALSE(res.Open(path.c_str(), 4, 1, 99));
  EXPECT_EQ(res.Error(), path + ": unknown open mode 4");
  EXPECT_FALSE(res.Open(path.c_str(), kResReadOnly, 1, 0));
  EXPECT_EQ(res.Error(), path + ": bucket count 0 is not positive");
  ASSERT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99));
  EXPECT_FALSE(res.Open(path.c_str(), kResReadOnly, 1, 99));
  EXPECT_NE(res.FindEntry("A"), nullptr) << "the open archive is kept";
  EXPECT_TRUE(res.Close());
  EXPECT_TRUE(res.Close()) << "closing twice is harmless";
}

#if defined(__linux__)
// Listing /proc/self/fd opens a descriptor itself, which is counted too. A single count is
// therefore one too high, and only the difference between two calls has a meaning.
size_t OpenDescriptors() {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Leaks of memory are the sanitizer build's to find; leaked streams are counted here.
TEST_F(ResMgrTest, FailedOpenAndDestructorCloseTheFile) {
  StoreThree();
  Bytes bytes = Load();
  // The link in BB points back to 120, so Open fails only after it has opened the file and read
  // entries from it, the point where a stream could be left open.
  PutU32At(bytes, offsets[1] + 20, 120);
  Store(bytes);
  size_t before = OpenDescriptors();
  for (int32_t mode : {kResReadWrite, kResReadOnly, kResMemory}) {
    ResMgr res;
    EXPECT_FALSE(res.Open(path.c_str(), mode, 1, 99));
    EXPECT_EQ(OpenDescriptors(), before);
  }
  StoreThree();
  {
    ResMgr res;
    ASSERT_TRUE(res.Open(path.c_str(), kResReadWrite, 1, 99));
    // This ResMgr is never closed by a call. The block ends right after the check, so the count
    // below shows that the destructor has closed the file.
    EXPECT_EQ(OpenDescriptors(), before + 1);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}
#endif

}  // namespace
}  // namespace vavodor
