/*
 * Builds the default opener: each call runs a new code-detail viewer on the code, modally over
 * AParent, and returns its result.
 */
#include "windows/CodeViewerLink.h"

#include "windows/KeywordSearch.h"

TCodeOpener DefaultCodeOpener(TMessageService& AMessages) {
    return [&AMessages](QWidget* AParent, const QString& ACode) {
        TfrmKeyWordSearch viewer(AMessages, AParent);
        viewer.FInitCode = ACode;
        viewer.FInitType = TViewerStart::Code;
        return viewer.exec();
    };
}
