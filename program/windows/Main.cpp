/*
 * Builds the start screen and routes what the user does on it. The constructor lays out the form,
 * styles its labels and reads the settings and the search history. eventFilter then turns hovering
 * over the clickable labels into a highlight, and a left press and release inside one label into
 * LinkClicked. LinkClicked maps each label to a search window made by FWindowFactory, to an
 * address handed to FOpenUrl, or to the favourites, which may first run the New Account or Login
 * dialog. A search window runs modally while the form is hidden, and its result decides whether
 * the form comes back or closes.
 */
#include "windows/Main.h"

#include "engine/Accounts.h"
#include "engine/DataEngine.h"
#include "engine/Edition.h"
#include "engine/EngineGlobals.h"
#include "engine/SearchHistory.h"
#include "engine/Settings.h"
#include "ui_Main.h"
#include "windows/AccountLogin.h"
#include "windows/MessageService.h"
#include "windows/ModalResults.h"
#include "windows/ScreenFit.h"
#include "windows/WindowStyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>

namespace {
const QString kNotAvailable = QStringLiteral("This window is not available yet.");
const QString kFavoritePrefix = QStringLiteral("Favorite Codes of ");
} // namespace

// The hints ask for a fixed-size window with a title, system menu, minimise and close buttons; no
// maximise button is requested.
TfrmMain::TfrmMain(TMessageService& AMessages, QWidget* AParent)
    : QWidget(AParent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FUi(new Ui::TfrmMain), FMessages(AMessages),
      FWindowFactory([this](TSearchWindow AKind) { return CreateSearchWindow(AKind, FMessages); }),
      FOpenUrl([](const QUrl& AUrl) { QDesktopServices::openUrl(AUrl); }) {
    FUi->setupUi(this);
    SetCaptionAndIcon(this);
    setFixedSize(1167, 691);
    CentreOnScreen(this);

    LoadBackground();
    SetUpFonts();

    // The settings must be read before the version text, the date and the check box are set from
    // the globals they fill.
    ReadProgramSettings();
    ReadUserSettings();
    FUi->lbVersion->setText(QLatin1Char(' ') + DataYear + QLatin1Char(' '));
    ShowEffectiveDate();
    // The check box is ticked only when the stored FullScreen value is exactly 1.
    FUi->CheckBox1->setChecked(FullScreen == 1);
    LoadSearchHistory();
    ShowCurrentAccount();
    // Labels are sized to their text only after every text is set, ShowCurrentAccount included, so
    // PlaceYearAfterDate and the scrolling check see the final sizes.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    FUi->CheckBox1->adjustSize();
    PlaceYearAfterDate();

    // After the places and sizes above: on a screen too small for the window its controls scroll.
    ScrollWhenTooLarge(this, QSize(1167, 691));

    // These labels are watched by eventFilter; Label4 is the title and reacts only to a double
    // click, the others act as links.
    for (QLabel* link :
         {FUi->lbDisease, FUi->lbExternal, FUi->lbDrugs, FUi->lbNeoplasms, FUi->lbKeyWords,
          FUi->lbFind, FUi->lbChapters, FUi->lbFavorite, FUi->lbWeb, FUi->lbEMail, FUi->Label4})
        link->installEventFilter(this);
    connect(FUi->CheckBox1, &QCheckBox::clicked, this, &TfrmMain::CheckBox1Click);
    connect(FUi->Button3, &QPushButton::clicked, this, &TfrmMain::Button3Click);
    connect(FUi->Button4, &QPushButton::clicked, this, &TfrmMain::Button4Click);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::LoadBackground() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, TColors::BtnFace);
    // When the picture loads, a texture brush tiles it as the window background; when it is
    // missing or unreadable, the plain BtnFace colour set above stays.
    FBackground = LoadPicture(ProgramFolder + QStringLiteral("Background.bmp"), "bmp");
    if (!FBackground.isNull())
        palette.setBrush(QPalette::Window, QBrush(TColors::BtnFace, FBackground));
    setPalette(palette);
    // Without auto-fill a plain QWidget would not paint its Window brush at all.
    setAutoFillBackground(true);
}

