// The record editor's lookups by EAN, ISBN and ISSN.
#include "editor/NewFromIdentifier.h"
#include "editor/RecordEditor.h"

#include "dbctrls/DbEdit.h"
#include "dbctrls/DbRadioGroup.h"
#include "lookup/CatalogueClient.h"
#include "lookup/CatalogueLookup.h"
#include "lookup/LookupReport.h"
#include "lookup/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

namespace {
// The status bar's Cancel button, there while a lookup runs, ends its requests at once.
void ShowCancelButton(QStatusBar* bar, CatalogueClient& client, bool shown)
{
    if (!shown) {
        delete bar->findChild<QPushButton*>(QStringLiteral("CancelLookup"));
        return;
    }
    auto* button = new QPushButton(CatalogText(597), bar);
    button->setObjectName(QStringLiteral("CancelLookup"));
    QObject::connect(button, &QPushButton::clicked, &client, &CatalogueClient::cancel);
    bar->addPermanentWidget(button);
}

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

CatalogueClient& RecordEditor::catalogueClient()
{
    if (!catalogueClient_) {
        catalogueClient_ = new CatalogueClient(this);
        connect(catalogueClient_, &CatalogueClient::progress, this, &RecordEditor::advanceLookupProgress);
        connect(catalogueClient_, &CatalogueClient::asking, this, [this](const QString& provider, int attempt) {
            if (auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget()))
                mainWindow->statusBar()->showMessage(CatalogText(867).arg(provider).arg(attempt));
        });
    }
    return *catalogueClient_;
}

bool RecordEditor::askBeforeLookup()
{
    dialogs().beep(Beep::Question);
    return SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("ConfirmAmazon"), false)
           || dialogs().message(CatalogText(24), Buttons::YesNoDefaultNo) == Answer::Yes;
}

// The rows of the optional fields are made again: the DOI's field may be new.
void RecordEditor::addFromIdentifiers()
{
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return;
    clearPanel(optionalPanel);
    const ImportResult added = AddRecordsFromTypedIdentifiers(module_, {});
    if (added.imported())
        main_.locate(Field::Kuerzel, added.keys.constFirst());
    showOptionalFields();
    rebuildFieldPanel();
    showMovedRecord();
}

void RecordEditor::lookUpEan()
{
    if (eanEdit->text().isEmpty() || lookingUp_)
        return;
    const QString ean = CleanNumber(eanEdit->text());
    if (!IsValidEan(ean)) {
        dialogs().message(CatalogText(22));
        return;
    }
    if (askBeforeLookup())
        runLookup(NumberKind::Ean, ean);
}

void RecordEditor::lookUpIsbn()
{
    if (isbnEdit->text().isEmpty() || lookingUp_)
        return;
    const QString isbn = CleanNumber(isbnEdit->text());
    if (!IsValidIsbn(isbn)) {
        dialogs().message(CatalogText(26));
        return;
    }
    if (askBeforeLookup())
        runLookup(NumberKind::Isbn, isbn);
}

void RecordEditor::lookUpIssn()
{
    if (issnEdit->text().isEmpty() || lookingUp_)
        return;
    const QString issn = CleanNumber(issnEdit->text());
    if (!IsValidIssn(issn)) {
        dialogs().message(CatalogText(33));
        return;
    }
    const LookupEndpoints endpoints = LookupEndpoints::Read(SettingsFile());
    // A catalogue that fills the record asks first; without one the catalogue search opens in the browser.
    if (!endpoints.providersFor(NumberKind::Issn, issn).isEmpty() && askBeforeLookup()
        && runLookup(NumberKind::Issn, issn))
        return;
    if (const QString error = shell().openDocument(endpoints.issnSearchAddress(issn)); !error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Warning);
}

bool RecordEditor::runLookup(NumberKind kind, const QString& number)
{
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return true; // the record could not be saved: nothing was asked, and the editor says why
    lookingUp_ = true;
    showMainWindowDuringLookup(true);
    CatalogueLookup lookup(catalogueClient(), LookupEndpoints::Read(SettingsFile()), main_);
    LookupResult result;
    // The editor's one wait: its modal run goes on only when the lookup has ended, the requests themselves never wait.
    QEventLoop loop;
    connect(&lookup, &CatalogueLookup::finished, &loop, [&](const LookupResult& ended) {
        result = ended;
        loop.quit();
    });
    lookup.start(kind, number, LanguageOffset, DataFolder);
    loop.exec();
    if (auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget())) {
        if (auto* bar = mainWindow->findChild<QProgressBar*>(QStringLiteral("ProgressBar")))
            bar->setValue(0);
        mainWindow->statusBar()->clearMessage();
    }
    emit lookupEnded();
    showMainWindowDuringLookup(false);
    lookingUp_ = false;
    if (result.cancelled)
        return true;
    if (!result.found() && kind != NumberKind::Issn) // an unknown ISSN opens the catalogue search instead
        dialogs().message(QStringList{CatalogText(34), FailureLines(result).join(u'\n')}.join(u"\n\n").trimmed(),
                          Buttons::Ok, Beep::Warning);
    if (result.coverFailure)
        dialogs().message(FailureLines(result).constLast(), Buttons::Ok, Beep::Warning);
    if (result.cover == CoverSaving::NotWritten)
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + CoverFilePath(DataFolder, result.coverNumber),
                          Buttons::Ok, Beep::Warning);
    if (result.found())
        showLookedUpRecord(result.cover == CoverSaving::Saved);
    return result.found();
}

// The editor stays the modal window; only its visibility changes, so that its modal run goes on.
void RecordEditor::showMainWindowDuringLookup(bool during)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (mainWindow && mainWindow->centralWidget())
        mainWindow->centralWidget()->setEnabled(!during); // the commands wait until the lookup is over
    if (mainWindow) {
        ShowCancelButton(mainWindow->statusBar(), catalogueClient(), during);
        mainWindow->setVisible(during);
    }
    QWidget::setVisible(!during);
}

void RecordEditor::advanceLookupProgress()
{
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (!mainWindow)
        return;
    if (auto* bar = mainWindow->findChild<QProgressBar*>(QStringLiteral("ProgressBar")); bar && bar->value() < 100)
        bar->setValue(bar->value() + 5);
}

void RecordEditor::showLookedUpRecord(bool newCover)
{
    rebuildFieldPanel(); // the type may have changed
    showMovedRecord();
    if (!newCover)
        return;
    pages->setCurrentWidget(morePage);
    Wait(700); // long enough to see the new picture
    showCoverCaption(CatalogText(27));
    pages->setCurrentWidget(generalPage);
}
