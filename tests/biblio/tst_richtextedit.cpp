// Tests of the rich-text edit wrappers, which keep an edit's text as RTF in a field.
#include "biblio/RichTextEdit.h"
#include "platform/DocumentDescription.h"

#include <QTextEdit>
#include <QtTest>

class TestRichTextEdit : public QObject {
    Q_OBJECT

private slots:
    void editWrappers()
    {
        QTextEdit edit;
        StringToRichText(QStringLiteral("{\\rtf1 one \\b two\\b0\\par three}"), &edit);
        QCOMPARE(edit.toPlainText(), QStringLiteral("one two\nthree"));
        const QString stored = RichTextToString(&edit);
        QTextEdit other;
        StringToRichText(stored, &other);
        QCOMPARE(Describe(*other.document()), Describe(*edit.document()));
        StringToRichText(QStringLiteral("just text"), &other);
        QCOMPARE(other.toPlainText(), QStringLiteral("just text"));
    }
};

QTEST_MAIN(TestRichTextEdit)
#include "tst_richtextedit.moc"
