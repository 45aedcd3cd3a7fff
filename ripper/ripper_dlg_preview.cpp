// The main window's preview buttons and track bar, forwarded to its preview panel.
#include "ripper/preview_request.h"
#include "ripper/preview_surface.h"
#include "ripper/ripper_dlg.h"
#include "skin/bitmap_slider.h"

PreviewControls CRipperDlg::PreviewControlsOf() const {
    return {Item<CPreviewSurface>(IDC_PREVIEW), GetDlgItem(IDC_IDLE_PICTURE), GetDlgItem(IDC_PLAY),
            GetDlgItem(IDC_PAUSE), Item<CBitmapSlider>(IDC_PREVIEW_POSITION)};
}

// Nothing starts without a selected row.
void CRipperDlg::OnPreviewPlay() {
    const std::optional<PreviewRequest> request =
        PreviewRequestForSelection(m_catalogue, m_settings.frameRateIndex);
    m_preview->Player().Play(request ? &*request : nullptr);
}

void CRipperDlg::OnPreviewPause() {
    m_preview->Player().Pause();
}

void CRipperDlg::OnPreviewStop() {
    m_preview->Player().Stop();
}

LRESULT CRipperDlg::OnPreviewSeek(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<CWnd*>(lParam) == GetDlgItem(IDC_PREVIEW_POSITION))
        m_preview->OnTrackScroll(LOWORD(wParam));
    return 0;
}
