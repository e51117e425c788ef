/*
 * Builds the administrator dialog from its designer form and copies the generated widget pointers
 * into public members. Each file box gets a "..." button that opens one shared file dialog, and
 * each box is filled with its default path. Each action button passes the boxes' texts and check
 * states to an engine operation, most of them under a wait cursor. The result's counts or summary
 * go into a memo or label, and a failed outcome is reported through the message service.
 */
#include "windows/AdministratorTool.h"

#include "engine/EngineGlobals.h"
#include "engine/admin/AdminDefaults.h"
#include "engine/admin/CodeText.h"
#include "engine/admin/DistinctKeywordStats.h"
#include "engine/admin/KeywordReload.h"
#include "engine/admin/KeywordVerify.h"
#include "engine/admin/OrderFile.h"
#include "engine/admin/PrepareKeywordFile.h"
#include "engine/admin/Statistics.h"
#include "engine/admin/ZipResources.h"
#include "ui_AdministratorTool.h"
#include "windows/MessageService.h"
#include "windows/ScreenFit.h"
#include "windows/WindowStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The wait cursor while an operation runs; they block the window, some for seconds.
class TBusyCursor {
  public:
    // Sets the wait cursor on construction and restores it on destruction, so the cursor comes
    // back on every way out of the scope. Copying is deleted because a copy would restore the
    // cursor a second time.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// These flags give a title bar with only the system menu and close button, plus the Windows hint
// for a dialog that cannot be resized.
TfrmAdministratorTool::TfrmAdministratorTool(TMessageService& AMessages, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      FUi(new Ui::TfrmAdministratorTool), FMessages(AMessages) {
    // setupUi has to run first: the generated widget members are not set until it has run, and the
    // assignments below copy them.
    FUi->setupUi(this);
    Ui::TfrmAdministratorTool& ui = *FUi;
    PageControl1 = ui.PageControl1;
    TabSheet1 = ui.TabSheet1;
    TabSheet2 = ui.TabSheet2;
    TabSheet3 = ui.TabSheet3;
    TabSheet4 = ui.TabSheet4;
    TabSheet5 = ui.TabSheet5;
    Edit1 = ui.Edit1, Edit2 = ui.Edit2, Edit3 = ui.Edit3, Edit4 = ui.Edit4, Edit5 = ui.Edit5;
    Edit6 = ui.Edit6, Edit7 = ui.Edit7, Edit8 = ui.Edit8, Edit9 = ui.Edit9, Edit10 = ui.Edit10;
    Edit11 = ui.Edit11, Edit12 = ui.Edit12, Edit13 = ui.Edit13, Edit14 = ui.Edit14;
    CheckBox1 = ui.CheckBox1, CheckBox2 = ui.CheckBox2, CheckBox3 = ui.CheckBox3;
    CheckBox4 = ui.CheckBox4, CheckBox5 = ui.CheckBox5, CheckBox6 = ui.CheckBox6;
    CheckBox7 = ui.CheckBox7, CheckBox8 = ui.CheckBox8;
    Memo1 = ui.Memo1, Memo2 = ui.Memo2, Memo3 = ui.Memo3;
    Label7 = ui.Label7;
    Button4 = ui.Button4, Button7 = ui.Button7, Button10 = ui.Button10, Button11 = ui.Button11;
    Button13 = ui.Button13, Button14 = ui.Button14, Button15 = ui.Button15, Button16 = ui.Button16;

    ScrollWhenTooLarge(this, QSize(848, 602));
    setFont(TahomaFont(12, false));
    // A fixed-width font, so that text laid out in columns in the memos keeps its alignment.
    for (QPlainTextEdit* memo : {Memo1, Memo2, Memo3})
        memo->setFont(PixelFont(QStringLiteral("Courier New"), 12, false));

    // One file dialog, owned by this window, serves every browse button. AnyFile mode lets the
    // user name a file that does not exist yet, so a new output file can be chosen.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setNameFilters(
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    // Pairs each browse button with the box it fills. The button numbers do not follow the box
    // numbers (Button17 fills Edit11, Button6 fills Edit5), so a new pair has to be listed here by
    // hand.
    const std::pair<QPushButton*, QLineEdit*> browse[] = {
        {ui.Button1, Edit1}, {ui.Button2, Edit2},  {ui.Button3, Edit3},   {ui.Button17, Edit11},
        {ui.Button5, Edit4}, {ui.Button8, Edit6},  {ui.Button18, Edit12}, {ui.Button19, Edit13},
        {ui.Button9, Edit7}, {ui.Button12, Edit8}, {ui.Button20, Edit14}, {ui.Button6, Edit5},
    };
    for (const auto& [button, edit] : browse)
        connect(button, &QPushButton::clicked, this, [this, edit = edit] { Browse(edit); });
    connect(Button7, &QPushButton::clicked, this, &TfrmAdministratorTool::Button7Click);
    connect(Button10, &QPushButton::clicked, this, &TfrmAdministratorTool::ZipResourceFiles);
    // Button11 runs no operation; it only shows this message.
    connect(Button11, &QPushButton::clicked, this,
            [this] { ShowMessage(QStringLiteral("ICD_GEN_DB is not defined!")); });
    connect(Button15, &QPushButton::clicked, this, &TfrmAdministratorTool::Button15Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmAdministratorTool::Button4Click);
    connect(Button16, &QPushButton::clicked, this, &TfrmAdministratorTool::Button16Click);
    connect(Button13, &QPushButton::clicked, this, &TfrmAdministratorTool::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TfrmAdministratorTool::Button14Click);

    SetDefaults();
    PageControl1->setCurrentWidget(TabSheet4);
}

TfrmAdministratorTool::~TfrmAdministratorTool() = default;

// Overwrites whatever the user has typed, taking every path from AdminFileDefaults for the program
// folder and data year. Edit1 and Edit9 both start with the original keyword file.
void TfrmAdministratorTool::SetDefaults() {
    const TAdminFileDefaults d = AdminFileDefaults(ProgramFolder, DataYear);
    const std::pair<QLineEdit*, QString> defaults[] = {
        {Edit1, d.OriginalKW},        {Edit2, d.NewKW},
        {Edit3, d.DistinctKW},        {Edit11, d.MyOrderFile},
        {Edit4, d.OfficialOrderFile}, {Edit6, d.ShortNoFlag},
        {Edit12, d.LongNoFlag},       {Edit13, d.ShortWithFlag},
        {Edit7, d.LongWithFlag},      {Edit8, d.ReportableShort},
        {Edit14, d.ReportableLong},   {Edit5, d.DistinctKWStats},
        {Edit9, d.OriginalKW},        {Edit10, d.AllCodesText},
    };
    for (const auto& [edit, path] : defaults)
        edit->setText(path);
}

void TfrmAdministratorTool::showEvent(QShowEvent* AEvent) {
    // Centred over the window it was opened from (the main window).
    const QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // With no parent, the active window is used instead, and it may be null or this dialog itself;
    // in those cases the position is left alone. Subtracting the two centres puts this dialog's
    // centre on the other window's frame centre.
    if (over && over != this)
        move(over->frameGeometry().center() - rect().center());
    QDialog::showEvent(AEvent);
}

void TfrmAdministratorTool::Browse(QLineEdit* AEdit) {
    // Preselects the box's current path. On Cancel, or when nothing is selected, the box keeps its
    // text; when several files are selected, only the first is used.
    OpenDialog1->selectFile(AEdit->text());
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        AEdit->setText(OpenDialog1->selectedFiles().constFirst());
}

void TfrmAdministratorTool::ShowMessage(const QString& AText) {
    FMessages.Information(this, AText);
}

void TfrmAdministratorTool::ShowFailure(const TAdminOutcome& AOutcome) {
    // Every other status is silent.
    if (AOutcome.Status == TAdminStatus::Failed)
        ShowMessage(AOutcome.Error);
}

void TfrmAdministratorTool::Statistics(bool AGenerateOrderFile, const QString& AFileName) {
    QStringList memo;
    // The lambda is called at once, so the wait cursor ends as it returns, before the memo is
    // written and before any message box appears.
    const TAdminOutcome outcome = [&] {
        TBusyCursor busy;
        return ::Statistics(AGenerateOrderFile, AFileName, memo);
    }();
    // The lines are shown even when the operation failed, as long as it produced some.
    if (!memo.isEmpty())
        Memo1->setPlainText(memo.join(QLatin1Char('\n')));
    ShowFailure(outcome);
}

void TfrmAdministratorTool::StatisticsOrderFile(
    const QString& AOrderFile, const QString& ANewShortFileWithoutFlag,
    const QString& ANewLongFileWithoutFlag, const QString& ANewShortFileWithFlag,
    const QString& ANewLongFileWithFlag, const QString& ACodeFile, const QString& ACodeLongFile) {
    TOrderFileCounts counts;
    const TAdminOutcome outcome = [&] {
        TBusyCursor busy;
        return ::StatisticsOrderFile(AOrderFile, ANewShortFileWithoutFlag, ANewLongFileWithoutFlag,
                                     ANewShortFileWithFlag, ANewLongFileWithFlag, ACodeFile,
                                     ACodeLongFile, &counts);
    }();
    // Unlike Statistics, the summary is written only when the outcome is Ok; on failure Memo2
    // keeps its previous text.
    if (outcome.Ok())
        Memo2->setPlainText(OrderFileSummary(counts));
    ShowFailure(outcome);
}

void TfrmAdministratorTool::StatisticsDistinctKW(const QString& ADistinctKWFile) {
    TDistinctKeywordCounts counts;
    // Runs without the wait cursor. Messages the operation raises while it runs are shown as
    // information boxes through ShowMessage.
    const TAdminOutcome outcome = ::StatisticsDistinctKW(
        ADistinctKWFile, counts, [this](const QString& AText) { ShowMessage(AText); });
    if (outcome.Ok())
        Memo3->setPlainText(counts.Summary());
    ShowFailure(outcome);
}

void TfrmAdministratorTool::ZipResourceFiles() {
    const TAdminOutcome outcome = [&] {
        TBusyCursor busy;
        // Takes no box: only the program folder and the data year.
        return ::ZipResourceFiles(ProgramFolder, DataYear);
    }();
    ShowFailure(outcome);
}

// Runs each checked statistic in turn: CheckBox3 the data-set statistics, CheckBox4 the order
// file, CheckBox5 the distinct keywords. A failure in one does not stop the next, and with nothing
// checked nothing runs.
void TfrmAdministratorTool::Button7Click() {
    if (CheckBox3->isChecked())
        Statistics(CheckBox8->isChecked(), Edit11->text());
    if (CheckBox4->isChecked())
        StatisticsOrderFile(Edit4->text(), Edit6->text(), Edit12->text(), Edit13->text(),
                            Edit7->text(), Edit8->text(), Edit14->text());
    if (CheckBox5->isChecked())
        StatisticsDistinctKW(Edit5->text());
}

void TfrmAdministratorTool::Button15Click() {
    // Reads only Edit1 and runs without the wait cursor; messages from the operation go through
    // ShowMessage.
    ShowFailure(
        PrepareKeywordFile(Edit1->text(), [this](const QString& AText) { ShowMessage(AText); }));
}

void TfrmAdministratorTool::Button4Click() {
    TKeywordLoadOptions options;
    options.CategoryOnly = CheckBox1->isChecked();
    options.MultiWordOnly = CheckBox2->isChecked();
    // CheckBox7 is also read by Button16Click, so the two operations share one capitalize setting.
    options.Capitalize = CheckBox7->isChecked();
    TAdminOutcome outcome;
    {
        // The inner block ends the wait cursor before ShowFailure can show a message.
        TBusyCursor busy;
        outcome = ArrangeKeywordFile(Edit1->text(), options, Edit2->text(), Edit3->text());
    }
    ShowFailure(outcome);
}

void TfrmAdministratorTool::Button16Click() {
    TAdminOutcome outcome;
    {
        TBusyCursor busy;
        outcome = ExtractKeywordsForVerify(Edit2->text(), Edit3->text(), CheckBox7->isChecked());
    }
    ShowFailure(outcome);
}

void TfrmAdministratorTool::Button13Click() {
    // The label changes only on success; for example, a total of 1523 shows "UnArrangedKW number:
    // 1523".
    int total = 0;
    TAdminOutcome outcome;
    {
        TBusyCursor busy;
        outcome = GenerateCodeTextFile(Edit9->text(), CheckBox6->isChecked(), total);
    }
    if (outcome.Ok())
        Label7->setText(QStringLiteral("UnArrangedKW number: %1").arg(total));
    ShowFailure(outcome);
}

void TfrmAdministratorTool::Button14Click() {
    TAdminOutcome outcome;
    {
        TBusyCursor busy;
        // Takes only Edit10.
        outcome = GenerateAllCodeText(Edit10->text());
    }
    ShowFailure(outcome);
}
