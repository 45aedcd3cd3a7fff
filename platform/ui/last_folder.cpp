/*
 * Stores the folder as the default value of a per-user registry key named after the current
 * resource program, so each program keeps its own last folder.
 */
#include "platform/ui/last_folder.h"

#include "platform/registry.h"
#include "platform/ui/resources.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::string Key() {
    return "Software\\" + ResourceProgram().toStdString() + "\\LastFolder";
}

} // namespace

QString LastFolderUsed() {
    const std::optional<std::string> stored = CRegistry::CurrentUser().DefaultValue(Key());
    // A stored folder that no longer exists reads as empty, as if nothing were stored.
    if (!stored || !QFileInfo(QString::fromStdString(*stored)).isDir())
        return {};
    return QString::fromStdString(*stored);
}

void RememberFolderOf(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    CRegistry::CurrentUser().SetDefaultValue(Key(), QDir::cleanPath(folder).toStdString());
}
