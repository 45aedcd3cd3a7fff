/*
 * Runs PspMovieManager against fake drives and a recording view to check what it shows and what it
 * does on disk. FakeDrives reports whatever volumes a test adds and works out used space from the
 * files in the folder it is asked about. RecordingView stores each call the manager makes, runs
 * the work handed to RunKeepingWindowAlive at once after an optional hook, and queues tasks posted
 * for the window thread until WaitForThumbnails runs them. Before each test the fixture writes two
 * local pairs, M4V00004 of 3 MiB and M4V00005 of 1 MiB. Most tests then add sticks, call Start or
 * DetectPsp, act, and check rows, files, beeps and failures.
 */
#include "pspmanager/psp_detection.h"
#include "pspmanager/psp_movie_manager.h"
#include "tests/pspmanager/psp_fixture.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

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
    // Records each folder asked about, then adds up the regular files directly inside it, without
    // descending, as used space; a path that is not a directory gives no space.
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
    // -2 tells a ShowDrives that was never called apart from the -1 expected when there is no
    // drive.
    int selectedDrive = -2;
    std::vector<MovieRow> localRows, pspRows;
    // Both start at 1 so that a ShowSpace of zeros can be seen.
    uint64_t total = 1, used = 1;
    int spaceShown = 0;
    std::vector<std::string> notices, failures;
    int beeps = 0;
    std::optional<std::string> browseAnswer;
    // Runs inside RunKeepingWindowAlive just before the work, so a test can act while an operation
    // is under way.
    std::function<void()> beforeWork;
    std::vector<std::string> questions;
    // The reply AskYesNo gives; true lets deletions go ahead.
    bool answer = true;
    std::vector<std::pair<ManagerSide, int>> thumbnailsShown;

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
    void ShowThumbnail(ManagerSide side, int row, const Picture&) override {
        thumbnailsShown.emplace_back(side, row);
    }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    // Tasks can arrive from another thread, so the queue is guarded and the waiting thread woken.
    void PostToWindowThread(std::function<void()> task) override {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(task));
        m_wake.notify_one();
    }
    // Runs what the loader posts, as the window's thread would, until the manager has every
    // picture of its last fills; false when that takes too long.
    bool WaitForThumbnails(const PspMovieManager& manager) {
        while (manager.LoadingThumbnails()) {
            std::unique_lock lock(m_mutex);
            // Waits ten seconds for each task before giving up, so a stuck loader fails the test
            // instead of hanging it.
            if (!m_wake.wait_for(lock, std::chrono::seconds(10), [&] { return !m_posted.empty(); }))
                return false;
            std::function<void()> task = std::move(m_posted.front());
            m_posted.pop_front();
            // The lock is released before the task runs, so posting from inside a task neither
            // deadlocks nor waits.
            lock.unlock();
            task();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_posted;
};

std::vector<std::string> MovieNames(const std::vector<MovieRow>& rows) {
    std::vector<std::string> names;
    for (const MovieRow& row : rows)
        names.push_back(row.movieName);
    return names;
}

class PspManagerTest : public testing::Test {
protected:
    // Runs after the members are built, so the manager's own FreshFolder of the same path has
    // already emptied the folder and these pairs survive.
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
    // Declared after drives and view, so both already exist when it is constructed with them.
    PspMovieManager manager{FreshFolder("computer"), drives, view};
};

} // namespace

TEST_F(PspManagerTest, WithoutAVolumeSaysSoEmptiesThePspListAndShowsZeroSpace) {
    manager.Start();
    // With no volume the manager is expected to give one notice, an empty drive list with
    // selection -1, zero space, and no space query at all.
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
    // A PSP shows its movie folder, and any other volume its mount point with a slash and any
    // label in brackets. The last PSP, index 2, is chosen, and only its folder is asked for space.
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
    // A stick is recognised by its movie folder, so the label neither hides nor renames the entry.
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

    // Row 0 is M4V00004 alone; used space must grow by more than its 3 MiB because the thumbnail
    // is copied with it.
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
    // Deleting both rows leaves the folder empty, so FakeDrives reports zero used and the gauge is
    // shown again.
    manager.DeleteFromPsp({0, 1});
    EXPECT_FALSE(fs::exists(psp + "M4V00001.MP4"));
    EXPECT_FALSE(fs::exists(psp + "M4V00001.THM"));
    EXPECT_FALSE(fs::exists(psp + "M4V00004.THM"));
    EXPECT_TRUE(view.pspRows.empty());
    EXPECT_GT(view.spaceShown, shown);
    EXPECT_EQ(view.used, 0u);
    EXPECT_TRUE(view.failures.empty());

    // Given without the trailing slash, which LocalFolder is expected to add back; listing again
    // shows the downloaded pair as a third row.
    view.browseAnswer = local.substr(0, local.size() - 1);
    manager.BrowseLocalFolder();
    EXPECT_EQ(manager.LocalFolder(), local);
    EXPECT_EQ(view.localRows.size(), 3u);
}

