/*
 * Checks that PrepareToolFolder copies the shipped profile files into a tool folder and, on later
 * calls, replaces only the copies the user has not edited. The shipped folder lives under HOME and
 * is passed with a trailing slash. The returned tool folder is reused across four calls, so each
 * step depends on the state the earlier ones left.
 */
#include "converter/tool_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A missing or unreadable file reads as an empty string, since the iterator over a failed stream
// yields nothing.
std::string Read(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Write(const fs::path& path, const std::string& text) {
    // Truncates, so each write replaces the whole content instead of appending to it.
    std::ofstream(path, std::ios::trunc) << text;
}

// A shipped file that changes reaches the user's copy unless the user edited that copy.
TEST(ToolFolder, ShippedUpdatesReplaceOnlyUneditedCopies) {
    fs::path shipped = fs::path(std::getenv("HOME")) / "shipped";
    fs::create_directories(shipped);
    Write(shipped / "PSP_Profile.ini", "version 1");
    Write(shipped / "Xbox_Profile.ini", "version 1");
    fs::path tools = PrepareToolFolder(shipped.string() + "/");
    EXPECT_EQ(Read(tools / "PSP_Profile.ini"), "version 1");

    // The user edits the Xbox copy before the shipped files change, so only the PSP copy still
    // matches what was last shipped.
    Write(tools / "Xbox_Profile.ini", "the user's own");
    Write(shipped / "PSP_Profile.ini", "version 2");
    Write(shipped / "Xbox_Profile.ini", "version 2");
    PrepareToolFolder(shipped.string() + "/");
    EXPECT_EQ(Read(tools / "PSP_Profile.ini"), "version 2");
    EXPECT_EQ(Read(tools / "Xbox_Profile.ini"), "the user's own");

    fs::remove(tools / "Xbox_Profile.ini");
    // Opening a FIFO for reading blocks until a writer appears, so this call only returns if the
    // FIFO is left unopened.
    ASSERT_EQ(mkfifo((tools / "Xbox_Profile.ini").c_str(), 0600), 0);
    PrepareToolFolder(shipped.string() + "/"); // a FIFO in its place is neither read nor replaced
    EXPECT_TRUE(fs::is_fifo(tools / "Xbox_Profile.ini"));

    // This edit is made after version 2 was copied in, and version 3 must still leave it alone.
    Write(tools / "PSP_Profile.ini", "edited after the update");
    Write(shipped / "PSP_Profile.ini", "version 3");
    PrepareToolFolder(shipped.string() + "/");
    EXPECT_EQ(Read(tools / "PSP_Profile.ini"), "edited after the update");
}

} // namespace
