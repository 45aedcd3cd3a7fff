// Rips of titles authored with different display aspects keep the shape a player shows: the
// picture inside the bands, times the stored pixel aspect, is the title's 4:3 or 16:9, for
// every picture size and aspect the ripper offers, and a wide title is delivered whole.
#include "disc/dvd_source.h"
#include "platform/placeholder.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "ripper/engine_job.h"
#include "tests/support/media_probe.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The path ends in a slash because the reserved-code test appends "VIDEO_TS" straight onto it to
// copy the disc.
const std::string kDisc = DRAVIK_TEST_MEDIA_DIR "/dvd/aspect-disc/";

// One parameter of the suite per title set of the disc; name also becomes the test-name suffix and
// the output folder name.
struct AspectTitle {
    const char* name;
    int titleSet;         // 0-based
    // A value above 1.5 is read as a wide title when the tables are checked: 16/9 ≈ 1.78 expects
    // aspect code 3, 4/3 ≈ 1.33 expects 0.
    double shape;         // as displayed
    int permittedDisplay; // the tables' code: 1 pan-scan only, 2 letterbox only, 3 for 4:3
};

// The entries sit in title sets 0, 1 and 2 of the same disc, and each is ripped from the first
// title of its set.
const AspectTitle kTitles[] = {
    {"FourByThree", 0, 4.0 / 3, 3},
    {"WidePanScanOnly", 1, 16.0 / 9, 1},
    {"WideLetterboxOnly", 2, 16.0 / 9, 2},
};

// The ripper's picture sizes.
const std::pair<int, int> kSizes[] = {{176, 120}, {240, 176}, {320, 176}, {320, 240}, {368, 208},
                                      {384, 160}, {416, 176}, {400, 192}, {480, 160}};

// Creates the folder and any missing parents before returning; an existing folder is left as is.
// The trailing slash lets callers append a file name directly.
std::string Folder(const AspectTitle& title) {
    std::string folder = UserDataFolder() + "/aspect-" + title.name + "/";
    std::filesystem::create_directories(folder);
    return folder;
}

// Each test gets a fresh engine, registry, job, rip and settings, so ChooseAspect and size changes
// made in one test do not reach another.
class AspectRip : public testing::TestWithParam<AspectTitle> {
protected:
    // RegisterDvdSource is called before any rip is set up; every test then starts from the
    // parameter's title set with the same short end.
    AspectRip() {
        RegisterDvdSource();
        rip.discPath = kDisc;
        rip.titleSetIndex = GetParam().titleSet;
        rip.titleIndex = 0;
        rip.end = 0.3;
    }

    CLinkedEngine engine;
    CRegistry registry = CRegistry::CurrentUser();
    // Members are initialised in declaration order, so engine and registry, which job's
    // initialiser uses, must stay declared above it.
    CEngineJob job{engine, registry, PlaceholderPath()};
    RipJob rip;
    RipSettings settings;
};

// Reads the title set's tables with libdvdread alone, independent of the ripper, so a fault in the
// disc's authoring is told apart from a fault in the rip.
TEST_P(AspectRip, TablesGiveTheTitleItsAspect) {
    dvd_reader_t* reader = DVDOpen(kDisc.c_str());
    ASSERT_TRUE(reader);
    // ifoOpen counts title sets from 1, with 0 being the video manager, hence the +1 on the
    // 0-based titleSet.
    ifo_handle_t* ifo = ifoOpen(reader, GetParam().titleSet + 1);
    ASSERT_TRUE(ifo);
    const video_attr_t& video = ifo->vtsi_mat->vts_video_attr;
    EXPECT_EQ(video.display_aspect_ratio, GetParam().shape > 1.5 ? 3 : 0);
    EXPECT_EQ(video.permitted_df, GetParam().permittedDisplay);
    // The IFO handle is closed before the reader it was read from.
    ifoClose(ifo);
    DVDClose(reader);
}

