// The account dialog and the main window's "New Account" and "Login" flows offscreen: the
// checks in their order, duplicates, passwords, awkward names and broken account files.
#include "engine/AccountNames.h"
#include "engine/Accounts.h"
#include "engine/EngineGlobals.h"
#include "engine/PasswordHash.h"
#include "windows/AccountLogin.h"
#include "windows/Main.h"
#include "windows/ModalResults.h"
#include "windows/WindowTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>

namespace {

const QString kNoPassword = QStringLiteral("Please input password!");
// The dialog's message texts. Tests compare them with LastShown() word for word, so any change of
// wording in the dialog must change here too.
const QString kNoUser = QStringLiteral("Please input user first!");
const QString kUserExists = QStringLiteral("User exist already, please input another one!");
const QString kChooseUser = QStringLiteral("Please choose user first!");
const QString kWrongPassword = QStringLiteral("Password incorrect, please try again!");

// Builds on WindowTest, which supplies the shared data folder, Messages(), Restart(),
// WhenModalShows and the record of messages shown, all used below.
class Accounts : public WindowTest {
  protected:
    // Puts an account file in the shared folder as another run would have left it.
    void CreateAccountFile(const QString& AUserName, const QString& APassword) {
        // Writes the file with the engine's TFavoriteKW directly, without any dialog, and with the
        // minimum hash cost. The loaded account list sees the file only after Restart(), as the
        // late-account test relies on.
        TFavoriteKW(AUserName, APassword, SharedDataFolder, MinimumPasswordCost).SaveKWs();
    }
    QStringList AccountFiles() const {
        // Hidden files are included so that a stray dot-file would also be counted. Sorting by
        // name lets the result be compared with one literal list.
        return QDir(SharedDataFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    TfrmMain& OpenMain() {
        // Replaces any earlier main window. FMain keeps it alive across the dialogs a test opens,
        // and the password cost is set before show(), so every account made through it hashes
        // cheaply.
        FMain = std::make_unique<TfrmMain>(Messages());
        FMain->SetPasswordCost(MinimumPasswordCost); // cheap hashes; the program's are slow
        FMain->show();
        return *FMain;
    }
    QPushButton* MainButton(const char* AName) {
        // Looks up a main-window button by object name. Button3 is "New Account" and Button4 is
        // "Login", as the helpers below use them.
        return FMain->findChild<QPushButton*>(QString::fromLatin1(AName));
    }
    QString FavoriteText() {
        // The favourite-codes label names the current account, so tests read it to tell who is
        // logged in.
        return FMain->findChild<QLabel*>(QStringLiteral("lbFavorite"))->text();
    }
    // Creates an account through the main window's "New Account" and the dialog; a refused
    // name is given up with Cancel.
    void CreateThroughDialog(const QString& AUserName, const QString& APassword) {
        // The handler is set up before the click because the click runs the dialog modally and
        // returns only once the handler has closed it. Values are captured by copy because the
        // handler runs later, inside that click.
        WhenModalShows<TFormAccountLogin>([=](TFormAccountLogin* ADialog) {
            ADialog->Edit2->setText(AUserName);
            ADialog->Edit1->setText(APassword);
            // Return sets off the dialog's default button. On success the dialog closes itself, so
            // whether it is still visible afterwards tells acceptance from refusal.
            QTest::keyClick(ADialog, Qt::Key_Return);
            if (ADialog->isVisible()) // refused: give up as the user would
                ADialog->done(TDialogResult::Cancel);
        });
        QTest::mouseClick(MainButton("Button3"), Qt::LeftButton);
    }
    // Logs in through "Login": chooses AUserName and types the passwords one after the other.
    void LoginThroughDialog(const QString& AUserName, const QStringList& APasswords) {
        WhenModalShows<TFormAccountLogin>([=](TFormAccountLogin* ADialog) {
            const int index = ADialog->ComboBox1->findText(AUserName, Qt::MatchExactly);
            ASSERT_GE(index, 0) << AUserName.toStdString();
            ADialog->ComboBox1->setCurrentIndex(index);
            // Each password is tried in the same dialog, as a user retries after a refusal. Once
            // one is accepted, the dialog is gone and the loop stops.
            for (const QString& password : APasswords) {
                if (!ADialog->isVisible())
                    break;
                // Cleared first because keyClicks appends to whatever an earlier attempt left in
                // the box.
                ADialog->Edit1->clear();
                QTest::keyClicks(ADialog->Edit1, password);
                QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
            }
            // The dialog is still open only if every password was refused. Cancel ends its modal
            // loop, so the click on Button4 can return.
            if (ADialog->isVisible())
                ADialog->done(TDialogResult::Cancel);
        });
        QTest::mouseClick(MainButton("Button4"), Qt::LeftButton);
    }

    // The main window under test. Tests reset it before a Restart() when the window is made again
    // over the reloaded list.
    std::unique_ptr<TfrmMain> FMain;
};

TEST_F(Accounts, NewAccountDialogChecksInOrder) {
    // An existing "abc" makes the third press meet a duplicate name.
    CreateAccountFile(QStringLiteral("abc"), QStringLiteral("pw"));
    // Reloads AccountList from the shared folder, so the dialog knows abc.
    Restart();
    TFormAccountLogin dialog(Messages(), *AccountList, SharedDataFolder);
    // New-account mode shows the name edit Edit2 and hides the user combo, as the handler checks
    // first.
    dialog.FType = TAccountDialog::NewAccount;
    QStringList seen;
    QList<QWidget*> focus;
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        EXPECT_TRUE(ADialog->Edit2->isVisible());
        EXPECT_FALSE(ADialog->ComboBox1->isVisible());
        EXPECT_EQ(ADialog->focusWidget(), ADialog->Edit2);
        auto pressOk = [&] {
            // Comparing the message count, not the last text, tells "no new message" apart from
            // the same message repeated.
            const qsizetype before = Shown().size();
            QTest::keyClick(ADialog, Qt::Key_Return);
            // An empty string stands for a press that showed nothing.
            seen << (Shown().size() > before ? LastShown() : QString());
            focus << ADialog->focusWidget();
        };
        pressOk(); // both empty: the password comes first
        QTest::keyClicks(ADialog->Edit1, QStringLiteral("secret"));
        // The password is now given but the name is still empty, so the second check fires and
        // focus moves to Edit2.
        pressOk();
        QTest::keyClicks(ADialog->Edit2, QStringLiteral("abc"));
        // abc already exists, so the name is refused and focus stays on the name edit.
        pressOk();
        ADialog->Edit2->setText(QStringLiteral("ABC")); // differs only in case: accepted
        // The fourth press is accepted and closes the dialog. focus[3] is left unchecked because
        // it is taken after the close.
        pressOk();
    });
    EXPECT_EQ(dialog.exec(), TDialogResult::Ok);
    // The sequence fixes the order of the checks: password, empty name, duplicate name, and then
    // acceptance with no message.
    EXPECT_EQ(seen, (QStringList{kNoPassword, kNoUser, kUserExists, QString()}));
    ASSERT_EQ(focus.size(), 4);
    EXPECT_EQ(focus[0], dialog.Edit1);
    EXPECT_EQ(focus[1], dialog.Edit2);
    EXPECT_EQ(focus[2], dialog.Edit2);
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("ABC")); // typed texts are kept
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("secret"));
    EXPECT_EQ(dialog.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Account/Login"));
    EXPECT_EQ(dialog.size(), QSize(405, 188));
    // A dialog's frame: close, but nothing to minimise or maximise.
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Messages from this dialog go out as information requests, not warnings or errors.
    EXPECT_TRUE(Requests().front().Kind == TMessageRequest::TKind::Information);
}

