#include "platform/ui/last_folder.h"
#include "platform/ui/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder of the last choice is kept for the next dialog; each program keeps its own, and
// a folder that has gone since is not offered.
TEST(LastFolder, KeepsTheFolderOfTheLastChoicePerProgram) {
    QTemporaryDir videos, discs;
    QFile(videos.filePath("clip.mkv")).open(QIODevice::WriteOnly);
    SetResourceProgram("pellox");
    RememberFolderOf(videos.filePath("clip.mkv"));
    RememberFolderOf({});
    EXPECT_EQ(LastFolderUsed(), QDir::cleanPath(videos.path()));

    SetResourceProgram("dravik");
    RememberFolderOf(discs.path());
    EXPECT_EQ(LastFolderUsed(), QDir::cleanPath(discs.path()));
    SetResourceProgram("pellox");
    EXPECT_EQ(LastFolderUsed(), QDir::cleanPath(videos.path()));

    videos.remove();
    EXPECT_EQ(LastFolderUsed(), "");
    SetResourceProgram("dravik");
}

} // namespace
