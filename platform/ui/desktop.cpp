/*
 * Supplies the desktop services through Qt. Desktop() returns the PlatformDesktop unless
 * SetDesktop installed another, unowned one; null falls back to the platform's.
 */
#include "platform/ui/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

// Local paths that cannot be opened get the file system's reason; anything else that the
// desktop cannot open has no program for it.
int CheckLocalTarget(const QUrl& url) {
    // Links that are not local files are left to the desktop to judge.
    if (!url.isLocalFile())
        return kOpenSucceeded;
    const QFileInfo file(url.toLocalFile());
    // A missing folder is reported before a missing file, e.g. "/no/such/dir/a.txt" gives
    // kOpenPathNotFound.
    if (!file.dir().exists())
        return kOpenPathNotFound;
    if (!file.exists())
        return kOpenFileNotFound;
    if (!file.isReadable())
        return kOpenAccessDenied;
    return kOpenSucceeded;
}

class PlatformDesktop : public IDesktop {
public:
    int OpenWithDefaultProgram(const QString& target) override {
        const QUrl url = QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile);
        if (int reason = CheckLocalTarget(url); reason != kOpenSucceeded)
            return reason;
        // openUrl reports only success or failure, so any failure is taken as having no program
        // for it.
        return QDesktopServices::openUrl(url) ? kOpenSucceeded : kOpenNoAssociation;
    }
    void SystemMessageBox(QWidget* owner, const QString& caption, const QString& text,
                          SystemMessageIcon icon) override {
        const auto qtIcon = icon == SystemMessageIcon::Error     ? QMessageBox::Critical
                            : icon == SystemMessageIcon::Warning ? QMessageBox::Warning
                                                                 : QMessageBox::Information;
        QMessageBox box(qtIcon, caption, text, QMessageBox::Ok, owner);
        box.exec();
    }
    void Beep() override { QApplication::beep(); }
};

PlatformDesktop g_platformDesktop;
IDesktop* g_desktop = nullptr;

} // namespace

IDesktop& Desktop() {
    // Read on every call, so windows pick up a desktop installed later.
    return g_desktop ? *g_desktop : g_platformDesktop;
}

void SetDesktop(IDesktop* desktop) {
    g_desktop = desktop;
}