TEST_F(Accounts, LoginDialogWithoutAccountsAsksForAUserAndCancels) {
    // There is no Restart() and no account file, so AccountList is empty and the combo has no
    // entries.
    TFormAccountLogin dialog(Messages(), *AccountList, SharedDataFolder);
    dialog.FType = TAccountDialog::Login;
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        EXPECT_FALSE(ADialog->Edit2->isVisible());
        EXPECT_TRUE(ADialog->ComboBox1->isVisible());
        EXPECT_EQ(ADialog->ComboBox1->count(), 0);
        // Even in login mode, the empty password is reported before the missing user choice.
        QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
        EXPECT_EQ(LastShown(), kNoPassword);
        ADialog->Edit1->setText(QStringLiteral("pw"));
        QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
        EXPECT_EQ(LastShown(), kChooseUser);
        // After "choose user", focus moves to the combo so the user can pick straight away.
        EXPECT_EQ(ADialog->focusWidget(), ADialog->ComboBox1);
        // Escape rejects the dialog, so exec() returns Cancel.
        QTest::keyClick(ADialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), TDialogResult::Cancel);
}

TEST_F(Accounts, AccountFilesAreListedAtStartInOrder) {
    CreateAccountFile(QStringLiteral("zoe"), QStringLiteral("1"));
    CreateAccountFile(QStringLiteral("Adam"), QStringLiteral("2"));
    CreateAccountFile(QStringLiteral("bea"), QStringLiteral("3"));
    // A file in the folder that is not an account file is skipped, so only three accounts load.
    WriteFile(SharedDataFolder + QStringLiteral("readme.txt"), "not an account");
    Restart();
    // 3u because size() is unsigned.
    ASSERT_EQ(AccountList->size(), 3u);
    OpenMain();
    QStringList offered;
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        for (int i = 0; i < ADialog->ComboBox1->count(); ++i)
            offered << ADialog->ComboBox1->itemText(i);
        // Nothing is preselected, so a login without a choice meets the "choose user" check.
        EXPECT_EQ(ADialog->ComboBox1->currentIndex(), -1); // nothing chosen yet
        ADialog->reject();
    });
    QTest::mouseClick(MainButton("Button4"), Qt::LeftButton);
    // Names come in the order shown here, not in the order their files were made.
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Adam"), QStringLiteral("bea"), QStringLiteral("zoe")}));
    EXPECT_EQ(CurrentAccount, nullptr);
    // With no one logged in, the label shows two spaces where the name would go.
    EXPECT_EQ(FavoriteText(), QStringLiteral("Favorite  Codes"));
}

