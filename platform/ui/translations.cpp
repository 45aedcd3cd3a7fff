/*
 * Installs Qt translators for Qt's own texts, the shared catalogue and the program's own. It then
 * routes Translate through Qt so the rest of the code uses them. The hook is set even when no
 * catalogue loads, in which case QCoreApplication::translate gives back the source text.
 */
#include "platform/ui/translations.h"

#include "platform/program_folder.h"
#include "platform/translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

std::string TranslateWithQt(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

bool LoadCatalogue(const QLocale& locale, const QString& name, const QString& folder) {
    // The translator is parented to the application, so an installed one lasts as long as the
    // application does; one that fails to load is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, "_", folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

bool InstallCatalogues(const QString& program, const QString& folder, const QLocale& locale) {
    // Qt's own texts (the standard file and message dialogs), where the system has them.
    LoadCatalogue(locale, "qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const bool common = LoadCatalogue(locale, "common", folder);
    const bool own = LoadCatalogue(locale, program, folder);
    SetTranslateHook(&TranslateWithQt);
    return common || own;
}

} // namespace

bool InstallTranslations(const QString& program) {
    const QString folder =
        QString::fromStdString(ProgramDataFolder(program.toStdString())) + "translations";
    return InstallCatalogues(program, folder, QLocale::system());
}

bool InstallTranslations(const QString& program, const QString& folder, const QString& locale) {
    return InstallCatalogues(program, folder, QLocale(locale));
}
