// Times pellox's window start-up as the program does it: the skin, the start-up picture, the
// profiles and the main window, until the window has painted and its event loop is idle.
//
//   converter_window_open_bench   (goal: idle within 1000 ms)

#include "bench/bench_goals.h"
#include "converter/converter_dlg.h"
#include "converter/profile_chooser.h"
#include "converter/skin_loader.h"
#include "converter/splash_wnd.h"
#include "platform/program_folder.h"
#include "platform/ui/resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Ends the window once it has painted and the events queued meanwhile are done.
class IdleAfterFirstPaint : public QObject {
public:
    IdleAfterFirstPaint(CConverterDlg& dialog, QElapsedTimer& clock)
        : m_dialog(dialog), m_clock(clock) {}
    qint64 idleMs = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [this] {
                idleMs = m_clock.elapsed();
                m_dialog.EndDialog(IDOK);
            });
        }
        return false;
    }

private:
    CConverterDlg& m_dialog;
    QElapsedTimer& m_clock;
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    const CRegistry registry(settings.path().toStdString());

    QElapsedTimer clock;
    clock.start();
    SetResourceProgram("pellox");
    LoadConverterSkin(registry);
    CSplashWnd splash;
    splash.ShowNow();
    const qint64 splashMs = clock.elapsed();
    CIniReader reader;
    ProfileChooser chooser(reader, ProgramDataFolder("pellox") + "app/");
    CConverterDlg dialog(nullptr, registry, chooser, "/tmp/pellox-bench/", "0.0");
    dialog.SetSplash(&splash);
    IdleAfterFirstPaint watch(dialog, clock);
    dialog.installEventFilter(&watch);
    dialog.DoModal();

    std::printf("pellox start-up: splash shown after %lld ms; main window painted and idle after "
                "%lld ms\n",
                static_cast<long long>(splashMs), static_cast<long long>(watch.idleMs));
    bench::Goals goals;
    if (watch.idleMs < 0)
        goals.Failed("the window never painted");
    else
        goals.AtMost("pellox-window-open", static_cast<double>(watch.idleMs), 1000, "ms");
    return goals.ExitStatus();
}
