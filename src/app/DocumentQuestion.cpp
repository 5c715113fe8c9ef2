// The open-or-new question and the open dialog for a document to cite into.
#include "app/DocumentQuestion.h"

#include "platform/Dialogs.h"
#include "store/Catalog.h"

std::optional<DocumentChoice> AskForDocument()
{
    const Answer answer =
        dialogs().message(CatalogText(129) + u'\n' + CatalogText(130), Buttons::YesNoCancel, Beep::Question);
    // Cancel ends with nullopt and No gives an empty choice for a new document; only Yes goes on
    // to the open dialog.
    if (answer == Answer::Cancel)
        return std::nullopt;
    if (answer == Answer::No)
        return DocumentChoice{};
    const std::optional<QString> path = dialogs().openFile(
        FileRequest{{}, QStringLiteral("Word (*.docx;*.doc)|*.docx;*.doc|Writer (*.odt)|*.odt"), {}, {}, {}, true});
    // A cancelled dialog or an empty path counts as cancelling too.
    if (!path || path->isEmpty())
        return std::nullopt;
    return DocumentChoice{*path};
}