TEST_F(Accounts, NewAccountIsSavedListedAndBecomesCurrent) {
    OpenMain();
    CreateThroughDialog(QStringLiteral("abc"), QStringLiteral("secret"));
    // A successful creation shows no message at all.
    EXPECT_TRUE(Shown().isEmpty());
    // The file name is derived from the user name. YWJj.fvxml is the one "abc" gets, checked
    // literally so that any change in the naming shows up here.
    EXPECT_EQ(AccountFiles(), QStringList{QStringLiteral("YWJj.fvxml")});
    ASSERT_EQ(AccountList->size(), 1u);
    EXPECT_EQ(CurrentAccount, AccountList->front().get());
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("abc"));
    EXPECT_EQ(FavoriteText(), QStringLiteral("Favorite Codes of abc"));
    // The file begins with an Argon2id hash of the password in the standard encoded form, made at
    // the cheap cost set in OpenMain.
    EXPECT_TRUE(ReadFile(SharedDataFolder + QStringLiteral("YWJj.fvxml"))
                    .startsWith("$argon2id$v=19$m=8,t=1,p=1$"));

    // Cancelling the dialog changes nothing.
    WhenModalShows<TFormAccountLogin>([](TFormAccountLogin* ADialog) {
        ADialog->Edit2->setText(QStringLiteral("other"));
        ADialog->Edit1->setText(QStringLiteral("pw"));
        // Button2 cancels. The checks below show that neither the list nor the folder changed.
        QTest::mouseClick(ADialog->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(MainButton("Button3"), Qt::LeftButton);
    EXPECT_EQ(AccountList->size(), 1u);
    EXPECT_EQ(AccountFiles().size(), 1);
}

TEST_F(Accounts, ExistingUserIsRefusedEvenWhenAnotherRunMadeIt) {
    OpenMain();
    CreateThroughDialog(QStringLiteral("abc"), QStringLiteral("secret"));
    // The bytes are kept so the test can show that the refused attempt does not rewrite the file.
    const QByteArray before = ReadFile(SharedDataFolder + QStringLiteral("YWJj.fvxml"));
    // Made by another run after this one listed its accounts: not in the list, but taken.
    CreateAccountFile(QStringLiteral("late"), QStringLiteral("theirs"));
    const QByteArray lateBefore =
        ReadFile(SharedDataFolder + AccountFileName(QStringLiteral("late")));
    // Both names are refused: "abc" because it is in the list, and "late" only because its file is
    // already on disk.
    for (const QString& name : {QStringLiteral("abc"), QStringLiteral("late")}) {
        CreateThroughDialog(name, QStringLiteral("mine"));
        EXPECT_EQ(LastShown(), kUserExists);
    }
    // Neither existing file is overwritten, and no account is added for either attempt.
    EXPECT_EQ(ReadFile(SharedDataFolder + QStringLiteral("YWJj.fvxml")), before);
    EXPECT_EQ(ReadFile(SharedDataFolder + AccountFileName(QStringLiteral("late"))), lateBefore);
    EXPECT_EQ(AccountList->size(), 1u);
}

TEST_F(Accounts, LoginRefusesWrongAndPaddedPasswordsAndAcceptsTheRightOne) {
    CreateAccountFile(QStringLiteral("abc"), QStringLiteral("secret"));
    CreateAccountFile(QStringLiteral("bob"), QStringLiteral("other"));
    Restart();
    OpenMain();
    // The names of the widgets that had the focus, taken while the dialog lives (it is freed
    // when the login returns).
    QStringList focus;
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        // Index 0 is abc because the combo lists the names sorted.
        ADialog->ComboBox1->setCurrentIndex(0); // abc
        for (const QString& password :
             {QStringLiteral("wrong"), QStringLiteral(" secret"), QStringLiteral("secret ")}) {
            ADialog->Edit1->setText(password);
            QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
            EXPECT_EQ(LastShown(), kWrongPassword);
            EXPECT_TRUE(ADialog->isVisible());
            // Each refusal puts focus back on the password edit. Names are stored, not pointers,
            // because the widgets are freed with the dialog.
            focus << (ADialog->focusWidget() ? ADialog->focusWidget()->objectName() : QString());
        }
        ADialog->Edit1->setText(QStringLiteral("secret"));
        QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(MainButton("Button4"), Qt::LeftButton);
    // Exactly the three refusals, so the final successful login adds no message.
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_EQ(focus, QStringList(3, QStringLiteral("Edit1")));
    ASSERT_NE(CurrentAccount, nullptr);
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("abc"));
    EXPECT_EQ(FavoriteText(), QStringLiteral("Favorite Codes of abc"));

    // Another login that fails leaves the current account as it was.
    LoginThroughDialog(QStringLiteral("bob"), {QStringLiteral("Other")});
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("abc"));
    LoginThroughDialog(QStringLiteral("bob"), {QStringLiteral("other")});
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("bob"));
    EXPECT_EQ(FavoriteText(), QStringLiteral("Favorite Codes of bob"));
}

