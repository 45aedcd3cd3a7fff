#pragma once

class CConverterDlg;

// Tab through the main window as it reads: the title bar's buttons, the preview column, the
// device column (whichever of its choosers the device shows), the source list, then the bottom
// row of buttons.
void OrderConverterTabs(const CConverterDlg& window);