void TfrmMain::SetUpFonts() {
    struct TLook {
        QWidget* Widget;
        int Height;
        QColor Color;
        bool Italic;
    };
    const TLook looks[] = {
        {FUi->Label4, 48, TColors::WindowText, false},
        {FUi->Label1, 20, TColors::Navy, false},
        {FUi->lbVersion, 20, TColors::Navy, false},
        {FUi->Label2, 20, TColors::Navy, false},
        {FUi->Label3, 20, TColors::Navy, false},
        {FUi->lbYear, 20, TColors::Navy, false},
        {FUi->lbCompany, 15, TColors::Green, true},
        {FUi->Label7, 13, TColors::Green, false},
        {FUi->lbWeb, 15, TColors::Green, true},
        {FUi->Label8, 13, TColors::Green, false},
        {FUi->lbEMail, 15, TColors::Green, true},
        {FUi->CheckBox1, 13, TColors::WindowText, false},
        {FUi->lbAlphabetical, 32, TColors::Blue, false},
        {FUi->lbDisease, 29, TColors::Navy, false},
        {FUi->lbExternal, 29, TColors::Navy, false},
        {FUi->lbDrugs, 29, TColors::Navy, false},
        {FUi->lbNeoplasms, 29, TColors::Navy, false},
        {FUi->lbKeyWords, 32, TColors::Blue, false},
        {FUi->lbFind, 32, TColors::Blue, false},
        {FUi->lbChapters, 32, TColors::Blue, false},
        {FUi->lbFavorite, 32, TColors::Blue, false},
        {FUi->Button3, 13, TColors::WindowText, false},
        {FUi->Button4, 13, TColors::WindowText, false},
    };
    // The form's base font is set first so that unlisted children inherit it; each listed widget
    // then gets its own height, italic flag and colour.
    setFont(TahomaFont(13));
    for (const TLook& look : looks) {
        look.Widget->setFont(TahomaFont(look.Height, true, look.Italic));
        SetTextColor(look.Widget, look.Color);
    }
}

void TfrmMain::ShowEffectiveDate() {
    // "Effective Date: Oct 1 " and the year before the edition's, unless the edition file says
    // another day (an update in force from April, say).
    const QDate date = CurrentEditionFacts().EffectiveDate;
    // The C locale keeps the month abbreviation in English whatever the system locale: a date of 1
    // October 2022 gives "Effective Date: Oct 1 " and lbYear "2022".
    FUi->Label3->setText(QStringLiteral("Effective Date: %1 ")
                             .arg(QLocale::c().toString(date, QStringLiteral("MMM d"))));
    FUi->lbYear->setText(QString::number(date.year()));
}

void TfrmMain::PlaceYearAfterDate() {
    // The year follows "Effective Date: Oct 1" after two blanks, whatever the font's widths:
    // one narrow blank made "Oct 1 2022" read as "Oct 12022".
    const QLabel* date = FUi->Label3;
    const QFontMetrics metrics(date->font());
    // The right edge of the date text is the label's x plus its left contents margin plus the
    // width of the trimmed text, so the label's trailing blank is not counted.
    const int dateEnd =
        date->x() + date->contentsRect().left() + metrics.horizontalAdvance(date->text().trimmed());
    const int yearLeft = dateEnd + metrics.horizontalAdvance(QStringLiteral("  "));
    // std::max only ever moves the year to the right, so a designer position that is already far
    // enough stays as it is.
    FUi->lbYear->move(std::max(FUi->lbYear->x(), yearLeft), FUi->lbYear->y());
}

// These must match the colours SetUpFonts gives each link, because Leave restores the colour from
// here after the hover highlight.
QColor TfrmMain::RestingColor(const QLabel* ALabel) const {
    if (ALabel == FUi->lbWeb || ALabel == FUi->lbEMail)
        return TColors::Green;
    if (ALabel == FUi->lbChapters || ALabel == FUi->lbKeyWords || ALabel == FUi->lbFind ||
        ALabel == FUi->lbFavorite)
        return TColors::Blue;
    return TColors::Navy;
}

