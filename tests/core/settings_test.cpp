/*
 * Checks a store of typed settings through its whole life: values set in memory, written to a
 * sealed text file and read back. Most tests write with one Settings object and read with a second
 * on the same path, so what is compared has really gone through the file. The fixture gives each
 * test a temporary folder and gathers the warnings logged meanwhile. Failure tests look at three
 * things together: the returned result, what is left on disk and how many warnings came. Hand-made
 * files are sealed by code of this file, apart from the class under test.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "core/log.h"

namespace nh {
namespace {

namespace fs = std::filesystem;

// Opened as binary so that nothing is translated. A file that cannot be opened gives an empty
// string, the same as an empty file, so existence has to be checked separately.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The string is written by its length, so zero bytes survive, and
// the stream is closed on return, before a Settings object opens the file.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Seals a hand-written body the way the file format does, so a test can state a file literally.
std::string sealed(const std::string& body, const std::string& header = "nighthouse-settings 1") {
    // FNV-1a in 64 bits, computed over the body alone. The header is not covered, so a changed
    // version line must be caught by reading the header itself.
    uint64_t h = 14695981039346656037ull;
    size_t lines = 0;
    // The bytes are taken as unsigned; a signed char above 0x7f would be sign-extended and change
    // the upper bits of the hash.
    for (unsigned char c : body) {
        // The byte is mixed in before the multiplication, the order that makes this the 1a
        // variant. Overflow simply wraps, as is defined for unsigned numbers.
        h = (h ^ c) * 1099511628211ull;
        lines += c == '\n';
    }
    // Wide enough for the longest end line: 20 digits of count, 16 of checksum and the fixed text
    // come to 51 bytes with the closing zero.
    char end[64];
    std::snprintf(end, sizeof end, "end %zu fnv1a64=%016llx\n", lines, static_cast<unsigned long long>(h));
    return header + "\n" + body + end;
}

// A fresh folder per test, and a recorder of the warnings the settings log.
// A numbered key ("k0", "k1"...).
std::string key(char prefix, size_t i) {
    std::string k(1, prefix);
    k += std::to_string(i);
    return k;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, which is why it gets the string's own
        // writable buffer and the folder is read from it afterwards.
        std::string pattern = ::testing::TempDir() + "settings_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = (dir / "settings.txt").string();
        // The sink writes into this fixture, so TearDown has to remove it before the object goes;
        // a later warning would otherwise be written into a dead vector.
        sink = log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) warnings.push_back(line);
        });
    }
    void TearDown() override {
        log::removeSink(sink);
        fs::remove_all(dir);
    }

    fs::path dir;
    std::string file;
    std::vector<std::string> warnings;
    int sink = 0;
};

// Keys and strings a careless escaper would break.
const std::vector<std::string> kAwkward = {
    "",
    "MusicOn",
    "a=b",
    "==",
    "line\nbreak",
    "tab\there",
    "cr\rlf\r\n",
    "back\\slash",
    "trailing\\",
    "\\n not a newline",
    "\\x41",
    " spaced out ",
    "\x01\x1f\x7f",
    std::string("nul\0inside", 10),
    "ünïcødé ключ",
    "\xff\xfe not utf-8",
};

TEST_F(SettingsFileTest, AwkwardKeysAndStringsRoundTrip) {
    Settings out(file);
    for (size_t i = 0; i < kAwkward.size(); ++i) {
        // The list is paired with itself in reverse, so each string serves once as a key and once
        // as a value. The empty key, at index 0, gets the last string.
        out.setString(kAwkward[i], kAwkward[kAwkward.size() - 1 - i]);
        // The prefix keeps these apart from the string keys, since one key holds one type. The
        // numbers run from -3 to 12 and so cover both signs and zero.
        out.setInt("int " + kAwkward[i], static_cast<int>(i) - 3);
    }
    ASSERT_TRUE(out.save());

    Settings in(file);
    ASSERT_TRUE(in.load());
    for (size_t i = 0; i < kAwkward.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(kAwkward[i]));
        // The defaults, "missing" here and 99 below, are none of the stored values, so a lost key
        // cannot pass for a found one.
        EXPECT_EQ(in.getString(kAwkward[i], "missing"), kAwkward[kAwkward.size() - 1 - i]);
        EXPECT_EQ(in.getInt("int " + kAwkward[i], 99), static_cast<int>(i) - 3);
    }
    EXPECT_TRUE(warnings.empty());
}

// A recording carries the settings as single lines; awkward keys and values, and floats, must come
// back unchanged through them, and a line the file could not hold is refused.
TEST(Settings, LinesCarryEveryValueAndBadLinesAreRefused) {
    Settings out;
    for (size_t i = 0; i < kAwkward.size(); ++i) {
        out.setString(kAwkward[i], kAwkward[kAwkward.size() - 1 - i]);
        out.setInt("int " + kAwkward[i], static_cast<int>(i) - 3);
    }
    out.setFloat("third", 1.0f / 3.0f);
    Settings in;
    // Each line must stand alone, so a line break inside a key or value has to be escaped.
    // Comparing both line lists afterwards covers keys, types and order at once.
    for (const std::string& line : out.lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        std::string why;
        EXPECT_TRUE(in.addLine(line, why)) << line << ": " << why;
    }
    EXPECT_EQ(in.lines(), out.lines());
    EXPECT_EQ(in.getFloat("third"), 1.0f / 3.0f);
    for (size_t i = 0; i < kAwkward.size(); ++i)
        EXPECT_EQ(in.getString(kAwkward[i], "missing"), kAwkward[kAwkward.size() - 1 - i]);

    // By now the target holds the float "third", so the last row is refused although its type
    // differs: a key may come only once, whatever its type. The row with two lines is refused
    // whole, and since no row stores "key", each is judged for its own fault.
    const std::pair<std::string, std::string> bad[] = {
        {"x key=1", "unknown line"}, {"i key=one", "bad whole number"},
        {"f key=", "bad number"},    {"i key=1\ni other=2", "not one line"},
        {"i third=1", "key twice"},
    };
    for (const auto& [line, reason] : bad) {
        std::string why;
        EXPECT_FALSE(in.addLine(line, why)) << line;
        EXPECT_EQ(why, reason) << line;
    }
    EXPECT_EQ(in.getFloat("third"), 1.0f / 3.0f) << "a refused line changes nothing";
}

TEST_F(SettingsFileTest, IntsRoundTripAtTheLimits) {
    const std::vector<int> values = {0, 1, -1, std::numeric_limits<int>::max(),
                                     std::numeric_limits<int>::min()};
    Settings out(file);
    // The index makes the keys k0 to k4. The default of 7 used for reading is not among the
    // values.
    for (size_t i = 0; i < values.size(); ++i) out.setInt(key('k', i), values[i]);
    ASSERT_TRUE(out.save());
    Settings in(file);
    ASSERT_TRUE(in.load());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(in.getInt(key('k', i), 7), values[i]);
}

TEST_F(SettingsFileTest, FloatsRoundTripBitForBit) {
    const std::vector<float> values = {
        0.5f,
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        std::nextafter(1.0f, 2.0f),
        123456789.0f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    Settings out(file);
    for (size_t i = 0; i < values.size(); ++i) out.setFloat(key('f', i), values[i]);
    // Kept out of the list because NaN is checked only for being NaN, not for its exact bits.
    out.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(out.save());

    Settings in(file);
    ASSERT_TRUE(in.load());
    for (size_t i = 0; i < values.size(); ++i) {
        float got = in.getFloat(key('f', i), 42.0f);
        // Bits are compared instead of numbers, because -0.0f == 0.0f would hide a lost sign.
        uint32_t want, have;
        std::memcpy(&want, &values[i], 4);
        std::memcpy(&have, &got, 4);
        EXPECT_EQ(have, want) << "value " << values[i] << " came back as " << got;
    }
    EXPECT_TRUE(std::isnan(in.getFloat("nan", 0)));
}

TEST_F(SettingsFileTest, OutputIsSortedAndIndependentOfInsertionOrder) {
    Settings a(file);
    a.setInt("MusicOn", 1);
    a.setFloat("Sensitivity", 2.5f);
    a.setString("Name", "x");
    ASSERT_TRUE(a.save());
    std::string first = readBytes(file);

    // The same three settings in the opposite order must give the same bytes.
    Settings b(file);
    b.setString("Name", "x");
    b.setFloat("Sensitivity", 2.5f);
    b.setInt("MusicOn", 1);
    ASSERT_TRUE(b.save());
    EXPECT_EQ(readBytes(file), first);
    // The order is by key and not by the type letter in front: the int MusicOn comes first and the
    // float Sensitivity last, though f sorts before i.
    EXPECT_LT(first.find("MusicOn"), first.find("Name"));
    EXPECT_LT(first.find("Name"), first.find("Sensitivity"));
}

// The format is written literally here so that a change to it is a deliberate one.
TEST_F(SettingsFileTest, ReadsAHandWrittenFile) {
    // An equals sign inside a key is escaped, because the first bare one ends the key; in the
    // value it may stand as it is. The lines are not in sorted order, so reading does not depend
    // on the order that saving produces.
    writeBytes(file, sealed("f Sensitivity=0.75\n"
                            "i intro_already_played=1\n"
                            "s a\\=b=x\\ty\\\\z\\x01=\n"));
    Settings s(file);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.getFloat("Sensitivity", 0), 0.75f);
    EXPECT_EQ(s.getInt("intro_already_played", 0), 1);
    EXPECT_EQ(s.getString("a=b"), "x\ty\\z\x01=");
    EXPECT_TRUE(warnings.empty());
}

TEST(Settings, TypeMismatchGivesTheDefault) {
    Settings s;
    s.setInt("MusicOn", 1);
    s.setFloat("Sensitivity", 0.5f);
    s.setString("Name", "7");

    // There is no conversion between types, not even from int to float, and the string "7" is not
    // read as a number. A mismatch looks to the caller just like a missing key, while hasKey still
    // reports the key.
    EXPECT_EQ(s.getFloat("MusicOn", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("MusicOn", "def"), "def");
    EXPECT_EQ(s.getInt("Sensitivity", -1), -1);
    EXPECT_EQ(s.getInt("Name", -1), -1);
    EXPECT_EQ(s.getInt("Missing", 3), 3);
    EXPECT_TRUE(s.hasKey("MusicOn"));

    // Setting another type replaces the old one.
    s.setFloat("MusicOn", 1.5f);
    EXPECT_EQ(s.getInt("MusicOn", -1), -1);
    EXPECT_EQ(s.getFloat("MusicOn", 0), 1.5f);
}

TEST_F(SettingsFileTest, DeletedKeysStayDeletedAfterSaving) {
    Settings s(file);
    s.setInt("AcceptPP", 1);
    s.setInt("MutePreference", 0);
    s.setFloat("Sensitivity", 1);
    ASSERT_TRUE(s.save());

    s.deleteKey("AcceptPP");
    // Deleting a key that does not exist is allowed and changes nothing.
    s.deleteKey("NeverThere");
    EXPECT_FALSE(s.hasKey("AcceptPP"));
    EXPECT_EQ(s.getInt("AcceptPP", 5), 5);
    ASSERT_TRUE(s.save());

    Settings reread(file);
    ASSERT_TRUE(reread.load());
    EXPECT_FALSE(reread.hasKey("AcceptPP"));
    EXPECT_TRUE(reread.hasKey("MutePreference"));

    // An emptied store is still saved as a valid file, which loads without any key.
    reread.deleteAll();
    EXPECT_FALSE(reread.hasKey("Sensitivity"));
    ASSERT_TRUE(reread.save());
    Settings empty(file);
    ASSERT_TRUE(empty.load());
    EXPECT_FALSE(empty.hasKey("MutePreference"));
}

TEST_F(SettingsFileTest, DirtyTracksUnsavedChanges) {
    Settings s(file);
    EXPECT_FALSE(s.dirty());
    s.setInt("MusicOn", 1);
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(s.dirty());

    // Setting the value already held and deleting an absent key leave the store clean; only a real
    // change calls for a save.
    s.setInt("MusicOn", 1);
    s.deleteKey("NeverThere");
    EXPECT_FALSE(s.dirty()) << "no real change";
    s.setFloat("MusicOn", 1);
    EXPECT_TRUE(s.dirty()) << "same number, other type";
    ASSERT_TRUE(s.save());
    // The unsaved -1 is dropped by the load, which puts back the 1.0 from the file and clears the
    // dirty mark.
    s.setFloat("MusicOn", -1);
    ASSERT_TRUE(s.load());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.getFloat("MusicOn", 0), 1.0f);
}

TEST_F(SettingsFileTest, MissingFileStartsEmptyWithoutAWarning) {
    Settings s(file);
    // Shows that loading replaces what is in memory even when there is no file. A missing file
    // counts as success and is not created by loading.
    s.setInt("Stale", 1);
    EXPECT_TRUE(s.load());
    EXPECT_FALSE(s.hasKey("Stale"));
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(file + ".bad"));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsFileTest, LeftoverTempFileFromACrashIsIgnored) {
    Settings s(file);
    s.setInt("MusicOn", 1);
    ASSERT_TRUE(s.save());
    // A temporary file cut off in the middle of a line, beside a complete settings file. Loading
    // removes it and takes the values from the real file.
    writeBytes(file + ".tmp", "nighthouse-settings 1\ni Mus");

    Settings reread(file);
    ASSERT_TRUE(reread.load());
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "a stale temporary file goes at the next start";
    EXPECT_EQ(reread.getInt("MusicOn", 0), 1);
    reread.setInt("MusicOn", 2);
    ASSERT_TRUE(reread.save());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_TRUE(warnings.empty());
}

// One line of each type; the damaged variants below are made from it.
std::string goodFile() {
    return sealed("i MusicOn=1\n"
                  "f Sensitivity=0.5\n"
                  "s Name=Ann\n");
}

TEST_F(SettingsFileTest, DamagedFileStartsEmptyAndIsKeptAside) {
    const std::string good = goodFile();
    std::string flipped = good;
    // Turns the 0 of 0.5 into a 1. The line still reads as a proper number, 1.5, so only the
    // checksum can give the damage away.
    flipped[good.find("0.5")] ^= 0x01;
    std::string lostNewline = good;
    // Joins the first two lines, which changes both the line count and the checksum.
    lostNewline.erase(good.find("\nf "), 1);
    std::string version2 = good;
    // The body and its end line stay correct; only the version in the header differs, which the
    // checksum does not cover.
    version2.replace(0, std::strlen("nighthouse-settings 1"), "nighthouse-settings 2");

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The sealed rows carry a right count and checksum, so it is the reading of the lines that
    // must refuse them. The cut in the end line takes its line break and the last four digits of
    // the checksum.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header only", "nighthouse-settings 1\n"},
        {"header without newline", "nighthouse-settings 1"},
        {"truncated mid-body", good.substr(0, good.find("Sensitivity") + 4)},
        {"truncated in the end line", good.substr(0, good.size() - 5)},
        {"end line without newline", good.substr(0, good.size() - 1)},
        {"flipped byte", flipped},
        {"lost line break", lostNewline},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"wrong version", version2},
        {"sealed but unknown type", sealed("x MusicOn=1\n")},
        {"sealed but key twice", sealed("i MusicOn=1\ni MusicOn=2\n")},
        {"sealed but bad number", sealed("i MusicOn=1.5\n")},
        {"sealed but bad escape", sealed("s Name=\\q\n")},
        {"sealed but no separator", sealed("s Name\n")},
        {"trailing bytes after the end line", good + "i More=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.bytes);
        // An older file kept aside must give way to the newer damaged one.
        writeBytes(file + ".bad", "an older damaged file");
        warnings.clear();

        Settings s(file);
        s.setInt("Stale", 1);
        EXPECT_FALSE(s.load());
        EXPECT_FALSE(s.hasKey("Stale"));
        // Nothing is kept from the lines before the fault: with the key given twice, the first
        // MusicOn is not kept either.
        EXPECT_FALSE(s.hasKey("MusicOn"));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readBytes(file + ".bad"), c.bytes);
        // Must stop the test on failure, because the next line reads the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
    }
}

TEST_F(SettingsFileTest, InterruptedSaveKeepsThePreviousFile) {
    struct Case {
        SaveStep failAt;
        // Once the rename is done the new file is in place; only its durability is in doubt.
        bool newFileInPlace;
    };
    const std::vector<Case> cases = {
        {SaveStep::OpenTemp, false}, {SaveStep::Write, false},     {SaveStep::SyncFile, false},
        {SaveStep::Rename, false},   {SaveStep::SyncFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failAt));
        // Each row starts again from a file with known old values, whatever the row before left
        // behind.
        fs::remove(file);
        Settings old(file);
        old.setInt("MusicOn", 1);
        old.setFloat("Sensitivity", 0.5f);
        ASSERT_TRUE(old.save());
        warnings.clear();

        Settings s(file);
        ASSERT_TRUE(s.load());
        // One value changed and one key added, with Sensitivity left alone, so the reread can tell
        // the old file from the new one and from a mixture.
        s.setInt("MusicOn", 0);
        s.setString("Added", "new");
        std::vector<SaveStep> reached;
        // The hook is asked at each step of the save, and false makes that step fail. The list of
        // steps shows that the save goes no further than the failed one.
        s.setSaveFaultHook([&](SaveStep step) {
            reached.push_back(step);
            return step != c.failAt;
        });
        EXPECT_FALSE(s.save());
        ASSERT_FALSE(reached.empty());
        EXPECT_EQ(reached.back(), c.failAt);
        // The store stays dirty even when the new file is already in place, since the save as a
        // whole did not succeed; a later save will write again.
        EXPECT_TRUE(s.dirty());
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];

        Settings reread(file);
        EXPECT_TRUE(reread.load());
        // 0 is the new value, 1 the old one. Only a failure after the rename lets the new file be
        // seen.
        EXPECT_EQ(reread.getInt("MusicOn", -1), c.newFileInPlace ? 0 : 1);
        EXPECT_EQ(reread.getFloat("Sensitivity", -1), 0.5f);
        EXPECT_EQ(reread.hasKey("Added"), c.newFileInPlace);
        EXPECT_EQ(warnings.size(), 1u) << "the kept file loads cleanly";

        // The next save, without the fault, goes through.
        s.setSaveFaultHook(nullptr);
        ASSERT_TRUE(s.save());
        Settings after(file);
        ASSERT_TRUE(after.load());
        EXPECT_EQ(after.getString("Added"), "new");
    }
}

// A device, a FIFO or a folder given as the settings file is read as nothing, never blocks the
// start, and is neither renamed nor replaced: the settings live in memory for the run.
TEST_F(SettingsFileTest, SpecialFilesAreLeftAloneAndSettingsStayInMemory) {
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a load that
    // opened it would hang the test.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    // The device through a link of our own: should the check ever break, only the link moves.
    const fs::path device = dir / "null";
    fs::create_symlink("/dev/null", device);
    const std::vector<std::string> paths = {fifo.string(), folder.string(), device.string()};
    for (const std::string& path : paths) {
        warnings.clear();
        // fs::status follows links, so the third path gives the type of the device and not of the
        // link.
        const auto type = fs::status(path).type();
        Settings s(path);
        EXPECT_FALSE(s.load()) << path;
        ASSERT_EQ(warnings.size(), 1u) << path;
        EXPECT_EQ(warnings[0], std::string("settings: ")
                                   .append(path)
                                   .append(" is not a regular file; the settings stay in memory only"));
        s.setInt("MusicOn", 1);
        // Saving reports success without writing and adds no second warning; the value remains
        // readable from memory.
        EXPECT_TRUE(s.save()) << path;
        EXPECT_EQ(s.getInt("MusicOn", 0), 1);
        EXPECT_EQ(fs::status(path).type(), type) << path << " is still what it was";
        EXPECT_FALSE(fs::exists(fs::path(path).concat(".bad"))) << path;
        EXPECT_FALSE(fs::exists(fs::path(path).concat(".tmp"))) << path;
        EXPECT_EQ(warnings.size(), 1u) << path;
    }
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderFails) {
    // Saving does not create missing folders. The change stays marked as unsaved, and there is one
    // warning.
    Settings s((dir / "no such folder" / "settings.txt").string());
    s.setInt("MusicOn", 1);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SettingsFileTest, MemoryOnlySettingsNeverTouchTheDisk) {
    Settings s;
    EXPECT_TRUE(s.path().empty());
    s.setInt("MusicOn", 1);
    EXPECT_TRUE(s.save());
    // Without a path, loading succeeds and leaves the values alone, unlike loading from a missing
    // file, which empties the store.
    EXPECT_TRUE(s.load());
    EXPECT_EQ(s.getInt("MusicOn", 0), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST(Settings, CurrentIsMemoryOnlyUntilOneIsInstalled) {
    EXPECT_TRUE(Settings::current().path().empty());
    Settings::current().setInt("MusicPreference", 3);

    // Giving a path does not read anything yet. setCurrent keeps the address and no copy, so this
    // local object has to be uninstalled before the test ends.
    Settings installed("elsewhere.txt");
    Settings::setCurrent(&installed);
    EXPECT_EQ(&Settings::current(), &installed);
    EXPECT_FALSE(Settings::current().hasKey("MusicPreference"));

    Settings::setCurrent(nullptr);
    // The built-in store was only set aside and still has its value. It is shared by the whole
    // program, so the test empties it before leaving.
    EXPECT_EQ(Settings::current().getInt("MusicPreference", 0), 3);
    Settings::current().deleteAll();
}

} // namespace
} // namespace nh
