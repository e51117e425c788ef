// TKeywordSearchBox: the keyword search role of the keyword window as an object of its own: the
// keyword box with its count row and combined count, the suggestion grid under its prompt bar and
// the search history panel. It routes the events of these controls through its own event filter
// and tells the window what the user asked for through signals; the search itself, the result
// list and the page stay with the window (TfrmKeyWordSearch).
//
// Keys in the keyword box:
//   Enter (either key)   SearchRequested, and nothing else sees it (no default button is pressed)
//   Escape               closes the suggestions or the history panel when one is open, otherwise
//                        CloseRequested; taken either way
//   any other key        closes the suggestions and goes on to the window's own filter (F1-F12,
//                        the page keys, Ctrl+D); released, a key that changed the text (or Up)
//                        opens the suggestions of the partial keyword, Up going into the grid;
//                        Enter, the page keys, a comma or an emptied box keep them shut
// Keys in the suggestion grid: Escape goes back to the keyword box with the grid shut; Enter
// chooses the current cell (an empty cell chooses nothing). A left click on a filled cell chooses
// it. Keys in the history list: Escape goes back to the keyword box with the panel shut; Enter
// picks the highlighted entry as a click does; the panel closes when the list loses the focus.
// Choosing a suggestion or picking a history entry fills the keyword box only: nothing is
// searched until the user asks.
//
// The controls belong to the window (its .ui lays them out and keeps their designer names); this
// object sets their look and behaviour and must be destroyed before them.
#pragma once

#include "windows/logic/KeywordSearchEngine.h"

#include <QObject>
#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The controls of the search role, by their designer names. The two floating panels (plPrompt
// holding StringGrid1, plHistory holding ListView1) are placed over the keyword box, so their
// parent must be an ancestor of edtKeyWord.
struct TKeywordSearchControls {
    QLineEdit* edtKeyWord = nullptr;       // the comma-separated keywords
    QLineEdit* Edit1 = nullptr;            // the count row under it (no focus, read-only)
    QLabel* lbCombine = nullptr;           // the combined count
    QAbstractButton* ckAdvanced = nullptr; // full-text mode (read here, owned by the window)
    QAbstractButton* BitBtn1 = nullptr;    // "  Search"
    QAbstractButton* btnHistory = nullptr; // "^": opens the history panel
    QWidget* plPrompt = nullptr;           // the suggestion panel
    QTableWidget* StringGrid1 = nullptr;   // its 10 x 4 grid
    QWidget* pnPrompt = nullptr;           // its bar
    QLabel* pnPromptCaption = nullptr;     // "page/pages  Please use a comma ..."
    QAbstractButton* btnPromptPrior = nullptr;
    QAbstractButton* btnPromptNext = nullptr;
    QWidget* plHistory = nullptr;     // the history panel
    QTreeWidget* ListView1 = nullptr; // its list, oldest search first
};

class TKeywordSearchBox : public QObject {
    Q_OBJECT

  public:
    // Sets up the controls (look, grid cells, connections) and installs the event filter on the
    // keyword box, the count row, the grid, its viewport and the history list. A filter installed
    // on those controls before this object is made sees their events after it: that is where the
    // window takes the keys this object passes on.
    explicit TKeywordSearchBox(const TKeywordSearchControls& AControls, QObject* AParent = nullptr);
    ~TKeywordSearchBox() override;

    QString Text() const;
    bool FullText() const;
    const TKeywordSuggestions& Suggestions() const { return FSuggestions; }

    void FocusKeywordBox();
    // Shuts the suggestion panel.
    void HidePrompt();
    // Shuts the suggestion and history panels; true when one of them was showing, so that Escape
    // closes what floats over the window before it closes the window.
    bool HideFloatingPanels();
    // The count row and the combined count of the text being typed; AResults, after a search, is
    // the number of categories found, shown as the combined count (full text shows " Unknown ").
    void UpdateCounts(std::optional<int> AResults = std::nullopt);
    // Empties the keyword box and the count row, the suggestions shut and the combined count
    // " Unknown ".
    void Clear();
    // Recomputes the suggestions for the partial keyword being typed (waiting for the keywords).
    void RefreshSuggestions();
    // Shows suggestion page APage (clamped) in the grid; ARebuild puts the current cell on the
    // first one.
    void FillSuggestionPage(int APage, bool ARebuild);
    // Replaces the partial keyword with ASuggestion and a comma, the suggestions shut and the
    // caret at the end of the box; then SuggestionChosen.
    void ChooseSuggestion(const QString& ASuggestion);
    // Opens the history panel over the keyword box with the search history, newest entry
    // selected and the list focused.
    void ShowHistoryPanel();

  Q_SIGNALS:
    // Enter in the keyword box, or the Search button.
    void SearchRequested();
    // Escape in the keyword box with nothing floating over the window.
    void CloseRequested();
    void SuggestionChosen(const QString& ASuggestion);
    void HistoryEntryPicked(const QString& AEntry);

  protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

  private:
    void SetUpControls();
    void Connect();
    bool KeywordBoxEvent(QObject* AWatched, QEvent* AEvent);
    bool GridEvent(QEvent* AEvent);
    bool GridViewportEvent(QEvent* AEvent);
    bool HistoryListEvent(QEvent* AEvent);
    void KeywordBoxKeyReleased(int AKey);
    void PickHistoryEntry(const QTreeWidgetItem* AItem);
    void PlaceOverKeywordBox(QWidget* APanel);
    void AlignCountRow();

    TKeywordSearchControls FControls;
    TKeywordSuggestions FSuggestions;
    // The user changed the keyword box's text since its last key release: only then do the
    // suggestions open by themselves.
    bool FKeywordEdited = false;
};
