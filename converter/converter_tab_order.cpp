#include "converter/converter_tab_order.h"

#include "converter/converter_dlg.h"
#include "platform/ui/tab_order.h"

void OrderConverterTabs(const CConverterDlg& window) {
    using D = CConverterDlg;
    // The two columns share rows on the screen, so an order by rows alone would mix them. The
    // device column lists every device's choosers; Tab passes over those hidden for the device
    // shown. The iPod's setting boxes go row by row, left box first.
    OrderTabs(window, {D::IDC_MINIMIZE,      D::IDC_CLOSE,

                       D::IDC_RANGE,         D::IDC_PREVIEW,       D::IDC_STOP_PREVIEW,

                       D::IDC_DEVICE_BAR,    D::IDC_3GP_TYPE,      D::IDC_DESCRIPTION,
                       D::IDC_SETTING,       D::IDC_VIDEO_TYPE,    D::IDC_VIDEO_SIZE,
                       D::IDC_FRAME_RATE,    D::IDC_VIDEO_QUALITY, D::IDC_VIDEO_ASPECT,
                       D::IDC_AUDIO_QUALITY, D::IDC_CHANNELS,      D::IDC_SAMPLE_RATE,
                       D::IDC_VOLUME,        D::IDC_PROFILE_LIST,  D::IDC_OUTPUT_BUTTON,
                       D::IDC_SHUTDOWN,

                       D::IDC_SOURCE_LIST,

                       D::IDC_ADD_FILE,      D::IDC_REMOVE,        D::IDC_REMOVE_ALL,
                       D::IDC_START,         D::IDC_STOP,          D::IDC_HELP});
}