// Two aspects times nine sizes give eighteen rips per title, each to its own file, for example
// "320x240-wide.MP4" for 16:9.
TEST_P(AspectRip, EveryPictureSizeAndAspectKeepsTheTitlesShape) {
    const AspectTitle& title = GetParam();
    std::string folder = Folder(title);
    // aspect[1] is '6' only for "16:9" (it is ':' in "4:3"); that character picks both the "-wide"
    // suffix and ChooseAspect(1) against ChooseAspect(0).
    for (const char* aspect : {"4:3", "16:9"}) {
        for (auto [width, height] : kSizes) {
            std::string movie = folder + std::to_string(width) + "x" + std::to_string(height) +
                                (aspect[1] == '6' ? "-wide" : "") + ".MP4";
            SCOPED_TRACE(movie);
            settings.ChooseAspect(aspect[1] == '6' ? 1 : 0);
            settings.width = width;
            settings.height = height;
            ASSERT_EQ(job.RunMovie(rip, settings, movie), ENGINE_RESULT_DONE);
            ActivePicture picture = measureActivePicture(movie);
            ASSERT_TRUE(picture.ok) << picture.error;
            EXPECT_EQ(picture.frameWidth, width);
            EXPECT_EQ(picture.frameHeight, height);
            EXPECT_TRUE(picture.edgesWhite) << "the whole picture, none of it cut";
            EXPECT_NEAR(picture.displayShape() / title.shape, 1.0, 0.03)
                << picture.width << "x" << picture.height << " at " << picture.sampleAspect;
            // The whole frame displays at the chosen aspect.
            double frame = aspect[1] == '6' ? 16.0 / 9 : 4.0 / 3;
            // The whole frame's display shape is width times sample aspect over height: 320x240
            // chosen at 16:9 needs a sample aspect of 4/3, because 320 × 4/3 / 240 = 16/9.
            EXPECT_NEAR(width * picture.sampleAspect / height / frame, 1.0, 0.01);
            // When the title's shape is the frame's aspect, the picture must fill the frame;
            // otherwise bands are expected, such as a 4:3 title inside a 16:9 frame.
            if (title.shape == frame) {
                EXPECT_EQ(picture.width, width) << "no bands";
                EXPECT_EQ(picture.height, height) << "no bands";
            }
        }
    }
}

// Runs with the fixture's untouched settings at picture 0; the shape is width over height alone,
// since the thumbnail's pixels are square.
TEST_P(AspectRip, ThumbnailKeepsTheTitlesShapeInSquarePixels) {
    std::string thumbnail = Folder(GetParam()) + "M4V10001.THM";
    ASSERT_EQ(job.RunThumbnail(rip, settings, 0, thumbnail), ENGINE_RESULT_DONE);
    ActivePicture picture = measureActivePicture(thumbnail);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_EQ(picture.frameWidth, 160);
    EXPECT_EQ(picture.frameHeight, 120);
    EXPECT_TRUE(picture.edgesWhite);
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height / GetParam().shape, 1.0, 0.03)
        << picture.width << "x" << picture.height;
}

// Where the tables' aspect code is one the format reserves, the pictures' own sequence
// headers (mpeg2enc -a 2 and -a 3) give the shape.
TEST_P(AspectRip, ReservedAspectCodeFallsBackToThePicturesHeaders) {
    namespace fs = std::filesystem;
    // Each title works on its own copy so the patch never touches the shared disc. The old copy is
    // removed first because copying onto files that already exist fails without an overwrite
    // option.
    std::string disc = Folder(GetParam()) + "reserved-disc/";
    fs::remove_all(disc);
    fs::create_directories(disc);
    fs::copy(kDisc + "VIDEO_TS", disc + "VIDEO_TS");
    // For title set index 1 this names "VTS_02_0.IFO"; the single "0" before the number fits title
    // sets 1 to 9.
    std::string ifo = disc + "VIDEO_TS/VTS_0" + std::to_string(GetParam().titleSet + 1) + "_0.IFO";
    // Opened for both reading and writing so one byte can be changed in place without truncating
    // the file.
    std::fstream file(ifo, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0x200); // the title set's video attributes: the aspect code is bits 3-2
    char attributes = 0;
    file.get(attributes);
    file.seekp(0x200);
    // The mask clears bits 3-2 and puts the value 1 there, leaving the other bits as read; 1 is
    // neither the 0 of 4:3 nor the 3 of 16:9 checked above.
    file.put(static_cast<char>((attributes & ~0x0c) | 0x04));
    file.close();

    std::string movie = Folder(GetParam()) + "reserved.MP4";
    // Points the rip at the patched copy; the settings are one fixed 16:9 frame of 320x240 for
    // every title.
    rip.discPath = disc;
    settings.ChooseAspect(1);
    settings.width = 320;
    settings.height = 240;
    ASSERT_EQ(job.RunMovie(rip, settings, movie), ENGINE_RESULT_DONE);
    ActivePicture picture = measureActivePicture(movie);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_NEAR(picture.displayShape() / GetParam().shape, 1.0, 0.03)
        << picture.width << "x" << picture.height << " at " << picture.sampleAspect;
}

// Makes one instance of each test per kTitles entry, named after the title, for example
// "Titles/AspectRip.TablesGiveTheTitleItsAspect/WideLetterboxOnly".
INSTANTIATE_TEST_SUITE_P(Titles, AspectRip, testing::ValuesIn(kTitles),
                         [](const testing::TestParamInfo<AspectTitle>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
