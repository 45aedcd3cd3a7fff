/*
 * Hands windows either a chooser installed by a test or a built-in one on Qt's standard dialogs.
 * The built-in one opens in the stored last folder and writes the folder back after each
 * successful choice, so a cancelled dialog leaves the stored folder unchanged.
 */
#include "platform/ui/file_chooser.h"

#include "platform/ui/last_folder.h"

#include <QFileDialog>

namespace {

// The dialogs start where the caller says, else in the folder the last one was left in.
class QtFileChooser : public IFileChooser {
public:
    QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start) override {
        const QString folder = QFileDialog::getExistingDirectory(
            owner, title, start.isEmpty() ? LastFolderUsed() : start);
        RememberFolderOf(folder);
        return folder;
    }
    QStringList ChooseFilesToOpen(QWidget* owner, const QString& title, const QString& filter,
                                  bool several) override {
        QStringList files;
        if (several)
            files = QFileDialog::getOpenFileNames(owner, title, LastFolderUsed(), filter);
        else if (QString file =
                     QFileDialog::getOpenFileName(owner, title, LastFolderUsed(), filter);
                 !file.isEmpty())
            files = {file};
        // Only the first chosen file's folder is stored.
        if (!files.isEmpty())
            RememberFolderOf(files.front());
        return files;
    }
};

QtFileChooser g_platformChooser;
IFileChooser* g_chooser = nullptr;

} // namespace

IFileChooser& FileChooser() {
    // A null installed chooser falls back to the built-in one.
    return g_chooser ? *g_chooser : g_platformChooser;
}

void SetFileChooser(IFileChooser* chooser) {
    g_chooser = chooser;
}
