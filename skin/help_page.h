// The Help button of both programs.
#pragma once

#include <QString>

class QWidget;

// Opens the help page at `page` with the desktop's default program. When it cannot be opened
// the user hears the warning beep and is told why, over `owner`; false then.
bool OpenHelpPage(QWidget* owner, const QString& page);
