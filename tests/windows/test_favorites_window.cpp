// The favourite codes offscreen on the sample data set: the list window (codes with their
// descriptions, a code the edition does not know, Enter and double-click to the viewer, Del,
// saving at once, Escape and F12) and the main window's "Favorite Codes" link with nobody, or
// somebody, logged in.
#include "engine/Accounts.h"
#include "engine/EngineGlobals.h"
#include "engine/TextLines.h"
#include "windows/AccountLogin.h"
#include "windows/BrowserTestSupport.h"
#include "windows/Favorites.h"
#include "windows/Main.h"
#include "windows/ModalResults.h"
#include "windows/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kUnknown = QStringLiteral("Q99.ZZZZ"); // no code of any edition

// Fixture for the favourites list. Each test gets a fresh account with four favourites on disk,
// and the list window is built on that account through Open. The third favourite is kUnknown, so
// rows 0, 1 and 3 hold codes of the edition and row 2 holds one the window cannot describe.
class FavoritesWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The account is created with MinimumPasswordCost, the same cost the later LoadKWs call
        // and the main window's SetPasswordCost use, so its password can be checked again in these
        // tests.
        auto account = std::make_unique<TFavoriteKW>(
            QStringLiteral("abc"), QStringLiteral("secret"), SharedDataFolder, MinimumPasswordCost);
        // The account is saved before any code is added, so the first entry of FFavoriteCodes is
        // the line the file begins with. FPasswordLine keeps that line so every expected file
        // content can be written as it followed by the codes.
        account->SaveKWs();
        FPasswordLine = account->FFavoriteCodes.first();
        // The codes are added in this order and the list keeps it. The first test reads them back
        // from the file in the same order, so each addition has reached the disk before the window
        // opens.
        for (const QString& code :
             {QStringLiteral("A00.0"), QStringLiteral("S06.0X1A"), kUnknown, QStringLiteral("A01")})
            account->AddFavoriteCode(code);
        // The raw pointer is taken before the move, because AccountList then owns the account.
        // CurrentAccount makes this account the logged-in one for the main window tests.
        FAccount = account.get();
        AccountList->push_back(std::move(account));
        CurrentAccount = FAccount;
    }
    void TearDown() override {
        // The window is built on *FAccount, so it is destroyed first. CurrentAccount is cleared so
        // no later test starts with this account logged in.
        FWindow.reset();
        CurrentAccount = nullptr;
        WindowTest::TearDown();
    }
    // Replaces any earlier window, which destroys it. The viewer is FViewer's opener, so every
    // code the window opens lands in FViewer.FCodes and gets FViewer.FResult as the viewer's
    // answer. The wait for activation lets the focus checks and key clicks reach the list.
    TfrmFavorites& Open() {
        FWindow = std::make_unique<TfrmFavorites>(Messages(), *FAccount, FViewer.Opener());
        FWindow->show();
        FWindow->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
        return *FWindow;
    }
    QTreeWidget* List() { return FWindow->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    QString Status() { return FWindow->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(); }
    // Reads one column of every top-level row in order: column 0 is the code, column 1 the
    // description.
    QStringList Rows(int AColumn = 0) {
        QStringList rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows << List()->topLevelItem(i)->text(AColumn);
        return rows;
    }
    // Reads the account file back from disk. A file that is missing or cannot be read gives an
    // empty list, so a comparison fails instead of the test aborting.
    QStringList FileLines() { return ReadTextLines(FAccount->FFileName).value_or(QStringList()); }

    TFavoriteKW* FAccount = nullptr;
    QString FPasswordLine;
    TRecordingOpener FViewer;
    std::unique_ptr<TfrmFavorites> FWindow;
};