TEST_F(PspManagerTest, FailedCopyIsReportedNamingTheFile) {
    VolumeInfo stick = AddStick("G", true);
    manager.Start();
    // The stick's folders vanish between the click and the copy.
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
    // Two beeps for three calls: the delete with no rows makes no sound.
    EXPECT_EQ(view.beeps, 2);

    VolumeInfo stick = AddStick("G", true);
    manager.DetectPsp();
    view.browseAnswer = FreshFolder("empty");
    manager.BrowseLocalFolder();
    manager.UploadToPsp({}); // an empty list
    // An empty selection beeps even when a PSP is present.
    EXPECT_EQ(view.beeps, 3);
    EXPECT_TRUE(fs::is_empty(MovieFolderOf(stick)));
    EXPECT_TRUE(view.failures.empty());
}

TEST_F(PspManagerTest, ClicksWhileFilesAreCopiedAreRefused) {
    AddStick("F", true);
    VolumeInfo stick = AddStick("G", true);
    manager.Start();
    int drivesShown = 0;
    int driveChosen = -2;
    view.browseAnswer = FreshFolder("elsewhere");
    // Each click made during the copy is expected to be refused without a sound: no drive list is
    // shown, browsing changes nothing, and no beep sounds.
    view.beforeWork = [&] {
        const std::vector<std::string> before = view.drives;
        view.drives.clear();
        manager.DetectPsp();
        manager.UploadToPsp({0});
        manager.DeleteFromPsp({0});
        manager.BrowseLocalFolder();
        drivesShown = static_cast<int>(view.drives.size());
        // Choosing the other stick mid-copy shows the one in use again.
        manager.ChoosePsp(0);
        driveChosen = view.selectedDrive;
        view.drives = before;
    };
    manager.UploadToPsp({0});
    EXPECT_EQ(drivesShown, 0);
    EXPECT_EQ(driveChosen, 1);
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(stick));
    EXPECT_EQ(manager.LocalFolder(), local);
    // Only the outer upload reached the stick.
    EXPECT_EQ(MovieNames(view.pspRows), std::vector<std::string>{"M4V00004.MP4"});
    EXPECT_EQ(view.beeps, 0);
}

TEST_F(PspManagerTest, DownloadMakesAComputerFolderThatDoesNotExistYet) {
    VolumeInfo stick = AddStick("G", true);
    WritePair(MovieFolderOf(stick), "M4V00001", 100, 1, 1, 1);
    const std::string fresh = FreshFolder("fresh") + "output/";
    // A second manager on the same fakes, with a computer folder that does not exist yet.
    PspMovieManager downloader(fresh, drives, view);
    downloader.Start();
    downloader.DownloadFromPsp({0});
    EXPECT_TRUE(view.failures.empty());
    EXPECT_TRUE(fs::exists(fresh + "M4V00001.MP4"));
    EXPECT_TRUE(fs::exists(fresh + "M4V00001.THM"));
}

TEST_F(PspManagerTest, ThumbnailsFollowTheRowsAndAHostileOneIsLeftOut) {
    WriteManyScanJpeg(local + "M4V00006.THM", 4096, 4088, 3327);
    WriteFile(local + "M4V00006.MP4", 100);
    const auto start = std::chrono::steady_clock::now();
    manager.Start();
    // Goal 500 ms, held at twice it: decoding that thumbnail before listing takes ~7 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    ASSERT_EQ(MovieNames(view.localRows),
              (std::vector<std::string>{"M4V00004.MP4", "M4V00005.MP4", "M4V00006.MP4"}));
    ASSERT_TRUE(view.WaitForThumbnails(manager));
    // Only rows 0 and 1 get pictures; row 2's many-scan thumbnail is refused, and its row keeps no
    // picture.
    EXPECT_EQ(view.thumbnailsShown, (std::vector<std::pair<ManagerSide, int>>{
                                        {ManagerSide::Local, 0}, {ManagerSide::Local, 1}}));
    EXPECT_TRUE(manager.Rows(ManagerSide::Local)[0].picture);
    EXPECT_FALSE(manager.Rows(ManagerSide::Local)[2].picture);

    // Pictures of a fill that was replaced before they came are not shown.
    view.thumbnailsShown.clear();
    // Two fills in a row: the first fill's pictures are expected to be dropped, so each row is
    // shown once, not twice.
    manager.FillMovieList(ManagerSide::Local);
    manager.FillMovieList(ManagerSide::Local);
    ASSERT_TRUE(view.WaitForThumbnails(manager));
    EXPECT_EQ(view.thumbnailsShown, (std::vector<std::pair<ManagerSide, int>>{
                                        {ManagerSide::Local, 0}, {ManagerSide::Local, 1}}));
}

