// 署名して保存 in 文書に押印: the certificate chosen from the certificate database or a PKCS#12
// file, its password asked in a box that shows nothing of it, every copy signed as the command line
// signs it, and the seals that carry a signature framed on the page; and the signing dialog
// itself.
#include "DocumentWindow.h"
#include "ShownWindow.h"
#include "document/DocumentInspection.h"
#include "document/StampDocument.h"
#include "platform/SignerDialog.h"
#include "tests/support/SigningFixtures.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Kind = RecordingDialogs::Kind;

// The entries of `kind` the dialogs recorded.
std::vector<RecordingDialogs::Entry> entriesOf(const RecordingDialogs& dialogs, Kind kind) {
    std::vector<RecordingDialogs::Entry> found;
    std::copy_if(dialogs.entries().begin(), dialogs.entries().end(), std::back_inserter(found),
                 [kind](const RecordingDialogs::Entry& entry) { return entry.kind == kind; });
    return found;
}

struct SigningWindow : DocumentWindowTest {
    void SetUp() override {
        ASSERT_FALSE(signing::signers().p12.isEmpty())
            << "the signers could not be made: " << signing::failure().toStdString();
    }

    // The documents open in the window, whose certificate database is `database`.
    void open(const QStringList& docs, const QString& database) {
        DocumentWindowTest::open(docs);
        window->setCertificateDatabase(database);
    }

    void signAndSave() { key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }

    static SignerChoice fromFile(const QString& file) {
        return {{}, file, QStringLiteral("承認"), QStringLiteral("東京本社")};
    }
};

TEST_F(SigningWindow, APkcs12FileSignsTheCopyWithItsPasswordAndTheSignedSealIsFramed) {
    const QString doc = writeDocument(QStringLiteral("見積書.pdf"));
    open({doc}, signing::signers().database);
    key(Qt::Key_Insert);
    ASSERT_TRUE(window->signButton()->isEnabled());
    const QString out = path(QStringLiteral("見積書_押印.pdf"));
    dialogs.queueSigner(fromFile(signing::signers().p12));
    dialogs.queuePassword(signing::Signers::Password);
    dialogs.queueSaveFileAnswer(out);
    signAndSave();

    // The database's certificate was offered, and the file's password asked by the file's name.
    ASSERT_EQ(dialogs.lastOffers().size(), 1u);
    EXPECT_EQ(dialogs.lastOffers()[0].nickname, signing::Signers::Nickname);
    EXPECT_EQ(dialogs.lastOffers()[0].signer, QStringLiteral("山田太郎"));
    EXPECT_FALSE(dialogs.lastOffers()[0].expired);
    const auto passwords = entriesOf(dialogs, Kind::Password);
    ASSERT_EQ(passwords.size(), 1u);
    EXPECT_TRUE(passwords[0].text.contains(QFileInfo(signing::signers().p12).fileName()));

    const document::Inspection found = document::inspect(out, {});
    ASSERT_EQ(found.signatures.size(), 1u);
    EXPECT_TRUE(found.signatures[0].valid) << found.signatures[0].status.toStdString();
    EXPECT_TRUE(found.signatures[0].wholeDocument);
    EXPECT_EQ(found.signatures[0].signer, QStringLiteral("山田太郎"));
    EXPECT_EQ(found.revisions, 2);

    const auto said = entriesOf(dialogs, Kind::Information);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.contains(QStringLiteral("山田太郎 の電子署名")));
    EXPECT_TRUE(entriesOf(dialogs, Kind::Error).empty());

    // The seal that carries the signature is framed, until the seals change.
    ASSERT_EQ(window->view()->signedSeals().size(), 1u);
    EXPECT_NEAR(window->view()->signedSeals()[0].shown.center().x(),
                window->view()->stamps()[0].centre.x(), 0.01);
    EXPECT_TRUE(window->view()->accessibleDescription().contains(QStringLiteral("署名済み")));
    key(Qt::Key_Left);
    EXPECT_TRUE(window->view()->signedSeals().empty());
}

TEST_F(SigningWindow, ACertificateOfTheDatabaseSignsWithoutAPassword) {
    const QString doc = writeDocument(QStringLiteral("請求書.pdf"));
    open({doc}, signing::signers().database);
    key(Qt::Key_Insert);
    const QString out = path(QStringLiteral("請求書_押印.pdf"));
    dialogs.queueSigner({signing::Signers::Nickname, {}, {}, {}});
    dialogs.queueSaveFileAnswer(out);
    signAndSave();
    EXPECT_TRUE(entriesOf(dialogs, Kind::Password).empty());
    const document::Inspection found = document::inspect(out, {});
    ASSERT_EQ(found.signatures.size(), 1u);
    EXPECT_TRUE(found.signatures[0].valid);
    EXPECT_EQ(found.signatures[0].signer, QStringLiteral("山田太郎"));
}

