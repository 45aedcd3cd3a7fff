#include "converter/skin_loader.h"

#include "converter/converter_settings.h"
#include "converter/skin_file.h"
#include "platform/small_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/resources.h"
#include "skin/skin_table.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

void ReportBrokenSkin(const std::string& path, const std::string& why) {
    QString text = QCoreApplication::translate("LoadConverterSkin", "Cannot load %1")
                       .arg(QString::fromStdString(path));
    if (!why.empty())
        text = QCoreApplication::translate("LoadConverterSkin", "Cannot load %1 (%2)")
                   .arg(QString::fromStdString(path), QString::fromStdString(why));
    text += "\n";
    Desktop().SystemMessageBox(
        QApplication::activeWindow(), QCoreApplication::translate("LoadConverterSkin", "Error"),
        text + QCoreApplication::translate("LoadConverterSkin", kSkinFailureMessage),
        SystemMessageIcon::Error);
}

// A skin picture, read only when it is a regular file of a picture's size (never a FIFO or a
// device, which would hang or fill memory); `why` tells what was wrong with the file.
QPixmap LoadSkinPicture(const std::string& path, std::string& why) {
    const SmallFile file = ReadSmallFile(path, kLargestSkinPictureBytes);
    why = file.missing ? "" : file.error;
    QPixmap picture;
    if (file.error.empty())
        picture.loadFromData(reinterpret_cast<const uchar*>(file.data.data()),
                             static_cast<uint>(file.data.size()));
    return picture;
}

// The built-in look, told to the user, and no skin at the next start.
bool GiveUpSkin(const CRegistry& registry, const std::string& path, const std::string& why) {
    LoadSkin();
    ReportBrokenSkin(path, why);
    registry.SetDefaultValue(kSkinIniKey, "");
    return false;
}

} // namespace

bool LoadConverterSkin(const CRegistry& registry) {
    const std::optional<std::string> skinPath = registry.DefaultValue(kSkinIniKey);
    std::string why;
    const std::optional<SkinFile> file =
        skinPath && !skinPath->empty() ? SkinFile::Read(*skinPath, why) : std::nullopt;
    if (!why.empty())
        return GiveUpSkin(registry, *skinPath, why);
    if (!file) {
        LoadSkin();
        return true;
    }
    std::optional<std::string> broken;
    LoadSkin([&](const char* piece, int builtin) {
        const std::optional<std::string> path = file->PicturePath(piece, *skinPath);
        if (!path || broken)
            return LoadBitmap(builtin);
        QPixmap picture = LoadSkinPicture(*path, why);
        if (picture.isNull())
            broken = path;
        return picture.isNull() ? LoadBitmap(builtin) : picture;
    });
    if (!broken)
        return true;
    // Half a skin would look broken: every piece goes back to the built-in look.
    return GiveUpSkin(registry, *broken, why);
}
