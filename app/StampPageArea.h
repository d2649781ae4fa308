#pragma once

#include "app/StampPageView.h"

#include <QScrollArea>

class QResizeEvent;

// The page of 文書に押印 in a scroll area: the whole page in sight, or the page as wide as the area
// and scrolled up and down, the selected seal kept in sight. The area takes no focus itself: the
// page does, and takes the keys.
class StampPageArea : public QScrollArea {
    Q_OBJECT

public:
    explicit StampPageArea(QWidget* parent = nullptr);

    StampPageView* view() const { return view_; }

    // Fits the page as `fit` says; the page's width scrolls up and down.
    void setFit(StampPageView::Fit fit);
    // Lays the page out again after a change of page or document, from its top.
    void pageChanged();
    // Scrolls the selected seal, if any, into sight.
    void showSelected();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    StampPageView* view_ = nullptr;
};