TEST_F(FavoritesWindow, ListsEachCodeWithItsDescriptionAndKeepsUnknownOnes) {
    TfrmFavorites& window = Open();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("plTitle"))->text(),
              QStringLiteral("Favorite Codes of abc"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A00.0"), QStringLiteral("S06.0X1A"), kUnknown,
                                   QStringLiteral("A01")}));
    // Row 1's description is checked only by its ending, the wording that comes with this
    // seventh-character code, not word for word.
    const QStringList descriptions = Rows(1);
    EXPECT_EQ(descriptions[0],
              QStringLiteral("Cholera due to Vibrio cholerae 01, biovar cholerae"));
    EXPECT_TRUE(descriptions[1].endsWith(QStringLiteral(", initial encounter")))
        << descriptions[1].toStdString();
    // The unknown code keeps its row. Its description names the edition loaded (DataYear) and is
    // set in italics so it stands apart from real descriptions.
    EXPECT_EQ(descriptions[2],
              QStringLiteral("(not in the %1 edition of the classification)").arg(DataYear));
    EXPECT_TRUE(List()->topLevelItem(2)->font(1).italic());
    EXPECT_EQ(descriptions[3], QStringLiteral("Typhoid and paratyphoid fevers"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lbCount"))->text(),
              QStringLiteral("Codes: 4"));
    // Ready for the keyboard: the list has the focus and its first row.
    EXPECT_TRUE(List()->hasFocus());
    EXPECT_EQ(window.SelectedCode(), QStringLiteral("A00.0"));
    // Nothing was written by showing them.
    EXPECT_EQ(FileLines(),
              (QStringList{FPasswordLine, QStringLiteral("A00.0"), QStringLiteral("S06.0X1A"),
                           kUnknown, QStringLiteral("A01")}));
}

// The frame of a search window at the list's own size: the program's caption, the window font,
// fixed at 900 x 560 with minimise and close but no maximise; maximised with FullScreen.
TEST_F(FavoritesWindow, FrameIsASearchWindowAtItsOwnSize) {
    // Open waits for activation, so the size and flag checks see the window as it is shown.
    TfrmFavorites& window = Open();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("ICD-10 (%1), Provided by Quorvane").arg(DataYear));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.font().pixelSize(), 13);
    EXPECT_EQ(window.size(), QSize(900, 560));
    // Equal minimum and maximum sizes are what make the window fixed at 900 x 560.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    // FullScreen is read when the window is built, so it is set before the second Open, which
    // replaces the first window. processEvents lets the maximised state take effect before it is
    // checked.
    FullScreen = 1;
    TfrmFavorites& maximised = Open();
    QApplication::processEvents();
    EXPECT_TRUE(maximised.isMaximized());
    EXPECT_TRUE(maximised.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(FavoritesWindow, EnterAndDoubleClickOpenTheCodeInTheViewer) {
    Open();
    // Enter and a double-click are each tried on a known code. The unknown code in row 2 is tried
    // both ways, and neither may reach the viewer.
    const struct {
        int Row;
        bool DoubleClick;
        const char* Opened; // nullptr: nothing opens, the status says why
    } cases[] = {{0, false, "A00.0"},
                 {1, true, "S06.0X1A"},
                 {3, false, "A01"},
                 {2, false, nullptr},
                 {2, true, nullptr}};
    for (const auto& c : cases) {
        // Cleared for each case so FCodes holds only what this case opened.
        FViewer.FCodes.clear();
        QTreeWidgetItem* item = List()->topLevelItem(c.Row);
        // The row is made current first, because Enter acts on the current row. The double-click
        // is aimed at the row's centre in viewport coordinates, where the mouse events of a tree
        // view go.
        List()->setCurrentItem(item);
        if (c.DoubleClick)
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {},
                               List()->visualItemRect(item).center());
        else
            QTest::keyClick(List(), Qt::Key_Return);
        EXPECT_EQ(FViewer.FCodes, c.Opened ? QStringList{QLatin1String(c.Opened)} : QStringList())
            << c.Row;
        if (!c.Opened) {
            EXPECT_EQ(Status(),
                      QStringLiteral("%1 is not in the %2 edition.").arg(kUnknown, DataYear));
        }
        // With the viewer answering its default, the list window stays open for the next code.
        EXPECT_TRUE(FWindow->isVisible());
    }
    // The viewer's Quit quits.
    FViewer.FResult = TSearchResult::Quit;
    // The viewer now answers Quit. The window closes and hands Quit on as its own result, so its
    // caller can end too.
    List()->setCurrentItem(List()->topLevelItem(0));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_EQ(FWindow->result(), TSearchResult::Quit);
}

