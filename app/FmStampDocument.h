#pragma once

#include "document/SealLook.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class Dialogs;
class QComboBox;
class QLabel;
class QPushButton;
class StampPageArea;
class StampPageView;

namespace document {
class PageImages;
class StampDocument;
} // namespace document

// 文書に押印: a PDF's pages, shown one at a time, on which the user places the seal at its true
// size with the mouse or the keyboard, moves and removes it, and saves the stamped copy (the
// document followed by an update that adds the seals; the document itself is not changed).
// Keys: PageUp and PageDown turn the pages, Insert places a seal, the arrows move the selected
// one (wherever the focus is, the buttons included), Delete removes it, Ctrl+0 shows the whole
// page and Ctrl+2 the page's width, Ctrl+S saves, Escape closes. A signed document is said to be
// signed, and that its signature stays valid with the seals outside it.
class TFm_StampDocument : public QDialog {
    Q_OBJECT

public:
    // Opens `path` to stamp `look` on it. Throws document::StampError when it cannot be stamped.
    TFm_StampDocument(Dialogs& dialogs, const QString& path, document::SealLook look,
                      QWidget* parent = nullptr);
    ~TFm_StampDocument() override;

    StampPageView* view() const { return view_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* placeButton() const { return place_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* pageLabel() const { return pageLabel_; }
    // How the page is fitted: ページ全体 (Ctrl+0) or 幅に合わせる (Ctrl+2).
    QComboBox* fitList() const { return fitList_; }
    StampPageArea* pageArea() const { return area_; }
    // The note over the page that the document is signed; none for a document without a
    // signature.
    QLabel* signatureNote() const { return signatureNote_; }

    // Asks where, and writes the stamped copy; true when it was written.
    bool save();

    void reject() override;

protected:
    // The arrows pressed on a button move the selected seal, as on the page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int page);
    void refresh();
    void run(const std::function<void()>& command);

    Dialogs& dialogs_;
    std::unique_ptr<document::StampDocument> document_;
    std::unique_ptr<document::PageImages> images_;
    document::SealLook look_;
    StampPageArea* area_ = nullptr;
    StampPageView* view_ = nullptr; // the area's
    QComboBox* fitList_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* place_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* signatureNote_ = nullptr;
    bool saved_ = true; // no seal placed since the last save
};