TEST_F(Accounts, OlderAccountFilesLogInAndAreUpgraded) {
    // Reversed Base64 of "secret", and of "café" in Windows-1252 as the earlier Windows program
    // wrote it.
    WriteFile(SharedDataFolder + QStringLiteral("YWJj.fvxml"), "0VmcjV2c\r\nA01.1\r\n");
    // ben's file name is taken from AccountFileName rather than written out.
    WriteFile(SharedDataFolder + AccountFileName(QStringLiteral("ben")), "==Q6mF2Y\r\nB02.2\r\n");
    Restart();
    OpenMain();
    LoginThroughDialog(QStringLiteral("abc"), {QStringLiteral("secret")});
    ASSERT_NE(CurrentAccount, nullptr);
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("abc"));
    // QTest types ASCII only: the password goes in as text.
    WhenModalShows<TFormAccountLogin>([](TFormAccountLogin* ADialog) {
        ADialog->ComboBox1->setCurrentIndex(ADialog->ComboBox1->findText(QStringLiteral("ben")));
        // The unaccented "cafe" is refused once, then the accented form is accepted, which gives a
        // single wrong-password message.
        for (const QString& password : {QStringLiteral("cafe"), QStringLiteral("caf\u00e9")}) {
            ADialog->Edit1->setText(password);
            QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
        }
        if (ADialog->isVisible())
            ADialog->done(TDialogResult::Cancel);
    });
    QTest::mouseClick(MainButton("Button4"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{kWrongPassword});
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("ben"));
    // Logging in rewrote both older files into the hash form. Each file's codes line is carried
    // over unchanged as its last line.
    for (const auto& [name, codes] : {std::pair{QStringLiteral("abc"), QByteArray("A01.1")},
                                      std::pair{QStringLiteral("ben"), QByteArray("B02.2")}}) {
        const QByteArray now = ReadFile(SharedDataFolder + AccountFileName(name));
        EXPECT_TRUE(now.startsWith("$argon2id$v=19$m=8,t=1,p=1$")) << now.toStdString();
        EXPECT_TRUE(now.endsWith("\r\n" + codes + "\r\n")) << now.toStdString();
    }
}

