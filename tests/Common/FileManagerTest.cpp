/*
 * Exercises the file helpers end to end in a scratch directory. It covers raw write and read with
 * their -1 failure codes, directory creation, kind checks, recursive removal and listing,
 * inflation of compressed streams from memory and from files, and PNG save and load. It also
 * checks the owner-only modes that creation must set, and that creation leaves the process
 * creation mask as it was. The helpers in the anonymous namespace build inputs: readText takes
 * ownership of the new[] buffer that FileManager::read hands back, zlibStream uses zlib's one-shot
 * compressor, and gzipStream takes its bytes from a file written by saveZlibFile.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FileManager.h"
#include "ScratchDirectory.h"

using qiv::FileManager;

namespace {

void writeText(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before anything reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    char* buffer = nullptr;
    // On an empty file the pointer is left as passed (null here), and on a missing file it is set
    // to null, so the delete[] below does nothing in both cases.
    int length = FileManager::read(path, &buffer);
    std::string text = length > 0 ? std::string(buffer, length) : std::string();
    delete[] buffer;
    return text;
}

// Text long enough to cross the inflater's 1024-byte slices several times.
std::string sampleText() {
    std::string text;
    // Because 7919 shares no factor with 1000, the first 1000 values of i give each number 0 to
    // 999 once, in shuffled order. 2000 pieces of 7 to 9 bytes make 14 to 18 KB.
    for (int i = 0; i < 2000; ++i) text += "tile " + std::to_string(i * 7919 % 1000) + ";";
    return text;
}

std::vector<char> zlibStream(const std::string& text) {
    // compressBound gives the worst-case size; compress2 then lowers length to the real size,
    // which the resize applies.
    uLongf length = compressBound(text.size());
    std::vector<char> out(length);
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(length);
    return out;
}

std::vector<char> gzipStream(const ScratchDirectory& dir, const std::string& text) {
    std::string path = dir.file("stream.gz");
    EXPECT_TRUE(FileManager::saveZlibFile(path, text.data(), static_cast<int>(text.size())));
    std::string bytes = readText(path);
    return std::vector<char>(bytes.begin(), bytes.end());
}

mode_t permissions(const std::string& path) {
    struct stat info;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; 0 stands for a failed stat and never equals an expected mode.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Sets the process creation mask for the test's span and restores it.
class ScopedUmask {
public:
    // The old mask is captured so that the destructor restores it even when an assertion ends the
    // test early.
    explicit ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}
    ~ScopedUmask() { umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

} // namespace

TEST(FileManagerTest, WriteThenReadGivesTheBytesBack) {
    ScratchDirectory dir;
    // The explicit length keeps the embedded NUL and the 0xff byte, which a terminated-string
    // constructor would stop at or lose.
    std::string bytes("a\0b\xff", 4);
    ASSERT_EQ(0, FileManager::write(dir.file("f.bin"), bytes.data(), 4));
    EXPECT_EQ(bytes, readText(dir.file("f.bin")));
    EXPECT_EQ(4, FileManager::filesize(dir.file("f.bin")));
    EXPECT_EQ(-1, FileManager::filesize(dir.file("missing")));
    // A missing parent directory makes write return -1 rather than create the directory.
    EXPECT_EQ(-1, FileManager::write(dir.file("no/such/dir/f.bin"), bytes.data(), 4));
}

TEST(FileManagerTest, ReadOfEmptyFileLeavesPointerAndMissingFileFails) {
    ScratchDirectory dir;
    writeText(dir.file("empty"), "");
    char marker = 'x';
    char* buffer = &marker;
    // An empty file returns 0 and must leave the caller's pointer untouched, so the marker's
    // address survives; a missing file returns -1 and nulls the pointer.
    EXPECT_EQ(0, FileManager::read(dir.file("empty"), &buffer));
    EXPECT_EQ(&marker, buffer);
    EXPECT_EQ(-1, FileManager::read(dir.file("missing"), &buffer));
    EXPECT_EQ(nullptr, buffer);
}

TEST(FileManagerTest, MakedirsTreatsThePathAsAbsoluteAndSkipsEmptyParts) {
    ScratchDirectory dir;
    // Without its leading slash the path looks relative, yet makedirs must still build it from the
    // root, and the doubled and trailing slashes must create no empty-named directories.
    std::string relative = dir.path().substr(1) + "//a//b/";
    ASSERT_EQ(0, FileManager::makedirs(relative));
    int type = 0;
    EXPECT_EQ(0, FileManager::isExist(dir.file("a/b"), &type));
    EXPECT_EQ(2, type);
    EXPECT_EQ(0, FileManager::makedirs(relative)) << "existing directories are skipped";
    writeText(dir.file("plain"), "x");
    // A plain file partway along the path makes makedirs fail, and makedir, unlike makedirs, fails
    // on a directory that already exists.
    EXPECT_EQ(-1, FileManager::makedirs(dir.file("plain/below")));
    EXPECT_EQ(-1, FileManager::makedir(dir.file("a")));
}

TEST(FileManagerTest, IsExistReportsTheKindOfPath) {
    ScratchDirectory dir;
    writeText(dir.file("f"), "x");
    struct Case {
        std::string path;
        int result;
        int type;
    } cases[] = {{dir.path(), 0, 2}, {dir.file("f"), 0, 1}, {"/dev/null", 0, 3},
                 {dir.file("none"), -1, -7}};
    for (const Case& c : cases) {
        // -7 is a sentinel: a missing path must return -1 and leave type unwritten. The cases map
        // 2 to a directory, 1 to a regular file and 3 to a device, and a null type pointer is
        // accepted.
        int type = -7;
        EXPECT_EQ(c.result, FileManager::isExist(c.path, &type)) << c.path;
        EXPECT_EQ(c.type, type) << c.path;
    }
    EXPECT_EQ(0, FileManager::isExist(dir.file("f"), nullptr));
}

TEST(FileManagerTest, RemoveAllKeepsDotEntriesAndTheDirectoryHoldingThem) {
    ScratchDirectory dir;
    ASSERT_EQ(0, FileManager::makedirs(dir.file("tree/sub/deeper")));
    writeText(dir.file("tree/a"), "x");
    writeText(dir.file("tree/sub/deeper/b"), "x");
    ASSERT_EQ(0, FileManager::makedirs(dir.file("clean/sub")));
    writeText(dir.file("clean/sub/c"), "x");
    writeText(dir.file("tree/.keep"), "x");

    // removeAll leaves dot-named entries, so it keeps the directory that holds them. A tree
    // without them is removed whole, and a second call on the removed path returns -1.
    EXPECT_EQ(0, FileManager::removeAll(dir.file("tree")));
    EXPECT_EQ(0, FileManager::isExist(dir.file("tree/.keep"), nullptr));
    EXPECT_EQ(-1, FileManager::isExist(dir.file("tree/a"), nullptr));
    EXPECT_EQ(-1, FileManager::isExist(dir.file("tree/sub"), nullptr));

    EXPECT_EQ(0, FileManager::removeAll(dir.file("clean")));
    EXPECT_EQ(-1, FileManager::isExist(dir.file("clean"), nullptr));
    EXPECT_EQ(-1, FileManager::removeAll(dir.file("clean")));
}

TEST(FileManagerTest, FileListRecursesAndSkipsDotNames) {
    ScratchDirectory dir;
    ASSERT_EQ(0, FileManager::makedirs(dir.file("x/y")));
    ASSERT_EQ(0, FileManager::makedirs(dir.file(".hidden")));
    writeText(dir.file("top"), "1");
    writeText(dir.file("x/y/leaf"), "2");
    writeText(dir.file(".dot"), "3");
    writeText(dir.file(".hidden/inside"), "4");
    // "kept" is preloaded to check that fileList appends rather than clears. The sort starts after
    // it because listing order is not fixed. Dot names are skipped both as files and as
    // directories, so .hidden/inside is never reached.
    std::vector<std::string> files{"kept"};
    ASSERT_EQ(0, FileManager::fileList(dir.path(), &files));
    std::sort(files.begin() + 1, files.end());
    EXPECT_EQ((std::vector<std::string>{"kept", dir.file("top"), dir.file("x/y/leaf")}), files);
    EXPECT_EQ(-1, FileManager::fileList(dir.file("none"), &files));
}

TEST(FileManagerTest, GzipUncompressReadsZlibAndGzipAndReplacesTheOutput) {
    ScratchDirectory dir;
    std::string text = sampleText();
    for (const std::vector<char>& stream : {zlibStream(text), gzipStream(dir, text)}) {
        // out starts non-empty to prove the inflated bytes replace its contents rather than being
        // appended.
        std::vector<char> out{'o', 'l', 'd'};
        ASSERT_EQ(0, FileManager::gzipUncompress(stream.data(), static_cast<int>(stream.size()), &out));
        EXPECT_EQ(text, std::string(out.begin(), out.end()));
    }
}

TEST(FileManagerTest, GzipUncompressRefusesTruncatedOrCorruptStreams) {
    ScratchDirectory dir;
    std::vector<char> gzip = gzipStream(dir, sampleText());
    std::vector<char> corrupt = gzip;
    // XOR with 0x55 flips four bits of one byte in the middle of the compressed data, and the
    // result must be reported as -1.
    corrupt[corrupt.size() / 2] ^= 0x55;
    std::vector<char> out;
    // Dropping the last 9 bytes cuts off the stream's end, 5 bytes hold only part of a header, and
    // plain text has no compressed header at all; each must return -1.
    EXPECT_EQ(-1, FileManager::gzipUncompress(gzip.data(), static_cast<int>(gzip.size()) - 9, &out));
    EXPECT_EQ(-1, FileManager::gzipUncompress(gzip.data(), 5, &out));
    EXPECT_EQ(-1, FileManager::gzipUncompress(corrupt.data(), static_cast<int>(corrupt.size()), &out));
    EXPECT_EQ(-1, FileManager::gzipUncompress("plain text", 10, &out));
}

TEST(FileManagerTest, ZlibMemoryRoundTripNeedsEnoughRoom) {
    std::string text = sampleText();
    unsigned long compressedLength = 0;
    char* compressed = nullptr;
    // saveZlibMemory allocates the output, which the test frees with delete[]; the repetitive
    // sample must come out smaller than its input.
    ASSERT_TRUE(FileManager::saveZlibMemory(text.size(), text.data(), &compressedLength, &compressed));
    EXPECT_LT(compressedLength, text.size());

    std::vector<char> target(text.size());
    // length goes in as the target's capacity and comes back as the inflated size.
    unsigned long length = target.size();
    EXPECT_TRUE(FileManager::loadZlibMemory(compressedLength, compressed, &length, target.data()));
    EXPECT_EQ(text.size(), length);
    EXPECT_EQ(text, std::string(target.begin(), target.end()));

    // Half the needed room must make loadZlibMemory fail rather than truncate the output.
    unsigned long tooSmall = text.size() / 2;
    EXPECT_FALSE(FileManager::loadZlibMemory(compressedLength, compressed, &tooSmall, target.data()));
    delete[] compressed;
}

TEST(FileManagerTest, ZlibFileRoundTripAndPlainFilesReadAsTheyAre) {
    ScratchDirectory dir;
    std::string text = sampleText();
    ASSERT_TRUE(FileManager::saveZlibFile(dir.file("t.gz"), text.data(), static_cast<int>(text.size())));
    std::vector<char> out;
    ASSERT_TRUE(FileManager::loadZlibFile(dir.file("t.gz"), &out));
    EXPECT_EQ(text, std::string(out.begin(), out.end()));

    writeText(dir.file("plain"), "not compressed");
    std::vector<char> plain;
    // A file without compression is returned as its raw bytes instead of being refused, while a
    // missing file fails.
    ASSERT_TRUE(FileManager::loadZlibFile(dir.file("plain"), &plain));
    EXPECT_EQ("not compressed", std::string(plain.begin(), plain.end()));
    EXPECT_FALSE(FileManager::loadZlibFile(dir.file("missing"), &plain));
    EXPECT_FALSE(FileManager::saveZlibFile(dir.file("no/dir/t.gz"), text.data(), 4));
}

TEST(FileManagerTest, PngWrittenAndReadBackFromFileAndMemory) {
    ScratchDirectory dir;
    const int width = 5;
    const int height = 3;
    std::vector<unsigned char> pixels(width * height * 4);
    // A 5 by 3 RGBA image is 60 bytes, and since 37 is odd, i*37 mod 256 differs for every i below
    // 256, so a swapped channel or row would show.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37 % 256);
    ASSERT_EQ(1, FileManager::savePixelsAsPng(width, height, pixels.data(), dir.file("p.png")));

    int readWidth = 0;
    int readHeight = 0;
    std::vector<unsigned char> read;
    ASSERT_TRUE(FileManager::loadPixelxAsPng(&readWidth, &readHeight, &read, dir.file("p.png")));
    EXPECT_EQ(width, readWidth);
    EXPECT_EQ(height, readHeight);
    EXPECT_EQ(pixels, read);

    std::string bytes = readText(dir.file("p.png"));
    std::vector<unsigned char> fromMemory;
    // The memory loader must give the same pixels as the file loader when fed the same bytes.
    ASSERT_TRUE(FileManager::loadPixelxAsPngMemory(&readWidth, &readHeight, &fromMemory,
                                                  bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(pixels, fromMemory);
}

TEST(FileManagerTest, PngFailuresAreReportedNotThrown) {
    ScratchDirectory dir;
    unsigned char pixel[4] = {1, 2, 3, 4};
    // savePixelsAsPng reports 1 for success and 0 for failure, unlike the 0 and -1 of the raw
    // helpers.
    EXPECT_EQ(0, FileManager::savePixelsAsPng(1, 1, pixel, dir.file("no/dir/p.png")));
    writeText(dir.file("fake.png"), "not an image");
    int width = 0;
    int height = 0;
    std::vector<unsigned char> out;
    EXPECT_FALSE(FileManager::loadPixelxAsPng(&width, &height, &out, dir.file("fake.png")));
    EXPECT_FALSE(FileManager::loadPixelxAsPng(&width, &height, &out, dir.file("missing.png")));
    // A bare signature with no chunks after it must be refused, not crash.
    std::string png = "\x89PNG\r\n\x1a\n";
    EXPECT_FALSE(FileManager::loadPixelxAsPngMemory(&width, &height, &out, png.data(),
                                                    static_cast<int>(png.size())));
}

TEST(FileManagerTest, CreatesOwnerOnlyFilesAndFoldersWhateverTheCreationMask) {
    ScratchDirectory dir;
    // The most permissive mask a host may have: the modes must not rely on it.
    ScopedUmask permissive(0);
    const std::string text = "data";
    std::vector<unsigned char> pixel(4, 255);
    ASSERT_EQ(0, FileManager::makedir(dir.file("one")));
    ASSERT_EQ(0, FileManager::makedirs(dir.file("two/three")));
    ASSERT_EQ(0, FileManager::write(dir.file("one/w.dat"), text.data(), 4));
    ASSERT_TRUE(FileManager::saveZlibFile(dir.file("one/z.gz"), text.data(), 4));
    ASSERT_EQ(1, FileManager::savePixelsAsPng(1, 1, pixel.data(), dir.file("one/p.png")));

    // Directories must come out 0700 and files 0600 even with a zero mask, so the helpers cannot
    // rely on the mask to clear any bits.
    const struct {
        const char* path;
        mode_t mode;
    } cases[] = {
        {"one", 0700}, {"two", 0700}, {"two/three", 0700},
        {"one/w.dat", 0600}, {"one/z.gz", 0600}, {"one/p.png", 0600},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mode, permissions(dir.file(c.path))) << c.path;
}

TEST(FileManagerTest, CreatingFoldersAndFilesLeavesTheProcessCreationMaskAlone) {
    ScratchDirectory dir;
    ScopedUmask hostMask(027);
    const std::string text = "data";
    FileManager::makedirs(dir.file("a/b"));
    FileManager::makedir(dir.file("c"));
    FileManager::write(dir.file("c/w.dat"), text.data(), 4);
    // umask(027) sets the mask and returns the one in force, which must still be the 027 set
    // before the helpers ran.
    EXPECT_EQ(027u, umask(027));
}
