#pragma once

#include "document/PageFrame.h"
#include "document/SealLook.h"
#include "document/SealMarks.h"
#include "document/StampDocument.h"
#include "platform/Dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class StampPageArea;
class StampPageView;

namespace document {
class PageImages;
class SigningIdentity;
struct SignatureInfo;
} // namespace document

// 文書に押印: the pages of one PDF or of several, shown one at a time, on which the user places the
// seal at its true size with the mouse or the keyboard, moves and removes it, and saves the
// stamped copies (each document followed by an update that adds the seals; the documents
// themselves are not changed). The seal marks of the shown page (㊞, (印)) are outlined, and
// 印の位置に押す places a seal on each mark of every document open; 契印 adds the halves of a seal
// across each join of pages, bound as 綴じ方 says, to every document of two pages or more. With
// several documents, 文書 chooses the one shown, and 保存 writes every document that has seals
// into one folder, as <name>_押印.pdf. 署名して保存 saves the same way with each copy signed: its
// first seal carries a signature made with a certificate of the user's certificate database or of a
// PKCS#12 file; the seals that carry a signature are framed as 署名済み.
// Keys: PageUp and PageDown turn the pages, Ctrl+PageUp and Ctrl+PageDown the documents, Insert
// places a seal, the arrows move the selected one (wherever the focus is, the buttons included),
// Delete removes it, Ctrl+M places seals on the marks, Alt+K turns the 契印 on and off, Ctrl+0
// shows the whole page and Ctrl+2 the page's width, Ctrl+S saves, Ctrl+Shift+S signs and saves,
// Escape closes. A signed document
// is said to be signed, and that its signature stays valid with the seals outside it.
class TFm_StampDocument : public QDialog {
    Q_OBJECT

public:
    // Opens `path` to stamp `look` on it. Throws document::StampError when it cannot be stamped.
    TFm_StampDocument(Dialogs& dialogs, const QString& path, document::SealLook look,
                      QWidget* parent = nullptr);
    // Opens the documents `paths`, in that order. Those that cannot be stamped are left out and
    // named in refused(); throws document::StampError, with each one's reason, when none can.
    TFm_StampDocument(Dialogs& dialogs, const QStringList& paths, document::SealLook look,
                      QWidget* parent = nullptr);
    ~TFm_StampDocument() override;

    // The documents left out, each as "<file name>: <why>".
    const QStringList& refused() const { return refused_; }
    int documentCount() const { return static_cast<int>(documents_.size()); }
    int currentDocument() const { return current_; }
    QString documentPath(int document) const;
    // Shows document `document` (from 0), its seals as they were left.
    void showDocument(int document);
    // The seals placed by hand or on marks on document `document`, the 契印 aside.
    std::vector<document::Stamp> stampsOf(int document) const;
    // What saving document `document` stamps: its seals, and the halves of the 契印 when it is
    // on and the document has two pages or more.
    std::vector<document::Stamp> sealsToSave(int document) const;

    StampPageView* view() const { return view_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* placeButton() const { return place_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* signButton() const { return sign_; }
    QLabel* pageLabel() const { return pageLabel_; }
    // How the page is fitted: ページ全体 (Ctrl+0) or 幅に合わせる (Ctrl+2).
    QComboBox* fitList() const { return fitList_; }
    StampPageArea* pageArea() const { return area_; }
    // The note over the page that the shown document is signed, hidden for a document without a
    // signature.
    QLabel* signatureNote() const { return signatureNote_; }
    // The documents open, shown when there are several.
    QComboBox* documentList() const { return documentList_; }
    QPushButton* marksButton() const { return marks_; }
    QCheckBox* tallyBox() const { return tally_; }
    QComboBox* bindingList() const { return binding_; }
    // What the last command said of what it did (the seals it placed on marks).
    QLabel* status() const { return status_; }

    // Asks where, and writes the stamped copy of each document that has seals (one file asked
    // for one document, a folder for several); true when every one was written.
    bool save();
    // Places a seal on each mark of every document, once on a mark that has one; returns how many
    // were placed.
    int placeOnMarks();
    // Asks for the certificate and its password, then saves as save() does with each copy signed;
    // true when every one was written.
    bool saveSigned();
    // The certificate database whose certificates 署名して保存 offers: the user's own unless set.
    void setCertificateDatabase(const QString& dir) { database_ = dir; }
    // Whether a copy being written is to be given up: by default, when SIGINT or SIGTERM has
    // come (stopsignals).
    void setStopAsked(std::function<bool()> stopAsked) { stopAsked_ = std::move(stopAsked); }

    void reject() override;

protected:
    // The arrows pressed on a button move the selected seal, as on the page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One document of the window: its pages' frames, the seals placed on it (those of the one
    // shown are the page view's) and the marks found on each page so far.
    struct Opened {
        std::unique_ptr<document::StampDocument> pdf;
        std::vector<document::PageFrame> frames;
        std::vector<document::Stamp> stamps;
        std::vector<std::optional<std::vector<document::SealMark>>> marks; // per page
        std::vector<document::SignedSeal> signedSeals;                     // of its signatures
    };

    void showPage(int page);
    void refresh();
    void showMarks();
    void showTally();
    // The marks of pages `first` to `last` of `document`, found once and kept.
    std::vector<document::SealMark> marksOf(int document, int first, int last);
    std::vector<document::Stamp> tallyOf(int document) const;
    // What signs the copies being saved, when they are signed.
    struct Signing {
        const document::SigningIdentity& identity;
        const SignerChoice& choice;
    };
    // Whether any document has something to save.
    bool anySeal() const;
    bool saveOne(const Signing* signing);
    bool saveSeveral(const Signing* signing);
    // Writes the stamped copy of `document` as `path`, signed when `signing` says so; the reason
    // it could not, or nothing.
    std::optional<QString> writeCopy(int document, const QString& path, const Signing* signing);
    // The certificate `choice` names, opened with the password the user gives; nothing when the
    // user gave up. Throws document::SignError.
    std::unique_ptr<document::SigningIdentity> openSigner(const SignerChoice& choice);
    // Shows, for the shown document, the seals that carry a signature: its own, and the one a
    // signed save gave a signature to.
    void showSigned();
    void forgetSignedSave();
    void run(const std::function<void()>& command);

    Dialogs& dialogs_;
    std::vector<Opened> documents_;
    int current_ = 0;
    QStringList refused_;
    std::unique_ptr<document::PageImages> images_; // the shown document's
    document::SealLook look_;
    StampPageArea* area_ = nullptr;
    StampPageView* view_ = nullptr; // the area's
    QComboBox* fitList_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* place_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* sign_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* signatureNote_ = nullptr;
    QComboBox* documentList_ = nullptr;
    QLabel* documentLabel_ = nullptr;
    QPushButton* marks_ = nullptr;
    QCheckBox* tally_ = nullptr;
    QComboBox* binding_ = nullptr;
    QLabel* status_ = nullptr;
    bool saved_ = true; // no seal placed since the last save
    QString database_;
    std::function<bool()> stopAsked_;
    SignerChoice signer_; // as the user last chose it
    // The documents saved signed since their seals last changed: the first of the seals saved
    // carries the signature.
    std::set<int> signedBySave_;
};