bool TfrmMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* label = qobject_cast<QLabel*>(AWatched);
    // Only the labels are handled; events of any other watched object go straight to the base
    // filter.
    if (!label)
        return QWidget::eventFilter(AWatched, AEvent);
    const bool isTitle = label == FUi->Label4;
    switch (AEvent->type()) {
    case QEvent::Enter:
        if (!isTitle) {
            label->setCursor(Qt::PointingHandCursor);
            SetTextColor(label, TColors::Fuchsia);
        }
        break;
    case QEvent::Leave:
        if (!isTitle) {
            label->unsetCursor();
            SetTextColor(label, RestingColor(label));
        }
        break;
    // The press is remembered but not consumed, so the label still receives it.
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
            FPressedLink = label;
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // A click needs a left release on the same label that took the left press, with the
        // release point still inside that label: pressing and then dragging out of the label
        // cancels the click.
        const bool click = mouse->button() == Qt::LeftButton && FPressedLink == label &&
                           label->rect().contains(mouse->position().toPoint());
        // Every release clears the pressed label, so a stale press can never turn a later release
        // into a click.
        FPressedLink = nullptr;
        if (click && !isTitle) {
            LinkClicked(label);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The title has no hover look and no click; only a left double click on it opens the
        // administrator tool.
        if (isTitle && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
            OpenAdministratorTool();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// A label with no branch here, such as the title, does nothing.
void TfrmMain::LinkClicked(QLabel* ALabel) {
    if (ALabel == FUi->lbDisease)
        OpenSearchWindow(TSearchWindow::DiseaseIndex);
    else if (ALabel == FUi->lbExternal)
        OpenSearchWindow(TSearchWindow::ExternalIndex);
    else if (ALabel == FUi->lbDrugs)
        OpenSearchWindow(TSearchWindow::DrugTable);
    else if (ALabel == FUi->lbNeoplasms)
        OpenSearchWindow(TSearchWindow::NeoplasmTable);
    else if (ALabel == FUi->lbKeyWords)
        OpenSearchWindow(TSearchWindow::KeywordSearch);
    else if (ALabel == FUi->lbFind)
        OpenSearchWindow(TSearchWindow::FindCode);
    else if (ALabel == FUi->lbChapters)
        OpenSearchWindow(TSearchWindow::ChapterBrowser);
    else if (ALabel == FUi->lbWeb)
        OpenAddress(ALabel, QStringLiteral("http://%1"));
    else if (ALabel == FUi->lbEMail)
        OpenAddress(ALabel, QStringLiteral("mailto:%1"));
    else if (ALabel == FUi->lbFavorite)
        OpenFavorites();
}

void TfrmMain::OpenFavorites() {
    // The favourites list needs a logged-in account: with no accounts at all the user is offered
    // New Account, otherwise Login, with Yes as the default answer.
    if (!CurrentAccount) {
        // The list belongs to an account: offer the way to one.
        const bool none = AccountList->empty();
        const QString question =
            none ? QStringLiteral("Favorite codes are kept in a user account, and there is none "
                                  "yet. Create one now?")
                 : QStringLiteral("Favorite codes are kept in a user account, and nobody is "
                                  "logged in. Log in now?");
        if (!FMessages.Question(this, question, QStringLiteral("Favorite Codes"), QMessageBox::Yes))
            return;
        if (none)
            Button3Click();
        else
            Button4Click();
        // A cancelled or failed dialog leaves CurrentAccount null, so the favourites window is not
        // opened.
        if (!CurrentAccount)
            return;
    }
    OpenSearchWindow(TSearchWindow::Favorites);
}

void TfrmMain::OpenSearchWindow(TSearchWindow AKind) {
    std::unique_ptr<QDialog> window = FWindowFactory ? FWindowFactory(AKind) : nullptr;
    // A null factory, or a factory that returns no window for this kind, yields the information
    // box instead.
    if (!window) {
        FMessages.Information(this, kNotAvailable);
        return;
    }
    // The form stays hidden while the window runs, and the window is destroyed before the form is
    // shown or closed again.
    hide();
    const int result = window->exec();
    window.reset();
    // Quit closes the form, which runs closeEvent and so stops the loaders and saves the history.
    if (result == TSearchResult::Quit)
        close();
    else
        show();
}

void TfrmMain::OpenAdministratorTool() {
    // For anyone but an administrator (IsAdmin other than 1) the double click does nothing and
    // shows no message.
    if (IsAdmin != 1)
        return;
    std::unique_ptr<QDialog> tool =
        FWindowFactory ? FWindowFactory(TSearchWindow::AdministratorTool) : nullptr;
    if (!tool) {
        FMessages.Information(this, kNotAvailable);
        return;
    }
    tool->exec();
}

void TfrmMain::OpenAddress(QLabel* ALabel, const QString& AScheme) {
    const QString address = ALabel->text().trimmed();
    if (address.isEmpty())
        return;
    // The trimmed label text takes the place of %1 in the scheme, so the label's own text is the
    // address opened.
    FOpenUrl(QUrl(AScheme.arg(address)));
}

void TfrmMain::CheckBox1Click(bool AChecked) {
    FullScreen = AChecked ? 1 : 0;
    // The setting is written at once, not when the form closes.
    WriteUserSettings();
}

void TfrmMain::Button3Click() {
    TFormAccountLogin dialog(FMessages, *AccountList, SharedDataFolder, this);
    dialog.FType = TAccountDialog::NewAccount;
    if (dialog.exec() != TDialogResult::Ok)
        return;
    std::unique_ptr<TFavoriteKW> account;
    // Any TAccountFileError from building or saving the account shows the message box and returns,
    // leaving the account list and the current account unchanged; the unique_ptr destroys the
    // unsaved account.
    try {
        account = std::make_unique<TFavoriteKW>(dialog.Edit2->text(), dialog.Edit1->text(),
                                                SharedDataFolder, FPasswordCost);
        account->SaveKWs();
    } catch (const TAccountFileError& error) {
        FMessages.Information(this, QStringLiteral("The account could not be saved.\n\n%1")
                                        .arg(QString::fromStdString(error.what())));
        return;
    }
    // The raw pointer is taken before the move, and it still points at the same object, which the
    // list now owns; the new account becomes the logged-in one.
    CurrentAccount = account.get();
    AccountList->push_back(std::move(account));
    ShowCurrentAccount();
}

void TfrmMain::Button4Click() {
    TFormAccountLogin dialog(FMessages, *AccountList, SharedDataFolder, this);
    dialog.FType = TAccountDialog::Login;
    dialog.FPasswordCost = FPasswordCost;
    if (dialog.exec() != TDialogResult::Ok)
        return;
    const int index = dialog.ComboBox1->currentIndex();
    // An index outside the list, such as -1 when nothing is selected, keeps the current login as
    // it was.
    if (index < 0 || index >= static_cast<int>(AccountList->size()))
        return;
    CurrentAccount = (*AccountList)[static_cast<std::size_t>(index)].get();
    ShowCurrentAccount();
}

void TfrmMain::ShowCurrentAccount() {
    // With nobody logged in the link reads "Favorite  Codes", with two blanks; it is resized
    // because the text length changes.
    FUi->lbFavorite->setText(CurrentAccount ? kFavoritePrefix + CurrentAccount->FUserName
                                            : QStringLiteral("Favorite  Codes"));
    FUi->lbFavorite->adjustSize();
}

void TfrmMain::closeEvent(QCloseEvent* AEvent) {
    // The loaders are asked to stop and the search history is saved before the base class handles
    // the event.
    StopLoaders();
    SaveSearchHistory();
    QWidget::closeEvent(AEvent);
}
