/*
 * Opens a help page with the desktop's default program. On a result of 32 or less, it beeps and
 * shows a warning that gives the link control's reason text for the code.
 */
#include "skin/help_page.h"

#include "platform/ui/desktop.h"
#include "skin/link_static.h"
#include <QCoreApplication>

bool OpenHelpPage(QWidget* owner, const QString& page) {
    const int result = Desktop().OpenWithDefaultProgram(page);
    if (result > 32)
        return true;
    Desktop().Beep();
    Desktop().SystemMessageBox(
        owner, QString(),
        QCoreApplication::translate("OpenHelpPage", "Unable to open the help page:") + "\n\n" +
            CLinkStatic::ErrorReason(result),
        SystemMessageIcon::Warning);
    return false;
}