TEST_F(PspManagerTest, UploadGoesToTheChosenStickAndKeepsItChosen) {
    VolumeInfo first = AddStick("F", true);
    VolumeInfo second = AddStick("H", true);
    WritePair(MovieFolderOf(first), "M4V00001", 100, 1, 1, 1);
    manager.Start();
    // Start chooses the last PSP; choosing index 0 switches to the first stick and lists it.
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(second));
    manager.ChoosePsp(0);
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(first));
    EXPECT_EQ(MovieNames(view.pspRows), std::vector<std::string>{"M4V00001.MP4"});

    manager.UploadToPsp({0});
    EXPECT_TRUE(fs::exists(MovieFolderOf(first) + "M4V00004.MP4"));
    EXPECT_TRUE(fs::exists(MovieFolderOf(first) + "M4V00004.THM"));
    EXPECT_TRUE(fs::is_empty(MovieFolderOf(second)));
    EXPECT_EQ(view.selectedDrive, 0);
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(first));

    // A volume without the movie folder leaves no PSP to upload to.
    AddStick("V", false);
    // A fresh detection goes back to the last PSP, not the one chosen before.
    manager.DetectPsp();
    EXPECT_EQ(manager.PspFolder(), MovieFolderOf(second));
    // Index 2 is the volume without a movie folder, so there is no PSP folder and the upload
    // beeps.
    manager.ChoosePsp(2);
    EXPECT_EQ(manager.PspFolder(), "");
    EXPECT_TRUE(view.pspRows.empty());
    manager.UploadToPsp({0});
    EXPECT_EQ(view.beeps, 1);
}

TEST_F(PspManagerTest, UploadClashTakesTheNextNumberAndLongNamesCopy) {
    VolumeInfo stick = AddStick("G", true);
    const std::string psp = MovieFolderOf(stick);
    WritePair(psp, "M4V00004", 100, 1, 1, 1);
    const std::string longName = std::string(250, 'x') + ".MP4"; // 254 bytes
    WriteFile(local + longName, 100);
    manager.Start();
    ASSERT_EQ(MovieNames(view.localRows),
              (std::vector<std::string>{"M4V00004.MP4", "M4V00005.MP4", longName}));
    // The local M4V00004 clashes with the stick's and arrives as M4V00005 with its thumbnail. The
    // 254-byte name, close to the 255-byte limit many filesystems set on a name, must copy too.
    manager.UploadToPsp({0, 2});
    EXPECT_TRUE(view.failures.empty()) << view.failures[0];
    EXPECT_EQ(MovieNames(view.pspRows),
              (std::vector<std::string>{"M4V00004.MP4", "M4V00005.MP4", longName}));
    EXPECT_TRUE(fs::exists(psp + "M4V00005.THM"));
    // The renamed copy holds the 3 MiB local movie, not the 100-byte one already on the stick.
    EXPECT_EQ(fs::file_size(psp + "M4V00005.MP4"), uint64_t{3} << 20);
}

TEST_F(PspManagerTest, DeleteAsksFirstAndHiddenTemporariesAreNeverListed) {
    VolumeInfo stick = AddStick("G", true);
    const std::string psp = MovieFolderOf(stick);
    WritePair(psp, "M4V00001", 100, 1, 1, 1);
    WritePair(psp, "M4V00002", 100, 1, 1, 1);
    WriteFile(psp + ".part-Ab3dE9", 100);
    WriteFile(psp + ".M4V00003.MP4.part-xy", 100);
    manager.Start();
    ASSERT_EQ(MovieNames(view.pspRows), (std::vector<std::string>{"M4V00001.MP4", "M4V00002.MP4"}));

    view.answer = false;
    manager.DeleteFromPsp({0, 1});
    // Refused: the question is asked once and nothing is deleted; it says "movies" for two and
    // "movie" for one.
    EXPECT_EQ(view.questions, std::vector<std::string>{"Delete 2 movies from the PSP?"});
    EXPECT_TRUE(fs::exists(psp + "M4V00001.MP4"));
    view.answer = true;
    manager.DeleteFromPsp({1});
    EXPECT_EQ(view.questions.back(), "Delete 1 movie from the PSP?");
    EXPECT_FALSE(fs::exists(psp + "M4V00002.MP4"));
    EXPECT_EQ(MovieNames(view.pspRows), std::vector<std::string>{"M4V00001.MP4"});
}
