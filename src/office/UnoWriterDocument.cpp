// WriterDocument over UNO: the view cursor, bookmarks, tables and saving of one Writer document.
#include "office/OfficeThread.h"
#include "office/UnoDocument.h"
#include "office/UnoText.h"
#include "office/WriteProblem.h"

#include <QFileInfo>
#include <QUrl>

#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/style/CaseMap.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Word's points in the 1/100 mm that Writer measures lengths in.
sal_Int32 Hundredths(double points)
{
    // A point is 1/72 inch, and an inch is 2540 hundredths of a millimetre: 12 pt gives 423.33 +
    // 0.5, so 423; 0.12 pt gives 4.73, so 4.
    return sal_Int32(points * 2540.0 / 72.0 + 0.5);
}

// The view cursor may stand in the body, a table cell or a frame. Inserting into this text puts
// content where the cursor is, not into the body.
Reference<text::XText> textAt(const Reference<text::XTextViewCursor>& cursor)
{
    return cursor->getText();
}

Reference<container::XNameAccess> bookmarksOf(const Reference<text::XTextDocument>& document)
{
    return Reference<text::XBookmarksSupplier>(document, UNO_QUERY_THROW)->getBookmarks();
}

// Throws if the document is no service factory or the new instance is no text content.
Reference<text::XTextContent> newContent(const Reference<text::XTextDocument>& document, const char* service)
{
    return {Reference<lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)
                ->createInstance(rtl::OUString::createFromAscii(service)),
            UNO_QUERY_THROW};
}

// The suffix is compared in lower case, so "Report.DOCX" gets the Word 2007 filter. Any other
// suffix throws before anything is stored.
QString filterFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"docx")
        return QStringLiteral("MS Word 2007 XML");
    if (suffix == u"doc")
        return QStringLiteral("MS Word 97");
    if (suffix == u"odt")
        return QStringLiteral("writer8");
    throw OfficeFailure{QStringLiteral("%1: the office writes only .odt, .docx and .doc documents").arg(path)};
}

// Declared ahead because tables and cell texts recurse into each other, so nested tables are read
// too.
void appendRuns(const Reference<text::XText>& text, QList<StyledRun>& runs);

void appendTableRuns(const Reference<text::XTextTable>& table, QList<StyledRun>& runs)
{
    // Cells are read in the order getCellNames lists them. Each cell's paragraphs add their runs
    // and line ends.
    for (const rtl::OUString& name : table->getCellNames())
        appendRuns(Reference<text::XText>(table->getCellByName(name), UNO_QUERY_THROW), runs);
}

// The enumeration yields paragraphs and tables side by side. A table adds only the runs of its
// cells, and every paragraph, even an empty one, ends with a "\n" run.
void appendRuns(const Reference<text::XText>& text, QList<StyledRun>& runs)
{
    const Reference<container::XEnumeration> paragraphs =
        Reference<container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
    while (paragraphs->hasMoreElements()) {
        const Any element = paragraphs->nextElement();
        if (Reference<text::XTextTable> table{element, UNO_QUERY}; table.is()) {
            appendTableRuns(table, runs);
            continue;
        }
        const Reference<container::XEnumeration> portions =
            Reference<container::XEnumerationAccess>(element, UNO_QUERY_THROW)->createEnumeration();
        while (portions->hasMoreElements()) {
            const Reference<text::XTextRange> portion{portions->nextElement(), UNO_QUERY_THROW};
            const Reference<beans::XPropertySet> format{portion, UNO_QUERY_THROW};
            StyledRun run{FromUno(portion->getString())};
            // Empty portions carry no text and are left out, so an empty paragraph gives only its
            // "\n".
            if (run.text.isEmpty())
                continue;
            // Any weight above normal counts, so semibold is read as bold too.
            run.Bold = format->getPropertyValue("CharWeight").get<float>() > awt::FontWeight::NORMAL;
            // Oblique and reverse slants count as italic, as does every slant other than none.
            run.Italic = format->getPropertyValue("CharPosture").get<awt::FontSlant>() != awt::FontSlant_NONE;
            // Every underline style other than none (double, wave, dotted) reads as underlined.
            run.Underline = format->getPropertyValue("CharUnderline").get<sal_Int16>() != awt::FontUnderline::NONE;
            // Only small caps counts; uppercase, lowercase and title case do not.
            run.SmallCaps = format->getPropertyValue("CharCaseMap").get<sal_Int16>() == style::CaseMap::SMALLCAPS;
            runs << run;
        }
        runs << StyledRun{QStringLiteral("\n")};
    }
}

} // namespace

