#pragma once

class CRipperDlg;

// Tab through the main window as it reads: the title bar's buttons, the preview column, the
// settings column, the title list, then the bottom row of buttons.
void OrderRipperTabs(const CRipperDlg& window);
