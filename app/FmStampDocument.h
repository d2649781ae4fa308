#pragma once

#include "document/SealLook.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class Dialogs;
class QLabel;
class QPushButton;
class StampPageView;

namespace document {
class PageImages;
class StampDocument;
} // namespace document

// 文書に押印: a PDF's pages, shown one at a time, on which the user places the seal at its true
// size with the mouse or the keyboard, moves and removes it, and saves the stamped copy (the
// document followed by an update that adds the seals; the document itself is not changed).
// Keys: PageUp and PageDown turn the pages, Insert places a seal, the arrows move the selected
// one, Delete removes it, Ctrl+S saves, Escape closes.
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

    // Asks where, and writes the stamped copy; true when it was written.
    bool save();

    void reject() override;

private:
    void showPage(int page);
    void refresh();
    void run(const std::function<void()>& command);

    Dialogs& dialogs_;
    std::unique_ptr<document::StampDocument> document_;
    std::unique_ptr<document::PageImages> images_;
    document::SealLook look_;
    StampPageView* view_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* place_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    bool saved_ = true; // no seal placed since the last save
};