// The component must be both a text document and a model, and its current controller must supply a
// view cursor. Otherwise it throws before any WriterDocument exists.
WriterDocument MakeWriterDocument(const Reference<uno::XInterface>& component)
{
    auto impl = std::make_shared<WriterDocument::Impl>();
    impl->document.set(component, UNO_QUERY);
    const Reference<frame::XModel> model{component, UNO_QUERY};
    if (!impl->document.is() || !model.is())
        throw OfficeFailure{QStringLiteral("The office's document is no text document.")};
    const Reference<text::XTextViewCursorSupplier> view{model->getCurrentController(), UNO_QUERY};
    if (!view.is())
        throw OfficeFailure{QStringLiteral("The office's document has no view.")};
    impl->viewCursor = view->getViewCursor();
    // The same cursor object, read as a property set. typeRun, setFontSize and setBold write
    // character properties through it before text is typed.
    impl->viewFormat.set(impl->viewCursor, UNO_QUERY_THROW);
    return WriterDocument(impl);
}

WriterDocument::WriterDocument(std::shared_ptr<Impl> impl)
    : impl_(std::move(impl))
{}

void WriterDocument::typeText(const QString& text)
{
    // The view cursor moves past the inserted text, so successive calls type in order.
    textAt(impl_->viewCursor)->insertString(impl_->viewCursor.get(), ToUno(text), false);
}

void WriterDocument::typeParagraph()
{
    textAt(impl_->viewCursor)
        ->insertControlCharacter(impl_->viewCursor.get(), text::ControlCharacter::PARAGRAPH_BREAK, false);
}

