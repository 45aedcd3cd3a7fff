// A report list of movies: one row per movie with its 80 x 60 thumbnail, file name and size,
// under the columns "Thumbnail", "Movie file name" and "File size(MB)". Several rows can be
// selected; a click selects the whole row.
#pragma once

#include "platform/ui/wnd.h"
#include "pspmanager/movie_listing.h"

#include <QImage>
#include <QPixmap>
#include <vector>

class QTreeWidget;

class CMovieListCtrl : public CWnd {
public:
    explicit CMovieListCtrl(QWidget* parent = nullptr);

    // The picture of rows without a thumbnail.
    void SetDefaultPicture(const QPixmap& picture);
    // Replaces every row; each row shows its own picture, or the default one.
    void SetRows(const std::vector<MovieRow>& rows);
    // Shows `picture` as the row's thumbnail.
    void SetItemPicture(int row, const QImage& picture);

    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    QImage GetItemPicture(int row) const;
    std::vector<int> GetSelectedRows() const;
    void SetItemSelected(int row, bool selected);
    QTreeWidget* View() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidget* m_view;
    QPixmap m_defaultPicture;
};

// A Picture as a Qt image (a copy).
QImage ToImage(const Picture& picture);
