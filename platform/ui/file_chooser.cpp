#include "platform/ui/file_chooser.h"

#include <QFileDialog>

namespace {

class QtFileChooser : public IFileChooser {
public:
    QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(owner, title, start);
    }
    QStringList ChooseFilesToOpen(QWidget* owner, const QString& title, const QString& filter,
                                  bool several) override {
        if (several)
            return QFileDialog::getOpenFileNames(owner, title, {}, filter);
        QString file = QFileDialog::getOpenFileName(owner, title, {}, filter);
        return file.isEmpty() ? QStringList{} : QStringList{file};
    }
};

QtFileChooser g_platformChooser;
IFileChooser* g_chooser = nullptr;

} // namespace

IFileChooser& FileChooser() {
    return g_chooser ? *g_chooser : g_platformChooser;
}

void SetFileChooser(IFileChooser* chooser) {
    g_chooser = chooser;
}
