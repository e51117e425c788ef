#include "windows/WindowStyle.h"

#include "engine/EngineGlobals.h"
#include "windows/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

void InstallFontSubstitutions() {
    const QString dejaVuSans = QStringLiteral("DejaVu Sans");
    // The condensed face of DejaVu Sans runs as wide as Tahoma bold, so texts placed one after
    // the other keep their places ("Effective Date: Oct 1 " and the year after it).
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), dejaVuSans});
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));

    // Only the listed families installed here enter the list, in the order given, and DejaVu Sans
    // is appended last, so SimSun gets at least one substitute.
    QStringList cjk;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                               "WenQuanYi Zen Hei", "Droid Sans Fallback", "AR PL UMing CN"})
        if (installed.contains(QString::fromLatin1(family)))
            cjk << QString::fromLatin1(family);
    cjk << dejaVuSans;
    QFont::insertSubstitutions(QStringLiteral("SimSun"), cjk);
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
}

QFont PixelFont(const QString& AFamily, int APixelHeight, bool ABold, bool AItalic) {
    QFont font(AFamily);
    font.setPixelSize(APixelHeight);
    font.setBold(ABold);
    font.setItalic(AItalic);
    return font;
}

// All three roles are set so that whichever role a widget's style draws its text with gets the
// colour.
void SetTextColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::WindowText, AColor);
    palette.setColor(QPalette::Text, AColor);
    palette.setColor(QPalette::ButtonText, AColor);
    AWidget->setPalette(palette);
}

// This reads back only the WindowText role, which SetTextColor sets.
QColor TextColor(const QWidget* AWidget) {
    return AWidget->palette().color(QPalette::WindowText);
}

void SetBackgroundColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::Window, AColor);
    AWidget->setPalette(palette);
    // Without auto-fill a child widget does not paint its Window role, so the colour set above
    // would not show.
    AWidget->setAutoFillBackground(true);
}

QPixmap LoadPicture(const QString& AFile, const char* AFormat) {
    QImageReader reader(AFile, AFormat);
    // With detection off, the reader tries only AFormat; a failure falls through to the QPixmap
    // constructor, which guesses the format from the content.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull())
        return QPixmap::fromImage(image);
    return QPixmap(AFile); // another format than the name says: guessed from the content
}

QIcon TabulonIcon() {
    QIcon icon;
    icon.addPixmap(LoadPicture(QStringLiteral(":/tabulon/Tabulon-32.png"), "png"));
    icon.addPixmap(LoadPicture(QStringLiteral(":/tabulon/Tabulon-64.png"), "png"));
    return icon;
}

void SetCaptionAndIcon(QWidget* AWindow) {
    AWindow->setWindowTitle(QStringLiteral("ICD-10 (%1), Provided by Quorvane").arg(DataYear));
    AWindow->setWindowIcon(TabulonIcon());
}

void CentreOnScreen(QWidget* AWindow) {
    AWindow->move(QApplication::primaryScreen()->availableGeometry().center() -
                  AWindow->rect().center());
}

void SetUpSearchFrame(QDialog* AWindow, const QSize& ADesignSize) {
    SetCaptionAndIcon(AWindow);
    AWindow->setFont(TahomaFont(13));
    OpenAtDesignSizeOrMaximised(AWindow, ADesignSize);
}

void SetUpSearchWindow(QDialog* AWindow) {
    SetUpSearchFrame(AWindow, QSize(1167, 691));
    // Only a window without a parent is centred on the screen; a parented one keeps the place the
    // frame setup gave it.
    if (!AWindow->parentWidget())
        CentreOnScreen(AWindow);
}
