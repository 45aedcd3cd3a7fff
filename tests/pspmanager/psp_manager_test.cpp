#include "pspmanager/psp_detection.h"
#include "pspmanager/psp_movie_manager.h"
#include "tests/pspmanager/psp_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pspfixture;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t kStickBytes = 1ull << 30;

// Sticks of 1 GiB whose used space is what their movie folder holds.
class FakeDrives : public IPspDrives {
public:
    std::vector<VolumeInfo> volumes;
    std::vector<std::string> spaceQueries;

    std::vector<VolumeInfo> RemovableVolumes() override { return volumes; }
    std::optional<VolumeSpace> SpaceOf(const std::string& folder) override {
        spaceQueries.push_back(folder);
        if (!fs::is_directory(folder))
            return std::nullopt;
        uint64_t used = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            used += entry.is_regular_file() ? entry.file_size() : 0;
        return VolumeSpace{kStickBytes, kStickBytes - used};
    }
};

class RecordingView : public IPspManagerView {
public:
    std::string localFolder;
    std::vector<std::string> drives;
    int selectedDrive = -2;
    std::vector<MovieRow> localRows, pspRows;
    uint64_t total = 1, used = 1;
    int spaceShown = 0;
    std::vector<std::string> notices, failures;
    int beeps = 0;
    std::optional<std::string> browseAnswer;
    std::function<void()> beforeWork;

    void ShowLocalFolder(const std::string& folder) override { localFolder = folder; }
    void ShowDrives(const std::vector<std::string>& entries, int selected) override {
        drives = entries;
        selectedDrive = selected;
    }
    void ShowMovies(ManagerSide side, const std::vector<MovieRow>& rows) override {
        (side == ManagerSide::Local ? localRows : pspRows) = rows;
    }
    void ShowSpace(uint64_t totalBytes, uint64_t usedBytes) override {
        total = totalBytes;
        used = usedBytes;
        ++spaceShown;
    }
    void ShowPspMissing(const std::string& text) override { notices.push_back(text); }
    void ShowFailures(const std::string& text) override { failures.push_back(text); }
    void Beep() override { ++beeps; }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return browseAnswer; }
    void RunKeepingWindowAlive(const std::function<void()>& work) override {
        if (beforeWork)
            beforeWork();
        work();
    }
};

std::vector<std::string> MovieNames(const std::vector<MovieRow>& rows) {
    std::vector<std::string> names;
    for (const MovieRow& row : rows)
        names.push_back(row.movieName);
    return names;
}

class PspManagerTest : public testing::Test {
protected:
    void SetUp() override {
        local = FreshFolder("computer");
        WritePair(local, "M4V00004", 3 << 20, 200, 0, 0);
        WritePair(local, "M4V00005", 1 << 20, 0, 200, 0);
    }
    VolumeInfo AddStick(const std::string& name, bool psp, const std::string& label = "") {
        drives.volumes.push_back(MakeStick(name, psp, label));
        return drives.volumes.back();
    }

    std::string local;
    FakeDrives drives;
    RecordingView view;
    PspMovieManager manager{FreshFolder("computer"), drives, view};
};

} // namespace

TEST_F(PspManagerTest, WithoutAVolumeSaysSoEmptiesThePspListAndShowsZeroSpace) {
    manager.Start();
    EXPECT_EQ(view.notices, std::vector<std::string>{kConnectPspMessage});
    EXPECT_TRUE(view.drives.empty());
    EXPECT_EQ(view.selectedDrive, -1);
    EXPECT_EQ(manager.PspFolder(), "");
    EXPECT_EQ(view.total, 0u);
    EXPECT_EQ(view.used, 0u);
    EXPECT_TRUE(drives.spaceQueries.empty());
    EXPECT_EQ(view.localFolder, local);
    EXPECT_EQ(view.localRows.size(), 2u);

    // A PSP that goes away leaves no rows of it behind.
    VolumeInfo stick = AddStick("G", true);
    WritePair(MovieFolderOf(stick), "M4V00001", 100, 1, 1, 1);
    manager.DetectPsp();
    EXPECT_EQ(view.pspRows.size(), 1u);
    drives.volumes.clear();
    manager.DetectPsp();
    EXPECT_TRUE(view.pspRows.empty());
    EXPECT_EQ(view.total, 0u);
}

TEST_F(PspManagerTest, ListsEveryVolumeAndUsesTheLastPsp) {
    VolumeInfo f = AddStick("F", true);
    VolumeInfo g = AddStick("G", false);
    VolumeInfo h = AddStick("H", true);
    VolumeInfo named = AddStick("N", false, "CAMERA");
    manager.Start();
    EXPECT_EQ(view.drives,
              (std::vector<std::string>{MovieFolderOf(f), g.mountPoint + "/", MovieFolderOf(h),
                                        named.mountPoint + "/ (CAMERA)"}));
    EXPECT_EQ(view.selectedDrive, 2);
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(h));
    EXPECT_EQ(drives.spaceQueries, std::vector<std::string>{MovieFolderOf(h)});
    EXPECT_TRUE(view.notices.empty());
}

