/*
 * Wraps a QComboBox that fills the whole window behind list-style calls that take and return plain
 * indices. It passes each choice the user makes on to the parent as CBN_SELCHANGE.
 */
#include "pspmanager/drop_down_list.h"

#include <QComboBox>

CDropDownList::CDropDownList(QWidget* parent) : CWnd(parent), m_box(new QComboBox(this)) {
    // activated is emitted only for user choices, so SetCurSel or ResetContent called from code
    // does not notify the parent.
    QObject::connect(m_box, &QComboBox::activated, m_box,
                     [this](int) { NotifyParent(CBN_SELCHANGE); });
}

void CDropDownList::ResetContent() {
    m_box->clear();
}

int CDropDownList::AddString(const QString& text) {
    m_box->addItem(text);
    return m_box->count() - 1;
}

int CDropDownList::GetCount() const {
    return m_box->count();
}

QString CDropDownList::GetLBText(int index) const {
    return m_box->itemText(index);
}

void CDropDownList::SetCurSel(int index) {
    m_box->setCurrentIndex(index);
}

int CDropDownList::GetCurSel() const {
    return m_box->currentIndex();
}

void CDropDownList::resizeEvent(QResizeEvent*) {
    m_box->setGeometry(rect());
}