TEST_F(FavoritesWindow, DelRemovesTheCodeAndSavesAtOnce) {
    Open();
    // Row 1 is S06.0X1A, a code between two others, so the selection can be seen moving down.
    List()->setCurrentItem(List()->topLevelItem(1));
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A00.0"), kUnknown, QStringLiteral("A01")}));
    EXPECT_EQ(FWindow->SelectedCode(), kUnknown); // the next row takes its place
    // The file is rewritten by the Delete itself, with no separate save step: the password line
    // and the three codes left.
    EXPECT_EQ(FileLines(), (QStringList{FPasswordLine, QStringLiteral("A00.0"), kUnknown,
                                        QStringLiteral("A01")}));
    // The unknown code goes only when asked to; the last row leaves its upper neighbour selected.
    QTest::keyClick(List(), Qt::Key_Delete);
    // After the first Delete there, the list is A00.0, A01 with A01 current. Deleting A01, the
    // last row, moves the selection up to A00.0.
    List()->setCurrentItem(List()->topLevelItem(1));
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("A00.0")});
    EXPECT_EQ(FWindow->SelectedCode(), QStringLiteral("A00.0"));
    // Deleting the only row leaves an empty list. The status then invites adding codes and the
    // Remove button is disabled, since there is nothing to remove.
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("No favorite codes yet")));
    EXPECT_FALSE(FWindow->findChild<QPushButton*>(QStringLiteral("btnRemove"))->isEnabled());
    EXPECT_EQ(FileLines(), QStringList{FPasswordLine});
    // After a restart the next login reads the same.
    TFavoriteKW again(QStringLiteral("abc"), FAccount->FFileName);
    ASSERT_TRUE(again.LoadKWs(QStringLiteral("secret"), MinimumPasswordCost));
    EXPECT_TRUE(again.FavoriteCodes().isEmpty());
}

TEST_F(FavoritesWindow, ACodeAddedInTheViewerShowsOnItsReturn) {
    FWindow =
        std::make_unique<TfrmFavorites>(Messages(), *FAccount, [this](QWidget*, const QString&) {
            FAccount->AddFavoriteCode(QStringLiteral("A02.0"));
            return TSearchResult::Back;
        });
    FWindow->show();
    // Row 3 is A01, the last row, so the new code is appended after it.
    List()->setCurrentItem(List()->topLevelItem(3));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(Rows().last(), QStringLiteral("A02.0"));
    // The added code gets its description from the data set like the others.
    EXPECT_EQ(Rows(1).last(), QStringLiteral("Salmonella enteritis"));
    EXPECT_EQ(FWindow->SelectedCode(), QStringLiteral("A01")); // the code that was opened
}

TEST_F(FavoritesWindow, ASaveThatFailsIsReportedAndChangesNothing) {
    Open();
    // Removing the shared data folder takes the account file's folder away, so the save that
    // Delete attempts must fail.
    ASSERT_TRUE(QDir(SharedDataFolder).removeRecursively());
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_TRUE(LastShown().startsWith(QStringLiteral("The favorite codes could not be saved.")))
        << LastShown().toStdString();
    // Neither the list nor the account lost the code: a failed save undoes the removal.
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_EQ(FAccount->FavoriteCodes().size(), 4);
}

TEST_F(FavoritesWindow, EscapeClosesAndF12AsksToQuit) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        Open();
        FAnswer = answer;
        QTest::keyClick(List(), Qt::Key_F12);
        EXPECT_EQ(Requests().back().Text, QStringLiteral("Do you want to quit this program?"));
        // No is the default button, so Enter on the question does not quit by accident.
        EXPECT_EQ(Requests().back().DefaultButton, QMessageBox::No);
        EXPECT_EQ(FWindow->isVisible(), answer == QMessageBox::No);
    }
    Open();
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(FWindow->isVisible());
    // Escape closes without a question and reports Back, leaving the caller open.
    EXPECT_EQ(FWindow->result(), TSearchResult::Back);
}

// The main window's "Favorite Codes": the list of the logged-in user, or first the way to an
// account.
class FavoritesFromTheMainWindow : public FavoritesWindow {
  protected:
    // lbFavorite is a label that acts as the link, so it is clicked with the mouse rather than
    // triggered.
    void ClickFavorite(TfrmMain& AMain) {
        QTest::mouseClick(AMain.findChild<QLabel*>(QStringLiteral("lbFavorite")), Qt::LeftButton);
    }
};

