// What the movie manager's logic asks of the system and of its window. The window and the
// system answer in the program; tests answer with folders laid out as Memory Sticks and with
// recorders.
#pragma once

#include "platform/volumes.h"
#include "pspmanager/movie_listing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class ManagerSide { Local = 1, Psp = 2 };

class IPspDrives {
public:
    virtual ~IPspDrives() = default;
    virtual std::vector<VolumeInfo> RemovableVolumes() = 0;
    virtual std::optional<VolumeSpace> SpaceOf(const std::string& folder) = 0;
};

// The removable volumes and the space the system reports.
class SystemPspDrives : public IPspDrives {
public:
    std::vector<VolumeInfo> RemovableVolumes() override { return ::RemovableVolumes(); }
    std::optional<VolumeSpace> SpaceOf(const std::string& folder) override {
        return SpaceOfVolume(folder);
    }
};

class IPspManagerView {
public:
    virtual ~IPspManagerView() = default;
    virtual void ShowLocalFolder(const std::string& folder) = 0;
    virtual void ShowDrives(const std::vector<std::string>& entries, int selected) = 0;
    virtual void ShowMovies(ManagerSide side, const std::vector<MovieRow>& rows) = 0;
    // A row's thumbnail, decoded after the rows were shown.
    virtual void ShowThumbnail(ManagerSide side, int row, const Picture& picture) = 0;
    virtual void ShowSpace(uint64_t totalBytes, uint64_t usedBytes) = 0;
    // The notice that no PSP is connected.
    virtual void ShowPspMissing(const std::string& text) = 0;
    virtual void ShowFailures(const std::string& text) = 0;
    virtual void Beep() = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // A folder browser with `title`; nothing when cancelled.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
    // Runs `work` to its end while the window stays alive (repainting, but refusing actions).
    virtual void RunKeepingWindowAlive(const std::function<void()>& work) = 0;
    // Runs `task` on the window's thread when it next handles events; called from any thread.
    virtual void PostToWindowThread(std::function<void()> task) = 0;
};