// All four attributes are set on every run, so a run never keeps the previous run's bold or
// italic. The font size is not touched, so setFontSize stays in force.
void WriterDocument::typeRun(const StyledRun& run)
{
    const Reference<beans::XPropertySet>& format = impl_->viewFormat;
    format->setPropertyValue("CharWeight", Any(run.Bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
    format->setPropertyValue("CharPosture", Any(run.Italic ? awt::FontSlant_ITALIC : awt::FontSlant_NONE));
    format->setPropertyValue("CharUnderline",
                             Any(run.Underline ? awt::FontUnderline::SINGLE : awt::FontUnderline::NONE));
    format->setPropertyValue("CharCaseMap", Any(run.SmallCaps ? style::CaseMap::SMALLCAPS : style::CaseMap::NONE));
    typeText(run.text);
}

void WriterDocument::setFontSize(double points)
{
    impl_->viewFormat->setPropertyValue("CharHeight", Any(float(points)));
}

void WriterDocument::setBold(bool bold)
{
    impl_->viewFormat->setPropertyValue("CharWeight", Any(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
}

void WriterDocument::gotoEnd()
{
    // The end of the body text, even when the cursor stood in a table cell or frame.
    impl_->viewCursor->gotoRange(impl_->document->getText()->getEnd(), false);
}

bool WriterDocument::atParagraphStart() const
{
    // A text cursor is made at the start of the view cursor and asked whether it is at a
    // paragraph's start. With a selection, only its start counts.
    const Reference<text::XTextCursor> here =
        textAt(impl_->viewCursor)->createTextCursorByRange(impl_->viewCursor->getStart());
    return Reference<text::XParagraphCursor>(here, UNO_QUERY_THROW)->isStartOfParagraph();
}

void WriterDocument::typeMarked(const QString& text, const QString& bookmarkName)
{
    const Reference<container::XNameAccess> bookmarks = bookmarksOf(impl_->document);
    const rtl::OUString name = ToUno(bookmarkName);
    // Writer would give a second bookmark of the name another name, which a bibliography could take for another key.
    if (bookmarks->hasByName(name)) {
        // The older mark is removed, so the name passes to the newly typed text.
        const Reference<text::XTextContent> old{bookmarks->getByName(name), UNO_QUERY_THROW};
        old->getAnchor()->getText()->removeTextContent(old);
    }
    const Reference<text::XText> here = textAt(impl_->viewCursor);
    // A cursor that absorbs what is inserted spans it afterwards; one left at the insertion point would move along.
    const Reference<text::XTextCursor> marked = here->createTextCursorByRange(impl_->viewCursor->getStart());
    here->insertString(marked.get(), ToUno(text), true);
    const Reference<text::XTextContent> bookmark = newContent(impl_->document, "com.sun.star.text.Bookmark");
    Reference<container::XNamed>(bookmark, UNO_QUERY_THROW)->setName(name);
    // Absorbing the marked range makes the bookmark span exactly the inserted text. The view
    // cursor then moves to its end, so later typing follows the mark.
    here->insertTextContent(marked.get(), bookmark, true);
    impl_->viewCursor->gotoRange(marked->getEnd(), false);
    // The name is checked only after insertion, because the document may rename the bookmark when
    // it inserts it.
    if (FromUno(Reference<container::XNamed>(bookmark, UNO_QUERY_THROW)->getName()) != bookmarkName)
        throw OfficeFailure{QStringLiteral("The document refused the bookmark name %1.").arg(bookmarkName)};
}

QString WriterDocument::markedText(const QString& bookmarkName) const
{
    const Reference<container::XNameAccess> bookmarks = bookmarksOf(impl_->document);
    // An unknown name gives an empty text, the same as a bookmark over no text.
    if (!bookmarks->hasByName(ToUno(bookmarkName)))
        return {};
    return FromUno(Reference<text::XTextContent>(bookmarks->getByName(ToUno(bookmarkName)), UNO_QUERY_THROW)
                       ->getAnchor()
                       ->getString());
}

QStringList WriterDocument::bookmarkNames() const
{
    QStringList names;
    for (const rtl::OUString& name : bookmarksOf(impl_->document)->getElementNames())
        names << FromUno(name);
    return names;
}

// A borderless one-cell table serves as the frame. Its width is given in points: 144 pt becomes
// 5080 hundredths. Afterwards the cursor stands in cell A1, so what is typed next fills the frame.
void WriterDocument::insertFrame(double widthPoints)
{
    const Reference<text::XTextTable> table{newContent(impl_->document, "com.sun.star.text.TextTable"),
                                            UNO_QUERY_THROW};
    table->initialize(1, 1);
    textAt(impl_->viewCursor)->insertTextContent(impl_->viewCursor.get(), table.get(), false);
    const Reference<beans::XPropertySet> frame{table, UNO_QUERY_THROW};
    // A default line has no width. With every validity flag set, every side, inner line and
    // distance takes that empty value.
    table::TableBorder2 none;
    none.IsTopLineValid = none.IsBottomLineValid = none.IsLeftLineValid = none.IsRightLineValid = true;
    none.IsHorizontalLineValid = none.IsVerticalLineValid = none.IsDistanceValid = true;
    frame->setPropertyValue("TableBorder2", Any(none));
    // With this orientation, the table keeps the Width set below from the left margin instead of
    // spanning the text area.
    frame->setPropertyValue("HoriOrient", Any(text::HoriOrientation::LEFT_AND_WIDTH));
    frame->setPropertyValue("Width", Any(Hundredths(widthPoints)));
    // The table may break across pages.
    frame->setPropertyValue("Split", Any(true));
    const Reference<text::XText> cell{table->getCellByName("A1"), UNO_QUERY_THROW};
    const Reference<beans::XPropertySet> padding{cell, UNO_QUERY_THROW};
    padding->setPropertyValue("TopBorderDistance", Any(sal_Int32(0)));
    padding->setPropertyValue("BottomBorderDistance", Any(sal_Int32(0)));
    // The left and right padding is 0.12 pt, which is 4 hundredths of a millimetre; the top and
    // bottom padding is 0.
    padding->setPropertyValue("LeftBorderDistance", Any(Hundredths(0.12)));
    padding->setPropertyValue("RightBorderDistance", Any(Hundredths(0.12)));
    impl_->viewCursor->gotoRange(cell->getStart(), false);
}

void WriterDocument::insertTable(const QList<QStringList>& rows)
{
    // Nothing is inserted when there are no rows or the first row has no columns.
    if (rows.isEmpty() || rows.front().isEmpty())
        return;
    // The first row decides the width. Shorter rows are padded with empty texts by value(c), and
    // longer rows are cut. For example, {{"a","b"},{"c"}} gives a 2x2 table whose second row is
    // "c","".
    const int columns = int(rows.front().size());
    const Reference<text::XTextTable> table{newContent(impl_->document, "com.sun.star.text.TextTable"),
                                            UNO_QUERY_THROW};
    table->initialize(sal_Int32(rows.size()), columns);
    textAt(impl_->viewCursor)->insertTextContent(impl_->viewCursor.get(), table.get(), false);
    uno::Sequence<uno::Sequence<Any>> data(sal_Int32(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        uno::Sequence<Any> row(columns);
        for (int c = 0; c < columns; ++c)
            row.getArray()[c] <<= ToUno(rows[r].value(c));
        data.getArray()[r] = row;
    }
    // Every inner sequence has exactly the number of columns, matching the table's size.
    Reference<sheet::XCellRangeData>(table, UNO_QUERY_THROW)->setDataArray(data);
}

int WriterDocument::tableCount() const
{
    const Reference<container::XIndexAccess> tables{
        Reference<text::XTextTablesSupplier>(impl_->document, UNO_QUERY_THROW)->getTextTables(), UNO_QUERY_THROW};
    // Counts every text table of the document, including the one-cell frames from insertFrame.
    return tables->getCount();
}

WriterDocument::ViewLock::ViewLock(const WriterDocument& document)
    : impl_(document.impl_)
{
    // Stops the views from updating while many edits are made, until the lock's destructor unlocks
    // them.
    Reference<frame::XModel>(impl_->document, UNO_QUERY_THROW)->lockControllers();
}

WriterDocument::ViewLock::~ViewLock()
{
    // A destructor that throws during unwinding would end the program, so UNO failures are
    // swallowed here.
    try {
        Reference<frame::XModel>(impl_->document, UNO_QUERY_THROW)->unlockControllers();
    } catch (const uno::Exception&) {
        // The office went away: nothing is left to unlock.
    }
}

void WriterDocument::setVisible(bool visible)
{
    // The window that belongs to the frame of the document's current controller.
    const Reference<frame::XFrame> frame =
        Reference<frame::XModel>(impl_->document, UNO_QUERY_THROW)->getCurrentController()->getFrame();
    frame->getContainerWindow()->setVisible(visible);
}

void WriterDocument::activate()
{
    const Reference<frame::XFrame> frame =
        Reference<frame::XModel>(impl_->document, UNO_QUERY_THROW)->getCurrentController()->getFrame();
    frame->activate();
    // Activating the frame alone does not raise its window, so the window is also brought to the
    // front when it is a top window.
    if (Reference<awt::XTopWindow> window{frame->getContainerWindow(), UNO_QUERY}; window.is())
        window->toFront();
}

void WriterDocument::saveAs(const QString& path)
{
    // The filter is chosen first, so an unsupported suffix fails before the lock is guarded or the
    // office is called.
    const QString filter = filterFor(path);
    uno::Sequence<beans::PropertyValue> arguments(2);
    arguments.getArray()[0].Name = "FilterName";
    arguments.getArray()[0].Value <<= ToUno(filter);
    arguments.getArray()[1].Name = "Overwrite";
    // An existing file at the path is replaced.
    arguments.getArray()[1].Value <<= true;
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // The lock file is guarded before storing, because storing creates it and a killed started
    // office would leave it behind.
    GuardLockOf(path);
    try {
        Reference<frame::XStorable>(impl_->document, UNO_QUERY_THROW)->storeAsURL(ToUno(url), arguments);
    } catch (const uno::Exception& e) {
        // A reason that WriteProblem finds for the path is preferred over the office's own text.
        const QString problem = WriteProblem(path);
        throw OfficeFailure{
            QStringLiteral("%1: cannot be written: %2").arg(path, problem.isEmpty() ? UnoFailureText(e) : problem)};
    }
}

void WriterDocument::close()
{
    // Passing true hands ownership to any listener that vetoes the close, which must then close
    // the document later.
    Reference<util::XCloseable>(impl_->document, UNO_QUERY_THROW)->close(true);
}

QList<StyledRun> WriterDocument::runs() const
{
    QList<StyledRun> result;
    // Only the body text is read, together with the tables inside it.
    appendRuns(impl_->document->getText(), result);
    return result;
}
