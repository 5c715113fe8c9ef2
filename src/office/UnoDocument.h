// The UNO objects behind a WriterDocument; for the office layer's own sources.
#pragma once

#include "office/WriterDocument.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>

struct WriterDocument::Impl {
    css::uno::Reference<css::text::XTextDocument> document;
    css::uno::Reference<css::text::XTextViewCursor> viewCursor;
    css::uno::Reference<css::beans::XPropertySet> viewFormat; // the view cursor's character properties
};

// The document with its view cursor; throws OfficeFailure when the component is no Writer document with a view.
WriterDocument MakeWriterDocument(const css::uno::Reference<css::uno::XInterface>& component);

// The file beside a document by which an office tells others that it has the document open.
QString LockFileOf(const QString& path);
// Before the office opens or saves the document: its lock file is removed if the office this program started has
// to be killed.
void GuardLockOf(const QString& path);
