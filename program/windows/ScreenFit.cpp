/*
 * Sizes a window to the screen it opens on. A window whose design size plus WindowFrameAllowance
 * fits the available area opens at that size; otherwise it is maximised, either as it stands or
 * with its controls moved onto a scrolling page of the design size. AvailableScreenArea picks the
 * screen for every fit test and bound. TBarFit watches one bar's resizes and shifts or narrows its
 * registered controls by how far the bar falls short of its design width.
 */
#include "windows/ScreenFit.h"

#include "engine/EngineGlobals.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// Lifts every size limit and the fixed-size hint first, since a fixed-size window cannot be
// maximised. The restored size is set before the maximised state, so un-maximising returns to it.
void OpenMaximised(QWidget* AWindow, const QSize& ARestoredSize) {
    AWindow->setMinimumSize(0, 0);
    AWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    AWindow->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    AWindow->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    AWindow->resize(ARestoredSize);
    // A place computed for the design size (centred) may lie partly off the screen.
    const QRect area = AvailableScreenArea(AWindow);
    if (!area.contains(AWindow->geometry()))
        AWindow->move(area.topLeft());
    AWindow->setWindowState(AWindow->windowState() | Qt::WindowMaximized);
}

} // namespace

// Prefers the screen of the parent's top-level window, then the window's own, then the primary
// screen. With no screen at all the result is an empty QRect, which FitsAvailableScreen counts as
// fitting.
QRect AvailableScreenArea(const QWidget* AWindow) {
    const QScreen* screen = nullptr;
    if (AWindow && AWindow->parentWidget())
        screen = AWindow->parentWidget()->window()->screen();
    if (!screen && AWindow)
        screen = AWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool FitsAvailableScreen(const QWidget* AWindow, const QSize& AClientSize) {
    const QRect area = AvailableScreenArea(AWindow);
    // Without a screen there is nothing to fit: keep the design size.
    if (area.isEmpty())
        return true;
    const QSize needed = AClientSize + WindowFrameAllowance;
    return needed.width() <= area.width() && needed.height() <= area.height();
}

bool OpenAtDesignSizeOrMaximised(QWidget* AWindow, const QSize& AClientSize) {
    const bool fits = FitsAvailableScreen(AWindow, AClientSize);
    // When the window fits and FullScreen is not 1, it gets a fixed design size and false is
    // returned. Otherwise it is maximised and true is returned; a window that does not fit gets a
    // restored size cut to the area less the frame allowance.
    if (FullScreen != 1 && fits) {
        AWindow->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        AWindow->setFixedSize(AClientSize);
        return false;
    }
    // Restored, a window that does not fit the screen keeps within its available area.
    OpenMaximised(AWindow, fits ? AClientSize
                                : AClientSize.boundedTo(AvailableScreenArea(AWindow).size() -
                                                        WindowFrameAllowance));
    return true;
}

bool ScrollWhenTooLarge(QWidget* AWindow, const QSize& AClientSize) {
    if (FitsAvailableScreen(AWindow, AClientSize)) {
        AWindow->setFixedSize(AClientSize);
        return false;
    }
    // The controls go, with their places, onto a page of the design size inside a scroll area.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ScreenFitPage"));
    // Only direct children move, and windows among them stay where they are. setParent hides a
    // widget, so each control's own hidden state is put back.
    const QList<QWidget*> controls = AWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (!control->isWindow()) {
            const bool hidden = control->isHidden();
            control->setParent(page);
            control->setHidden(hidden);
        }
    }
    // Fixed at the design size, so the scroll area shows scroll bars wherever the maximised window
    // is smaller than the page.
    page->setFixedSize(AClientSize);
    auto* scroll = new QScrollArea(AWindow);
    scroll->setObjectName(QStringLiteral("ScreenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    // The page draws the window's own background (a picture brush, a colour).
    page->setPalette(AWindow->palette());
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(AWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    OpenMaximised(
        AWindow, AClientSize.boundedTo(AvailableScreenArea(AWindow).size() - WindowFrameAllowance));
    return true;
}

// Parented to the bar, so it lives as long as the bar does. It filters the bar's own events to
// re-place the controls on each resize.
TBarFit::TBarFit(QWidget* ABar, int ADesignWidth, std::function<void(int)> AExtra)
    : QObject(ABar), FBar(ABar), FDesignWidth(ADesignWidth), FExtra(std::move(AExtra)) {
    ABar->installEventFilter(this);
}

void TBarFit::Add(QWidget* AControl, TRule ARule) {
    // Records the control's current geometry as its design place, so controls are added while they
    // are still at those places.
    FEntries.push_back({AControl, AControl->geometry(), ARule});
}

void TBarFit::Apply() {
    // Example: with a design width of 1167 and a bar 1000 wide, the deficit is 167. Shift controls
    // move 167 pixels left, and the others lose 167 pixels of width, never going below 0. A bar at
    // or above its design width gives a deficit of 0 and the design places. FExtra gets the same
    // deficit.
    const int deficit = std::max(0, FDesignWidth - FBar->width());
    for (const TEntry& entry : FEntries) {
        QRect placed = entry.Design;
        if (entry.Rule == TRule::Shift)
            placed.translate(-deficit, 0);
        else
            placed.setWidth(std::max(0, placed.width() - deficit));
        entry.Control->setGeometry(placed);
    }
    if (FExtra)
        FExtra(deficit);
}

bool TBarFit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FBar && AEvent->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(AWatched, AEvent);
}
