// dravik's main window on the authored disc's ISO image, offscreen: named on the command line
// as the program's start does, and chosen with a right-click on Open.
#include "disc/dvd_source.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/resources.h"
#include "ripper/ripper_dlg.h"
#include "skin/skin_table.h"
#include "tests/ripper/fake_ripper_parts.h"
#include "tests/ripper/ripper_window_fakes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const std::string kFolder = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc";
const std::string kImage = DRAVIK_TEST_MEDIA_DIR "/dvd/pattern-disc.iso";

// Answers the folder chooser with `folder` and the file chooser with `file`.
struct DiscChooser : IFileChooser {
    QString folder;
    QString file;
    std::vector<QString> fileTitles;
    QString BrowseForFolder(QWidget*, const QString&, const QString&) override { return folder; }
    QStringList ChooseFilesToOpen(QWidget*, const QString& title, const QString&, bool) override {
        fileTitles.push_back(title);
        return file.isEmpty() ? QStringList{} : QStringList{file};
    }
};

std::vector<std::string> rowNames(const CTitleCatalogue& catalogue) {
    std::vector<std::string> names;
    for (const TitleRow& row : catalogue.Rows())
        names.push_back(row.name + (row.ticked ? " *" : ""));
    return names;
}

} // namespace

TEST(RipperWindowImage, TheImageIsListedLikeItsFolder) {
    SetResourceProgram("dravik");
    LoadSkin();
    RegisterDvdSource();
    DiscChooser chooser;
    SetFileChooser(&chooser);
    RecordingUi shutdown;
    RecordingPrompts prompts;

    // "dravik IMAGE": the window lists the disc once it stands.
    CRipperDlg window(RipperParts{nullptr, nullptr, &shutdown, &prompts});
    window.SetStartDisc(kImage);
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (window.Catalogue().RowCount() > 0 || waited.elapsed() > 20000)
            window.EndDialog(IDCANCEL);
    });
    poll.start(20);
    window.DoModal();
    poll.stop();
    EXPECT_EQ(window.Catalogue().DiscPath(), kImage);
    const std::vector<std::string> fromImage = rowNames(window.Catalogue());
    EXPECT_EQ(fromImage.size(), 18u);

    // Open lists the folder: the same rows. A right-click on Open lists the image again.
    window.show();
    chooser.folder = QString::fromStdString(kFolder);
    window.GetDlgItem(CRipperDlg::IDC_OPEN)->NotifyParent(BN_CLICKED);
    EXPECT_EQ(window.Catalogue().DiscPath(), kFolder + "/");
    EXPECT_EQ(rowNames(window.Catalogue()), fromImage);
    EXPECT_EQ(window.TitleList().RowCount(), 18);

    chooser.file = QString::fromStdString(kImage);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(window.GetDlgItem(CRipperDlg::IDC_OPEN), &rightClick);
    EXPECT_EQ(chooser.fileTitles, std::vector<QString>{"Open DVD Movie from a disc image"});
    EXPECT_EQ(window.Catalogue().DiscPath(), kImage);
    EXPECT_EQ(rowNames(window.Catalogue()), fromImage);
    EXPECT_TRUE(prompts.shown.empty());
    SetFileChooser(nullptr);
}