TEST_F(FavoritesFromTheMainWindow, OpensTheListOfTheLoggedInUser) {
    TfrmMain main(Messages());
    main.show();
    QStringList shown;
    // The handler runs when the favourites window is shown modal. It copies the rows and closes
    // the window with Back, so ClickFavorite returns once the modal loop ends.
    WhenModalShows<TfrmFavorites>([&](TfrmFavorites* AWindow) {
        const auto* list = AWindow->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        EXPECT_FALSE(main.isVisible()); // in place of the main window, as a search window
        AWindow->done(TSearchResult::Back);
    });
    ClickFavorite(main);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("A00.0"), QStringLiteral("S06.0X1A"), kUnknown,
                                  QStringLiteral("A01")}));
    EXPECT_TRUE(main.isVisible());
    // With someone logged in, the list opens directly and no question is asked first.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FavoritesFromTheMainWindow, WithNobodyLoggedInOffersLoginFirst) {
    CurrentAccount = nullptr;
    TfrmMain main(Messages());
    // The login dialog must check the password at the cost the fixture's account was saved with.
    main.SetPasswordCost(MinimumPasswordCost);
    main.show();
    // Declined: nothing opens.
    FAnswer = QMessageBox::No;
    ClickFavorite(main);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests().back().Caption, QStringLiteral("Favorite Codes"));
    EXPECT_TRUE(
        Requests().back().Text.endsWith(QStringLiteral("nobody is logged in. Log in now?")));
    // Yes is the default here, unlike the quit question, because logging in is the expected way
    // on.
    EXPECT_EQ(Requests().back().DefaultButton, QMessageBox::Yes);
    EXPECT_EQ(CurrentAccount, nullptr);
    // Accepted: the login dialog, then the list of the user who logged in.
    FAnswer = QMessageBox::Yes;
    bool listed = false;
    // The favourites handler is registered inside the login dialog's handler, so it is only armed
    // once the dialog is up. Button1 then logs in, and the list that follows must show the four
    // codes.
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        EXPECT_EQ(ADialog->FType, TAccountDialog::Login);
        ADialog->ComboBox1->setCurrentIndex(ADialog->ComboBox1->findText(QStringLiteral("abc")));
        ADialog->Edit1->setText(QStringLiteral("secret"));
        WhenModalShows<TfrmFavorites>([&](TfrmFavorites* AWindow) {
            listed = AWindow->findChild<QTreeWidget*>(QStringLiteral("ListView1"))
                         ->topLevelItemCount() == 4;
            AWindow->done(TSearchResult::Back);
        });
        QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
    });
    ClickFavorite(main);
    EXPECT_TRUE(listed);
    EXPECT_EQ(CurrentAccount, FAccount);
    // After the login the link names the logged-in user, with the same wording as the favourites
    // window's title.
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lbFavorite"))->text(),
              QStringLiteral("Favorite Codes of abc"));
}

TEST_F(FavoritesFromTheMainWindow, WithoutAnyAccountOffersANewOne) {
    CurrentAccount = nullptr;
    // AccountList owned the fixture's account, so clearing it destroys that account. FAccount is
    // cleared with it so nothing points at the destroyed object.
    AccountList->clear();
    FAccount = nullptr;
    TfrmMain main(Messages());
    main.SetPasswordCost(MinimumPasswordCost);
    main.show();
    FAnswer = QMessageBox::Yes;
    bool listed = false;
    WhenModalShows<TFormAccountLogin>([&](TFormAccountLogin* ADialog) {
        // With no account at all, the dialog opens to create one. Edit2 takes the user name and
        // Edit1 the password.
        EXPECT_EQ(ADialog->FType, TAccountDialog::NewAccount);
        ADialog->Edit2->setText(QStringLiteral("ben"));
        ADialog->Edit1->setText(QStringLiteral("pw"));
        // A new account has no favourites yet, so its list must open empty.
        WhenModalShows<TfrmFavorites>([&](TfrmFavorites* AWindow) {
            listed = AWindow->findChild<QTreeWidget*>(QStringLiteral("ListView1"))
                         ->topLevelItemCount() == 0;
            AWindow->done(TSearchResult::Back);
        });
        QTest::mouseClick(ADialog->Button1, Qt::LeftButton);
    });
    ClickFavorite(main);
    ASSERT_FALSE(Requests().empty());
    // front() is the first question of the click, the offer to create an account, in case more
    // requests followed it.
    EXPECT_TRUE(
        Requests().front().Text.endsWith(QStringLiteral("there is none yet. Create one now?")));
    EXPECT_TRUE(listed);
    ASSERT_NE(CurrentAccount, nullptr);
    EXPECT_EQ(CurrentAccount->FUserName, QStringLiteral("ben"));
}

} // namespace
