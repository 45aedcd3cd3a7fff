/*
 * Shows movie rows in a flat QTreeWidget that fills the window: three fixed-width columns for
 * thumbnail, name and size, with whole rows selected and several at once. SetRows rebuilds every
 * row from MovieRow data, turning each decoded Picture into an icon or falling back to the picture
 * given earlier to SetDefaultPicture. The other accessors address rows by their top-level index
 * and ignore indices that have no row.
 */
#include "pspmanager/movie_list_ctrl.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

struct Column {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};
constexpr Column kColumns[] = {
    {QT_TRANSLATE_NOOP("CMovieListCtrl", "Thumbnail"), Qt::AlignHCenter, 84},
    {QT_TRANSLATE_NOOP("CMovieListCtrl", "Movie file name"), Qt::AlignLeft, 160},
    {QT_TRANSLATE_NOOP("CMovieListCtrl", "File size(MB)"), Qt::AlignHCenter, 80}};

} // namespace

// Reads the rgb buffer as packed 3-byte RGB, width*3 bytes per line with no padding (240 for a
// width of 80). copy() gives the image its own data, because a QImage built on outside memory does
// not own it.
QImage ToImage(const Picture& picture) {
    return QImage(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                  QImage::Format_RGB888)
        .copy();
}

CMovieListCtrl::CMovieListCtrl(QWidget* parent) : CWnd(parent), m_view(new QTreeWidget(this)) {
    m_view->setColumnCount(3);
    QStringList headings;
    for (const Column& column : kColumns)
        headings << QCoreApplication::translate("CMovieListCtrl", column.heading);
    m_view->setHeaderLabels(headings);
    // The bound 3 matches the entries of kColumns.
    for (int i = 0; i < 3; ++i) {
        m_view->setColumnWidth(i, kColumns[i].width);
        m_view->headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    // Without stretching, the columns keep the widths set above, 324 pixels in all.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionsMovable(false);
    // No root decoration or indentation, so the tree reads as a plain list.
    m_view->setRootIsDecorated(false);
    m_view->setIndentation(0);
    m_view->setUniformRowHeights(true);
    // Icons are laid out at the thumbnail size.
    m_view->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAllColumnsShowFocus(true);
    m_view->setFrameShape(QFrame::Box);
}

void CMovieListCtrl::SetDefaultPicture(const QPixmap& picture) {
    m_defaultPicture = picture;
}

void CMovieListCtrl::SetRows(const std::vector<MovieRow>& rows) {
    // Repaints are held off while the rows are built, and all items are then added in one batch.
    m_view->setUpdatesEnabled(false);
    m_view->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    // One icon is shared by every row without a picture. It is built from the default picture at
    // this moment, so a later SetDefaultPicture leaves rows already shown unchanged.
    const QIcon defaultIcon(m_defaultPicture);
    for (const MovieRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        item->setIcon(0,
                      row.picture ? QIcon(QPixmap::fromImage(ToImage(*row.picture))) : defaultIcon);
        item->setText(1, QString::fromStdString(row.movieName));
        item->setText(2, QString::fromStdString(SizeText(row.bytes)));
        for (int i = 0; i < 3; ++i)
            item->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
        items.append(item);
    }
    m_view->addTopLevelItems(items);
    m_view->setUpdatesEnabled(true);
}

void CMovieListCtrl::SetItemPicture(int row, const QImage& picture) {
    // topLevelItem gives null for an index with no row, so such a call does nothing.
    if (QTreeWidgetItem* item = m_view->topLevelItem(row))
        item->setIcon(0, QIcon(QPixmap::fromImage(picture)));
}

int CMovieListCtrl::GetItemCount() const {
    return m_view->topLevelItemCount();
}

QString CMovieListCtrl::GetItemText(int row, int column) const {
    QTreeWidgetItem* item = m_view->topLevelItem(row);
    return item ? item->text(column) : QString();
}

QImage CMovieListCtrl::GetItemPicture(int row) const {
    QTreeWidgetItem* item = m_view->topLevelItem(row);
    if (!item)
        return {};
    // The image is read back from the icon, rendered at the view's icon size.
    return item->icon(0).pixmap(m_view->iconSize()).toImage();
}

std::vector<int> CMovieListCtrl::GetSelectedRows() const {
    std::vector<int> rows;
    // Rows are walked in order, so the indices come back in ascending order.
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        if (m_view->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void CMovieListCtrl::SetItemSelected(int row, bool selected) {
    if (QTreeWidgetItem* item = m_view->topLevelItem(row))
        item->setSelected(selected);
}

void CMovieListCtrl::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
}
