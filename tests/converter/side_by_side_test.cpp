// Real clips converted side by side make the same files, byte for byte, as one at a time.
#include "converter/conversion_queue.h"
#include "converter/profile_chooser.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

class SideBySide : public testing::Test, public SessionFixture {
protected:
    // Chooses the PSP at whatever list position the profile chooser selects for it. Each of the
    // three clips gets its own file number, 1 to 3, which keeps the PSP's numbered file names
    // apart.
    SideBySide() {
        UseShippedProfilesAndPrograms(session);
        CIniReader reader;
        ProfileChooser chooser(reader, session.toolDir);
        chooser.SelectDevice(kDevicePsp);
        host.choices.device = kDevicePsp;
        host.choices.listPosition = chooser.ListSelection();
        int number = 1;
        for (const char* clip : {"mpeg4-aac.mp4", "h264-aac.mov", "flv1-mp3.flv"}) {
            SourceItem& item = AddItem(fs::path(clip).stem().string());
            item.sourcePath = std::string(DRAVIK_TEST_MEDIA_DIR "/") + clip;
            item.beginSeconds = item.endSeconds = 0; // whole
            item.fileNumber = number++;
        }
    }

    // The batch's files, by name.
    std::map<std::string, std::string> Convert(int limit) {
        // Each limit writes to its own folder, so both sets of files stay for comparison. A limit
        // of 1 converts one item at a time, while 3 lets all three clips run together.
        session.outputDir = Folder(limit == 1 ? "out/one" : "out/side");
        ConversionQueue queue(session);
        queue.SetParallelLimit(limit);
        EXPECT_TRUE(queue.ConvertQueue().AllDone());
        // Maps each file's name to its whole content, read in binary.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(session.outputDir)) {
            std::ifstream file(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(file), {});
        }
        return files;
    }
};

TEST_F(SideBySide, MakesTheSameFilesAsOneAtATime) {
    auto one = Convert(1);
    auto side = Convert(3);
    EXPECT_EQ(one.size(), 6u); // a movie and its thumbnail per clip
    // Every file from the serial run must exist in the parallel run with identical bytes. The size
    // check afterwards rules out extra files on the parallel side.
    for (const auto& [name, bytes] : one) {
        ASSERT_TRUE(side.contains(name)) << name;
        EXPECT_TRUE(side[name] == bytes) << name << " differs";
    }
    EXPECT_EQ(side.size(), one.size());
}

} // namespace