// Giving up anywhere writes nothing and reports nothing; a wrong password or an expired
// certificate is an error, and nothing is written either.
struct Refusal {
    const char* what;
    bool signerChosen;
    const char* password; // nullptr: the password box cancelled
    bool expired;
    const char* error; // what the error box says; nullptr: no error box
};

class SigningRefusals : public SigningWindow, public testing::WithParamInterface<Refusal> {};

TEST_P(SigningRefusals, WriteNothing) {
    const Refusal& refusal = GetParam();
    const QString doc = writeDocument(QStringLiteral("契約書.pdf"));
    open({doc}, signing::signers().database);
    key(Qt::Key_Insert);
    if (refusal.signerChosen)
        dialogs.queueSigner(
            fromFile(refusal.expired ? signing::signers().expiredP12 : signing::signers().p12));
    else
        dialogs.queueSignerCancel();
    if (refusal.password)
        dialogs.queuePassword(QString::fromUtf8(refusal.password));
    else
        dialogs.queuePasswordCancel();
    const QString out = path(QStringLiteral("契約書_押印.pdf"));
    dialogs.queueSaveFileAnswer(out);
    signAndSave();

    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_TRUE(entriesOf(dialogs, Kind::SaveFile).empty()) << "no file is asked for";
    const auto errors = entriesOf(dialogs, Kind::Error);
    if (refusal.error) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].text.contains(QString::fromUtf8(refusal.error)))
            << errors[0].text.toStdString();
    } else {
        EXPECT_TRUE(errors.empty());
    }
    EXPECT_TRUE(entriesOf(dialogs, Kind::DefaultError).empty());
    EXPECT_TRUE(window->view()->signedSeals().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SigningRefusals,
    testing::Values(Refusal{"signer_cancelled", false, nullptr, false, nullptr},
                    Refusal{"password_cancelled", true, nullptr, false, nullptr},
                    Refusal{"wrong_password", true, "違う", false, "パスワード"},
                    Refusal{"expired", true, "秘密のpass", true, "有効期限"}),
    [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.what); });

TEST_F(SigningWindow, SeveralDocumentsAreEachSignedIntoOneFolder) {
    const QString first = writeDocument(QStringLiteral("見積書.pdf"));
    const QString second = writeDocument(QStringLiteral("納品書.pdf"), 2);
    open({first, second}, signing::signers().database);
    key(Qt::Key_Insert);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(window->currentDocument(), 1);
    key(Qt::Key_Insert);
    QTemporaryDir folder;
    dialogs.queueSigner(fromFile(signing::signers().p12));
    dialogs.queuePassword(signing::Signers::Password);
    dialogs.queueFolderAnswer(folder.path());
    signAndSave();
    const auto errors = entriesOf(dialogs, Kind::Error);
    ASSERT_TRUE(errors.empty()) << errors[0].text.toStdString();
    // One password for every copy.
    EXPECT_EQ(entriesOf(dialogs, Kind::Password).size(), 1u);
    // Checked by pdfsig, each in a process of its own: Poppler, checking two signatures of one
    // certificate in one process, reads the certificate of the first after it has freed it.
    for (const QString& name :
         {QStringLiteral("見積書_押印.pdf"), QStringLiteral("納品書_押印.pdf")}) {
        QProcess pdfsig;
        pdfsig.start(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), folder.filePath(name)});
        ASSERT_TRUE(pdfsig.waitForFinished(60000)) << name.toStdString();
        const QString said = QString::fromUtf8(pdfsig.readAllStandardOutput());
        EXPECT_EQ(said.count(QStringLiteral("Signature #")), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Signature is Valid."))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Total document signed"))) << said.toStdString();
    }
    EXPECT_EQ(window->view()->signedSeals().size(), 1u);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->view()->signedSeals().size(), 1u);
}

TEST_F(SigningWindow, ADocumentSignedBeforeShowsItsSignedSealAndIsNotAskedForAgain) {
    const QString doc = writeDocument(QStringLiteral("稟議書.pdf"));
    open({doc}, signing::signers().database);
    key(Qt::Key_Insert);
    const QString signedCopy = path(QStringLiteral("稟議書_押印.pdf"));
    dialogs.queueSigner({signing::Signers::Nickname, {}, {}, {}});
    dialogs.queueSaveFileAnswer(signedCopy);
    signAndSave();
    ASSERT_TRUE(QFileInfo::exists(signedCopy));

    // The signed copy opened again: its seal is framed as signed, and the next signature is
    // offered the certificate chosen last.
    open({signedCopy}, signing::signers().database);
    const std::vector<document::SignedSeal> inFile =
        document::StampDocument(signedCopy).signedSeals();
    ASSERT_EQ(inFile.size(), 1u);
    ASSERT_EQ(window->view()->signedSeals().size(), 1u);
    EXPECT_EQ(window->view()->signedSeals()[0].shown, inFile[0].shown);
    EXPECT_TRUE(window->signatureNote()->isVisible());
    EXPECT_FALSE(window->signButton()->isEnabled()) << "nothing placed yet";
}

