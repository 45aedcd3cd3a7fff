// The real converter cannot finish a usable file: the disk fills up (a file size limit stands in
// for a full disk), the output folder cannot be written, or the source gives no picture. The
// item fails and leaves nothing behind.
#include "converter/conversion_queue.h"
#include "profiles/device_table.h"
#include "tests/converter/shipped_tools.h"
#include "tests/runner/fake_host.h"
#include "tests/support/damaged_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

class WriteFailureTest : public testing::Test, public SessionFixture {
protected:
    WriteFailureTest() {
        UseShippedProfilesAndPrograms(session);
        SourceItem& item = AddItem("clip");
        item.sourcePath = DRAVIK_TEST_MEDIA_DIR "/mpeg4-aac.mp4";
        item.endSeconds = 2.0;
        host.choices.device = kDeviceXbox;
        host.choices.listPosition = 1;
    }
};

TEST_F(WriteFailureTest, FullDiskFailsTheItemAndRemovesThePartialFile) {
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64 * 1024; // the converter inherits it: its writes stop at 64 kB
    setrlimit(RLIMIT_FSIZE, &small);
    ConversionQueue queue(session);
    queue.ConvertQueue();
    setrlimit(RLIMIT_FSIZE, &previous);

    const SourceItem& item = session.items[0];
    EXPECT_EQ(item.status, kStatusFailed);
    EXPECT_EQ(item.finished, 0);
    EXPECT_NE(item.failureReason.find("dravik-engine"), std::string::npos) << item.failureReason;
    EXPECT_TRUE(fs::is_empty(session.outputDir));
}

TEST_F(WriteFailureTest, OutputFolderThatCannotBeWrittenFailsTheItem) {
    session.outputDir = "/proc/pellox-output/";
    ConversionQueue queue(session);
    queue.ConvertQueue();
    EXPECT_EQ(session.items[0].status, kStatusFailed);
    EXPECT_NE(session.items[0].failureReason.find("dravik-engine failed"), std::string::npos)
        << session.items[0].failureReason;
    EXPECT_EQ(queue.LastOutcome().Count(ItemOutcome::Failed), 1);
}

// The converter reports a movie without pictures as a failure (exit status 1), and the item
// fails with it instead of passing a file of sound alone as a movie.
TEST_F(WriteFailureTest, SourceWithoutADecodablePictureFailsTheItem) {
    SourceItem& item = session.items[0];
    item.sourcePath = Folder("videos") + "no-pictures.avi";
    ASSERT_TRUE(testsupport::writeAviWithoutPictures(DRAVIK_TEST_MEDIA_DIR "/mpeg4-mp3.avi",
                                                     item.sourcePath));
    ConversionQueue queue(session);
    queue.ConvertQueue();
    EXPECT_EQ(item.status, kStatusFailed);
    EXPECT_NE(item.failureReason.find("dravik-engine failed"), std::string::npos)
        << item.failureReason;
    EXPECT_TRUE(fs::is_empty(session.outputDir));
}

} // namespace
