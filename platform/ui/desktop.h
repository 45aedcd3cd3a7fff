#pragma once

#include <QString>

class QWidget;

// Results of OpenWithDefaultProgram: above 32 is success; below, the reason it failed.
constexpr int kOpenSucceeded = 33;
constexpr int kOpenFileNotFound = 2;
constexpr int kOpenPathNotFound = 3;
constexpr int kOpenAccessDenied = 5;
constexpr int kOpenNoAssociation = 31;

enum class SystemMessageIcon { Information, Warning, Error };

// The desktop services that windows call on: the default program for a file or link, the
// platform's own message box and beep. Tests install their own.
class IDesktop {
public:
    virtual ~IDesktop() = default;
    virtual int OpenWithDefaultProgram(const QString& target) = 0;
    virtual void SystemMessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  SystemMessageIcon icon) = 0;
    virtual void Beep() = 0;
};

IDesktop& Desktop();
// Installs a desktop (not owned); null restores the platform's.
void SetDesktop(IDesktop* desktop);