TEST_F(SigningWindow, NoDatabaseOffersNothingAndMakesNone) {
    const QString doc = writeDocument(QStringLiteral("見積書.pdf"));
    const QString missing = path(QStringLiteral("nssdb"));
    open({doc}, missing);
    key(Qt::Key_Insert);
    dialogs.queueSignerCancel();
    signAndSave();
    ASSERT_EQ(entriesOf(dialogs, Kind::Signer).size(), 1u);
    EXPECT_TRUE(dialogs.lastOffers().empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The signing dialog and the password box, as the user meets them.
struct SignerBox : testing::Test {
    std::vector<SignerOffer> offers{
        {QStringLiteral("山田太郎"), QStringLiteral("山田太郎"), QStringLiteral("山田商事"),
         QDateTime(QDate(2030, 3, 31), QTime(0, 0)), false},
        {QStringLiteral("旧証明書"), QStringLiteral("山田太郎"), QStringLiteral("山田商事"),
         QDateTime(QDate(2020, 3, 31), QTime(0, 0)), true}};
    QString chosenFile = QStringLiteral("/home/yamada/印鑑.p12");
    QStringList asked; // where the file dialog started

    std::unique_ptr<SignerDialog> make(const SignerChoice& initial = {}) {
        auto dialog =
            std::make_unique<SignerDialog>(offers, QStringLiteral("/home/yamada/.pki/nssdb"),
                                           initial, [this](const QString& from) {
                                               asked << from;
                                               return chosenFile;
                                           });
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        (void)QTest::qWaitForWindowActive(dialog.get());
        return dialog;
    }
};

TEST_F(SignerBox, OffersTheCertificatesAndLetsAnExpiredOneBeSeenButNotChosen) {
    const auto dialog = make();
    ASSERT_EQ(dialog->certificates()->topLevelItemCount(), 2);
    // The first certificate that can sign is chosen to begin with.
    EXPECT_TRUE(dialog->databaseChoice()->isChecked());
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    QTreeWidgetItem* expired = dialog->certificates()->topLevelItem(1);
    EXPECT_FALSE(expired->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(expired->text(2).contains(QStringLiteral("期限切れ")));
    // A click on the expired one chooses nothing else.
    QTreeWidget* list = dialog->certificates();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(expired).center());

    // Japanese comes through the input method: set as it would leave it, with spaces round it.
    dialog->reason()->setText(QStringLiteral(" 承認 "));
    dialog->location()->setText(QStringLiteral("東京"));
    const SignerChoice choice = dialog->choice();
    EXPECT_EQ(choice.nickname, QStringLiteral("山田太郎"));
    EXPECT_TRUE(choice.pkcs12.isEmpty());
    EXPECT_EQ(choice.reason, QStringLiteral("承認"));
    EXPECT_EQ(choice.location, QStringLiteral("東京"));
}

TEST_F(SignerBox, AFileIsChosenFromTheKeyboardInsteadOfACertificate) {
    const auto dialog = make({QStringLiteral("山田太郎"), {}, {}, {}});
    EXPECT_TRUE(dialog->okButton()->isEnabled()) << "the last choice is chosen again";
    QTest::keyClick(dialog.get(), Qt::Key_F, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return dialog->fileChoice()->isChecked(); });
    ASSERT_TRUE(dialog->fileChoice()->isChecked());
    EXPECT_FALSE(dialog->okButton()->isEnabled()) << "no file yet";
    dialog->browseButton()->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(dialog->file()->text(), chosenFile);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    const SignerChoice choice = dialog->choice();
    EXPECT_EQ(choice.pkcs12, chosenFile);
    EXPECT_TRUE(choice.nickname.isEmpty());
}

TEST(PasswordBox, ShowsNothingOfThePasswordAndGivesItUpOnce) {
    PasswordDialog box(QStringLiteral("印鑑.p12 のパスワードを入力してください。"));
    EXPECT_EQ(box.field()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box.field(), QStringLiteral("s3cret pass"));
    EXPECT_EQ(box.take(), QStringLiteral("s3cret pass"));
    EXPECT_TRUE(box.field()->text().isEmpty());
}

} // namespace