TEST_F(Accounts, AwkwardUserNamesMakeOneFileEachInsideTheFolderAndLogInAfterARestart) {
    // Names that hold path separators, a parent reference, 100 characters, non-Latin script and
    // characters not allowed in Windows file names.
    const QStringList names{QStringLiteral("../x"), QStringLiteral("/"),
                            QString(100, QLatin1Char('n')),
                            QStringLiteral("\u00e9t\u00e9 \u5f20\u4e09"), QStringLiteral("???")};
    OpenMain();
    for (const QString& name : names) {
        const QStringList before = AccountFiles();
        CreateThroughDialog(name, QStringLiteral("pw"));
        // Each name adds exactly one file, so no two names map to the same file and none
        // overwrites another.
        EXPECT_EQ(AccountFiles().size(), before.size() + 1) << name.toStdString();
        EXPECT_EQ(CurrentAccount->FUserName, name);
    }
    // Nothing outside the shared folder: only our folder sits beside it.
    EXPECT_EQ(QDir(FRoot.filePath(QStringLiteral("shared")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(SharedDataFolder.chopped(1)).fileName()});
    // A "/" in a name creates no subfolder.
    EXPECT_TRUE(QDir(SharedDataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // The main window is released before Restart() and made again over the reloaded list.
    FMain.reset();
    Restart();
    // Cast because names.size() is a signed qsizetype while the list's size is unsigned.
    ASSERT_EQ(static_cast<qsizetype>(AccountList->size()), names.size());
    OpenMain();
    for (const QString& name : names) {
        // Logging in after a restart proves that each name is read back from its file as it was
        // typed.
        LoginThroughDialog(name, {QStringLiteral("pw")});
        ASSERT_NE(CurrentAccount, nullptr);
        EXPECT_EQ(CurrentAccount->FUserName, name);
    }
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(Accounts, UserNameTooLongForAFileIsRefused) {
    OpenMain();
    // A hundred copies of one CJK character. The name is accepted by the edit, but the file name
    // made from it would be too long, so nothing is written.
    CreateThroughDialog(QString(100, QChar(0x5f20)), QStringLiteral("pw"));
    EXPECT_EQ(LastShown(), QStringLiteral("User name is too long, please input a shorter one!"));
    EXPECT_TRUE(AccountFiles().isEmpty());
    EXPECT_TRUE(AccountList->empty());
}

TEST_F(Accounts, BrokenAccountFilesNeverCrashOrCostOtherAccounts) {
    CreateAccountFile(QStringLiteral("good"), QStringLiteral("pw"));
    CreateAccountFile(QStringLiteral("gone"), QStringLiteral("pw"));
    // The length 14 is given so that the leading NUL byte is kept in the data.
    WriteFile(SharedDataFolder + AccountFileName(QStringLiteral("junk")),
              QByteArray("\x00\xff\xfe garbage\r\n\x01", 14));
    WriteFile(SharedDataFolder + AccountFileName(QStringLiteral("empty")), QByteArray());
    Restart();
    // All four files are listed, even the unreadable and empty ones.
    ASSERT_EQ(AccountList->size(), 4u);
    // gone's file is deleted after listing, so the name is still offered but its file cannot be
    // read.
    ASSERT_TRUE(QFile::remove(SharedDataFolder + AccountFileName(QStringLiteral("gone"))));
    OpenMain();

    // Garbage or empty contents are treated as a wrong password, not as an error.
    LoginThroughDialog(QStringLiteral("junk"), {QStringLiteral("pw")});
    EXPECT_EQ(LastShown(), kWrongPassword);
    LoginThroughDialog(QStringLiteral("empty"), {QStringLiteral("pw")});
    EXPECT_EQ(LastShown(), kWrongPassword);
    LoginThroughDialog(QStringLiteral("gone"), {QStringLiteral("pw")});
    // A file that has vanished is reported as unreadable, and the message begins with the user's
    // name.
    EXPECT_TRUE(LastShown().startsWith(QStringLiteral("The account file of gone cannot be read.")));
    EXPECT_EQ(CurrentAccount, nullptr);

    LoginThroughDialog(QStringLiteral("good"), {QStringLiteral("pw")});
    ASSERT_NE(CurrentAccount, nullptr);
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("good"));
    // The failed login leaves the garbage file byte for byte as it was.
    EXPECT_EQ(ReadFile(SharedDataFolder + AccountFileName(QStringLiteral("junk"))),
              QByteArray("\x00\xff\xfe garbage\r\n\x01", 14));
}

TEST_F(Accounts, PasswordThatCannotBeHashedIsReportedAndNoAccountAdded) {
    OpenMain();
    FMain->SetPasswordCost({1, static_cast<std::size_t>(-1)}); // more memory than can be had
    // The hash failure is reported as a save failure before any file or list entry is made.
    CreateThroughDialog(QStringLiteral("abc"), QStringLiteral("pw"));
    EXPECT_TRUE(LastShown().startsWith(QStringLiteral("The account could not be saved.")));
    EXPECT_TRUE(AccountFiles().isEmpty());
    EXPECT_TRUE(AccountList->empty());
    EXPECT_EQ(CurrentAccount, nullptr);
}

TEST_F(Accounts, AShareFolderThatVanishedIsMadeAgainForANewAccount) {
    OpenMain();
    // The folder is removed while the main window is running.
    ASSERT_TRUE(QDir(SharedDataFolder).removeRecursively());
    // Saving a new account makes the folder again and then writes the file.
    CreateThroughDialog(QStringLiteral("abc"), QStringLiteral("pw"));
    EXPECT_EQ(AccountFiles(), QStringList{QStringLiteral("YWJj.fvxml")});
    ASSERT_NE(CurrentAccount, nullptr);
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("abc"));
}

TEST_F(Accounts, AccountThatCannotBeSavedIsReportedAndNotAdded) {
    OpenMain();
    // The shared folder vanished under the running program, and a file now stands where it was:
    // it cannot be made again.
    ASSERT_TRUE(QDir(SharedDataFolder).removeRecursively());
    // A plain file now sits at the folder's path without its trailing separator, so the folder
    // cannot be made again.
    WriteFile(SharedDataFolder.chopped(1), "a file");
    CreateThroughDialog(QStringLiteral("abc"), QStringLiteral("pw"));
    // The message names the folder that could not be used.
    EXPECT_TRUE(LastShown().contains(SharedDataFolder)) << LastShown().toStdString();
    EXPECT_TRUE(LastShown().startsWith(QStringLiteral("The account could not be saved.")));
    EXPECT_TRUE(AccountList->empty());
    EXPECT_EQ(CurrentAccount, nullptr);
    // The label still shows no account.
    EXPECT_EQ(FavoriteText(), QStringLiteral("Favorite  Codes"));
}

} // namespace
