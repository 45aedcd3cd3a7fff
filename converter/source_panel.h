#pragma once

#include "converter/conversion_queue.h"
#include "converter/real_media_first_pass.h"
#include "converter/source_list.h"
#include "converter/source_preview.h"
#include "converter/video_edit/video_edit.h"
#include "platform/preview/preview_waker.h"
#include "platform/preview/stereo_sound.h"
#include "platform/translate.h"
#include "platform/ui/message.h"
#include "runner/conversion_host.h"
#include "runner/conversion_session.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CWnd;
class CCellListCtrl;
class CRangeSlider;
class CVideoView;
class IShutdownService;
struct CellInfo;
struct CellHit;

// The source side of pellox's main window: the source list with its cells, the range slider,
// the preview, and Start and Stop. The window forwards its messages here; the rules live in
// SourceList, SourcePreview and ConversionQueue. While a conversion runs, every input of the
// window is ignored but the list's requests for cells, Stop and closing (which stops first).
class CSourcePanel : public QObject,
                     public ConversionHost,
                     private IVideoEditEvents,
                     private IPreviewWaker {
public:
    using ChoicesSource = std::function<ConversionChoices()>;
    using FolderSource = std::function<std::string()>;
    using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

    // `dialog` holds the controls (the list 1011, the slider 1047, Start and Stop, ...);
    // `choices` and `outputDir` are read when they are needed.
    CSourcePanel(CWnd& dialog, ChoicesSource choices, FolderSource outputDir);
    ~CSourcePanel() override;

    // Sets the list's columns, the preview window and the drops up; once the controls exist.
    void Prepare();
    // The per-user tool folder (ending in "/") and where commands' programs are looked for.
    void SetToolFolders(std::string toolDir, std::vector<std::string> programFolders);
    // Messages go to the skinned message box unless a sink is set (tests).
    void SetMessageSink(MessageSink sink) { m_messages = std::move(sink); }
    // Answers the Yes/No questions in place of the message box; true for Yes.
    using QuestionSink = std::function<bool(const std::string& text, const std::string& caption)>;
    void SetQuestionSink(QuestionSink sink) { m_questions = std::move(sink); }
    // Told when a conversion starts and ends, so the rest of the window ignores its input.
    void SetConvertingListener(std::function<void(bool)> listener) {
        m_convertingListener = std::move(listener);
    }
    // Not owned; the system's logind service when none is set.
    void SetShutdownService(IShutdownService* service) { m_shutdownService = service; }

    // A message of the window; true (with `result`) when it belongs to the source side or must
    // be ignored while converting.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Adds files as if chosen one after the other; each that cannot be read is reported, the
    // last one added is selected.
    void AddFiles(const std::vector<std::string>& paths);
    // The Output and Progress columns again, after the device, 3GP type or profile changed.
    void RedrawOutputColumns();
    // Draws now the rows whose items changed since the last redraw (they are drawn a few
    // times a second while converting).
    void FlushRedraws();

    bool Converting() const { return m_session.converting; }
    const SourceList& List() const { return m_list; }
    const ConversionSession& Session() const { return m_session; }
    // The items and figures, as the runner writes them (the picture tool does too).
    ConversionSession& Session() { return m_session; }
    const SourcePreview& Preview() const { return m_preview; }

    // ConversionHost
    void PumpMessages() override;
    void RedrawItem(int index) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    ConversionChoices Choices() const override { return m_choices(); }
    void SetConverting(bool converting) override;
    bool ShutdownTicked() const override;
    void ShutdownComputer() override;
    void StopPreview() override;
    void QueueEnded(int converted, int failed, bool cancelled,
                    const std::string& outputDir) override;
    void ShowQueuePosition(int index, int number, int count) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAddFile();
    void OnRemove();
    void OnRemoveAll();
    void OnStart();
    void OnStop();
    void OnPreview();
    void OnStopPreview();
    // Closing while converting stops first; the window closes when the queue has unwound.
    bool OnCloseRequest();
    void OnCellRequest(CellInfo& cell);
    void OnCellClick(const CellHit& hit);
    void OnRangeChanged(int part, bool dragEnded);
    bool OnListKey(int qtKey);
    bool OnOtherButton(QPoint at, QPoint global, Qt::MouseButton button);
    bool OnToolTip(QPoint at, QPoint global);
    bool AskYesNo(const std::string& text, const std::string& caption);
    bool OnDrop(QEvent* event);

    // Makes the list's selected item current: slider, the still at `stillAt` seconds (the
    // item's beginning when not given) and the highlight.
    void ShowSelection(std::optional<double> stillAt = std::nullopt);
    void ShowEmptyList();
    void ItemCountChanged();
    void OnClipStarted(double position) override;
    void OnWriteProgress(double, double) override {}
    void OnWriteComplete() override {}
    void WakeAfter(int milliseconds) override;
    void CancelWake() override;
    bool InputIgnored(UINT message, WPARAM wParam) const;

    CWnd& m_dialog;
    ChoicesSource m_choices;
    FolderSource m_outputDir;
    MessageSink m_messages;
    QuestionSink m_questions;
    QString m_caption; // the window's own caption, while it shows the queue's position
    std::function<void(bool)> m_convertingListener;
    IShutdownService* m_shutdownService = nullptr;
    std::unique_ptr<IShutdownService> m_systemShutdown;

    ConversionSession m_session;
    SourceList m_list;
    ConversionQueue m_queue;
    RealMediaFirstPass m_firstPass;
    CVideoEdit m_video;
    // The preview's device and wake-ups outlive it: it closes and cancels them as it ends.
    CStereoSound m_sound;
    QTimer m_wakeTimer;
    SourcePreview m_preview;

    CCellListCtrl* m_listCtrl = nullptr;
    CRangeSlider* m_slider = nullptr;
    CVideoView* m_view = nullptr;
    bool m_movingSlider = false; // the program moves the slider: no range change
    bool m_closeRequested = false;
    std::set<int> m_dirtyRows;
    QTimer m_redrawTimer; // row redraws while converting, a few a second
    UINT m_rangeMessage;
};

// The video control's window.
inline constexpr int kVideoControlId = 1053;
inline constexpr const char* kCannotShutdownMessage =
    TRANSLATE_NOOP("CSourcePanel", "Your computer cannot shutdown");
