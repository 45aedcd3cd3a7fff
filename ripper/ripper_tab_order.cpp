/*
 * Sets the main window's tab order by passing the window and one fixed list of its control IDs to
 * OrderTabs, grouped by area on the screen.
 */
#include "ripper/ripper_tab_order.h"

#include "platform/ui/tab_order.h"
#include "ripper/ripper_dlg.h"

// The labels, the version text, the idle picture and the preview note are not in the list. Aspect
// comes after audio bitrate here, not in ID order, so a new control must be placed by where it
// sits on screen.
void OrderRipperTabs(const CRipperDlg& window) {
    using D = CRipperDlg;
    // The two columns share rows on the screen, so an order by rows alone would mix them.
    OrderTabs(window, {D::IDC_MINIMIZE,      D::IDC_CLOSE,

                       D::IDC_PREVIEW,       D::IDC_PREVIEW_POSITION,
                       D::IDC_RANGE,         D::IDC_PLAY,
                       D::IDC_PAUSE,         D::IDC_STOP,

                       D::IDC_PRESET,        D::IDC_SIZE,
                       D::IDC_FRAME_RATE,    D::IDC_VIDEO_BITRATE,
                       D::IDC_AUDIO_BITRATE, D::IDC_ASPECT,
                       D::IDC_FILE_NUMBER,   D::IDC_FOLDER,
                       D::IDC_FOLDER_BUTTON, D::IDC_SHUTDOWN,

                       D::IDC_TITLES,

                       D::IDC_MANAGER,       D::IDC_OPEN,
                       D::IDC_ABOUT,         D::IDC_HELP,
                       D::IDC_START});
}
