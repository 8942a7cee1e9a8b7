// Files from outside the program are read only when they are regular files of a bounded size:
// anything else is refused at once, with what it is, instead of hanging or filling the memory.
#include "platform/core/BoundedFile.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(BoundedFile, OnlyRegularFilesWithinTheBoundAreRead) {
    tftest::TempFolder folder;
    const fs::path dir = folder.path() / "dir", fifo = folder.path() / "fifo", loop = folder.path() / "loop",
                   big = folder.path() / "big", small = folder.path() / "small";
    fs::create_directory(dir);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(folder.path() / "loop2", loop);
    fs::create_symlink(loop, folder.path() / "loop2");
    std::ofstream(small) << "0123456789";
    std::ofstream(big).close();
    fs::resize_file(big, 1u << 30); // sparse: nothing of it is read
    struct Case {
        fs::path file;
        const char* why;
    } cases[] = {
        {dir, "is a folder, not a file"},
        {fifo, "is a pipe, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {loop, "is a link that loops (Too many levels of symbolic links)"},
        {big, "is larger than 1 MB (1073741824 bytes)"},
        {folder.path() / "missing", "cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        std::string out = "left over", why;
        EXPECT_FALSE(engine::readBoundedFile(c.file, 1u << 20, out, why)) << c.file;
        EXPECT_EQ(why, c.why) << c.file;
        EXPECT_TRUE(out.empty()) << c.file;
    }
    std::string out, why;
    ASSERT_TRUE(engine::readBoundedFile(small, 10, out, why)) << why;
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(engine::readBoundedFile(small, 9, out, why));
    EXPECT_EQ(why, "is larger than 9 bytes (10 bytes)");
    ASSERT_TRUE(engine::readFileStart(small, 100, 4, out, why)) << why;
    EXPECT_EQ(out, "0123");
}

} // namespace
