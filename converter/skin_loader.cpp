#include "converter/skin_loader.h"

#include "converter/converter_settings.h"
#include "converter/skin_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "skin/skin_table.h"

#include <QApplication>

namespace {

void ReportBrokenSkin(const std::string& picture) {
    const QString text =
        QString("Cannot load %1\n").arg(QString::fromStdString(picture)) + kSkinFailureMessage;
    Desktop().SystemMessageBox(QApplication::activeWindow(), "Error", text,
                               SystemMessageIcon::Error);
}

} // namespace

bool LoadConverterSkin(const CRegistry& registry) {
    const std::optional<std::string> skinPath = registry.DefaultValue(kSkinIniKey);
    const std::optional<SkinFile> file =
        skinPath && !skinPath->empty() ? SkinFile::Read(*skinPath) : std::nullopt;
    if (!file) {
        LoadSkin();
        return true;
    }
    std::optional<std::string> broken;
    LoadSkin([&](const char* piece, int builtin) {
        const std::optional<std::string> path = file->PicturePath(piece, *skinPath);
        if (!path || broken)
            return LoadBitmap(builtin);
        QPixmap picture(QString::fromStdString(*path));
        if (picture.isNull())
            broken = path;
        return picture.isNull() ? LoadBitmap(builtin) : picture;
    });
    if (!broken)
        return true;
    // Half a skin would look broken: every piece goes back to the built-in look.
    LoadSkin();
    ReportBrokenSkin(*broken);
    registry.SetDefaultValue(kSkinIniKey, "");
    return false;
}