TEST_F(PspManagerTest, StickWithALabelIsRecognisedAsAPsp) {
    VolumeInfo stick = AddStick("L", true, "MY PSP");
    PspScan scan = ScanForPsp(drives.volumes);
    EXPECT_EQ(scan.pspFolder, MovieFolderOf(stick));
    EXPECT_EQ(scan.entries, std::vector<std::string>{MovieFolderOf(stick)});
}

TEST_F(PspManagerTest, UploadDownloadAndDeleteMovePairsAndRefreshTheGauge) {
    VolumeInfo stick = AddStick("G", true);
    const std::string psp = MovieFolderOf(stick);
    WritePair(psp, "M4V00001", 2 << 20, 0, 0, 200);
    manager.Start();
    const uint64_t usedBefore = view.used;

    manager.UploadToPsp({0});
    EXPECT_TRUE(fs::exists(psp + "M4V00004.MP4"));
    EXPECT_TRUE(fs::exists(psp + "M4V00004.THM"));
    EXPECT_FALSE(fs::exists(psp + "M4V00005.MP4"));
    EXPECT_EQ(MovieNames(view.pspRows), (std::vector<std::string>{"M4V00001.MP4", "M4V00004.MP4"}));
    EXPECT_GT(view.used, usedBefore + (3 << 20));
    EXPECT_TRUE(view.failures.empty());

    manager.DownloadFromPsp({0});
    EXPECT_TRUE(fs::exists(local + "M4V00001.MP4"));
    EXPECT_TRUE(fs::exists(local + "M4V00001.THM"));
    EXPECT_EQ(view.localRows.size(), 2u); // shown after the next choice of folder

    const int shown = view.spaceShown;
    manager.DeleteFromPsp({0, 1});
    EXPECT_FALSE(fs::exists(psp + "M4V00001.MP4"));
    EXPECT_FALSE(fs::exists(psp + "M4V00001.THM"));
    EXPECT_FALSE(fs::exists(psp + "M4V00004.THM"));
    EXPECT_TRUE(view.pspRows.empty());
    EXPECT_GT(view.spaceShown, shown);
    EXPECT_EQ(view.used, 0u);
    EXPECT_TRUE(view.failures.empty());

    view.browseAnswer = local.substr(0, local.size() - 1);
    manager.BrowseLocalFolder();
    EXPECT_EQ(manager.LocalFolder(), local);
    EXPECT_EQ(view.localRows.size(), 3u);
}

TEST_F(PspManagerTest, FailedCopyIsReportedNamingTheFile) {
    VolumeInfo stick = AddStick("G", true);
    manager.Start();
    view.beforeWork = [&] { fs::remove_all(stick.mountPoint + "/MP_ROOT"); };
    manager.UploadToPsp({1});
    ASSERT_EQ(view.failures.size(), 1u);
    EXPECT_EQ(view.failures[0], "Could not copy \"M4V00005.MP4\": No such file or directory");
    EXPECT_FALSE(fs::exists(stick.mountPoint + "/MP_ROOT"));
}

TEST_F(PspManagerTest, ActionsWithoutRowsOrWithoutPspBeepAndChangeNothing) {
    manager.Start();
    manager.UploadToPsp({0}); // no PSP
    manager.DownloadFromPsp({0});
    manager.DeleteFromPsp({0}); // no rows: nothing at all
    EXPECT_EQ(view.beeps, 2);

    VolumeInfo stick = AddStick("G", true);
    manager.DetectPsp();
    view.browseAnswer = FreshFolder("empty");
    manager.BrowseLocalFolder();
    manager.UploadToPsp({}); // an empty list
    EXPECT_EQ(view.beeps, 3);
    EXPECT_TRUE(fs::is_empty(MovieFolderOf(stick)));
    EXPECT_TRUE(view.failures.empty());
}

TEST_F(PspManagerTest, ClicksWhileFilesAreCopiedAreRefused) {
    VolumeInfo stick = AddStick("G", true);
    manager.Start();
    int drivesShown = 0;
    view.browseAnswer = FreshFolder("elsewhere");
    view.beforeWork = [&] {
        const std::vector<std::string> before = view.drives;
        view.drives.clear();
        manager.DetectPsp();
        manager.UploadToPsp({0});
        manager.DeleteFromPsp({0});
        manager.BrowseLocalFolder();
        drivesShown = static_cast<int>(view.drives.size());
        view.drives = before;
    };
    manager.UploadToPsp({0});
    EXPECT_EQ(drivesShown, 0);
    EXPECT_EQ(manager.LocalFolder(), local);
    EXPECT_EQ(MovieNames(view.pspRows), std::vector<std::string>{"M4V00004.MP4"});
    EXPECT_EQ(view.beeps, 0);
}

TEST_F(PspManagerTest, DownloadMakesAComputerFolderThatDoesNotExistYet) {
    VolumeInfo stick = AddStick("G", true);
    WritePair(MovieFolderOf(stick), "M4V00001", 100, 1, 1, 1);
    const std::string fresh = FreshFolder("fresh") + "output/";
    PspMovieManager downloader(fresh, drives, view);
    downloader.Start();
    downloader.DownloadFromPsp({0});
    EXPECT_TRUE(view.failures.empty());
    EXPECT_TRUE(fs::exists(fresh + "M4V00001.MP4"));
    EXPECT_TRUE(fs::exists(fresh + "M4V00001.THM"));
}
