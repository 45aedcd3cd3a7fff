#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The folder and file choosers. Windows ask the installed chooser, so tests answer in place of
// a person.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The chosen folder, or an empty string when the user cancels.
    virtual QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start) = 0;
    // The chosen files (one or several), or none when the user cancels.
    virtual QStringList ChooseFilesToOpen(QWidget* owner, const QString& title,
                                          const QString& filter, bool several) = 0;
};

IFileChooser& FileChooser();
// Installs a chooser (not owned); null restores the platform's dialogs.
void SetFileChooser(IFileChooser* chooser);
