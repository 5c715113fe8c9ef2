// BibTeX itself over TeX's own .bib files and over quorvel-cli's import and export of them: the same bibliography.
#include "bibtex/BibImport.h"
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"
#include "store/Unit3.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class BibTeXRunTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    Run run(const QString& program, const QStringList& args, const QString& workingFolder = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVEL_HOME"), folder.path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.isEmpty() ? folder.path() : workingFolder);
        process.start(program, args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // An empty database with the standard fields and the optional field Key, by which the plain styles sort
    // entries without an author. Every text field is made wide enough for the longest value of these files, so
    // that the bibliographies show what BibTeX makes of the export alone.
    static void createDatabase(const QString& path)
    {
        TDataModule1 module;
        TDataModule1::CreateMainSchema(module.Main);
        QList<FieldDef> fields = module.Main.fields();
        for (FieldDef& field : fields)
            if (field.type == FieldType::Text)
                field.size = std::max(field.size, 10000);
        fields << FieldDef{QStringLiteral("Key"), FieldType::Text, 50};
        module.Main.setFields(fields);
        SaveDatabase(module.Main, path);
    }

    // BibTeX's bibliography of every entry of the .bib file in the folder, in the given style. Umlauts written as
    // TeX accents are read as the letters, as the import stores them, and the export writes the letters.
    QString bibliography(const QString& subfolder, const QString& bibName, const QString& style)
    {
        const QString where = folder.filePath(subfolder);
        QFile aux(where + QStringLiteral("/all.aux"));
        if (!aux.open(QIODevice::WriteOnly))
            return {};
        aux.write(QStringLiteral("\\citation{*}\n\\bibstyle{%1}\n\\bibdata{%2}\n").arg(style, bibName).toUtf8());
        aux.close();
        const Run bibtex = run(QStringLiteral("bibtex"), {QStringLiteral("-terse"), QStringLiteral("all")}, where);
        if (bibtex.exitCode < 0 || bibtex.exitCode > 1) // 1: warnings only
            qWarning().noquote() << "bibtex in" << where << "exited with" << bibtex.exitCode << bibtex.out << bibtex.err;
        return ReaderText(ReadTextFile(where + QStringLiteral("/all.bbl")));
    }

private slots:
    void sameBibliographyAsTheOriginal_data()
    {
        QTest::addColumn<QString>("bibName");
        QTest::newRow("xampl.bib") << QStringLiteral("xampl");
        QTest::newRow("biblatex-examples.bib") << QStringLiteral("biblatex-examples");
    }

    void sameBibliographyAsTheOriginal()
    {
        QFETCH(QString, bibName);
        const Run found = run(QStringLiteral("kpsewhich"), {bibName + QStringLiteral(".bib")});
        const QString original = found.out.trimmed();
        QVERIFY2(found.exitCode == 0 && QFile::exists(original),
                 "scripts/install-deps.sh installs TeX with bibtex, kpsewhich and this file");
        const QString subfolder = bibName;
        QVERIFY(QDir(folder.path()).mkpath(subfolder + QStringLiteral("/original")));
        QVERIFY(QDir(folder.path()).mkpath(subfolder + QStringLiteral("/ours")));
        const QString copy = folder.filePath(subfolder + QStringLiteral("/original/") + bibName + QStringLiteral(".bib"));
        // A field given as empty is no value in the table, so it is not written again: xampl.bib has two, one of
        // which stops a cross-referenced entry's key from being inherited. They are left out of the original.
        QString text = ReadTextFile(original);
        text.remove(QRegularExpression(QStringLiteral("^[ \\t]*\\w+[ \\t]*=[ \\t]*(\"\"|\\{\\})[ \\t]*,?[ \\t]*\\r?\\n"),
                                       QRegularExpression::MultilineOption));
        QVERIFY(WriteTextFile(copy, text));

        const QString database = folder.filePath(subfolder + QStringLiteral("/refs.qvd"));
        createDatabase(database);
        Run cli = run(QStringLiteral(QUORVEL_CLI), {QStringLiteral("import-bib"), database, copy});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
        const QString exported = folder.filePath(subfolder + QStringLiteral("/ours/") + bibName + QStringLiteral(".bib"));
        cli = run(QStringLiteral(QUORVEL_CLI), {QStringLiteral("export-bib"), database, exported});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));

        const QString theirs = bibliography(subfolder + QStringLiteral("/original"), bibName, QStringLiteral("plain"));
        const QString ours = bibliography(subfolder + QStringLiteral("/ours"), bibName, QStringLiteral("plain"));
        QVERIFY(theirs.contains(QStringLiteral("\\bibitem")));
        // Entries that plain sorts alike stay in the order of the .bib file, and ours is the table's order; where
        // BibTeX breaks a line depends on the length of the umlauts' spelling.
        const auto items = [](const QString& bibliography) {
            QStringList items = bibliography.split(QStringLiteral("\r\n\r\n"));
            for (QString& item : items)
                item = item.simplified();
            items.sort();
            return items;
        };
        const QStringList theirItems = items(theirs);
        const QStringList ourItems = items(ours);
        for (qsizetype i = 0; i < std::max(theirItems.size(), ourItems.size()); ++i)
            if (theirItems.value(i) != ourItems.value(i))
                QFAIL(qPrintable(QStringLiteral("The bibliographies differ:\noriginal: %1\nexport:   %2")
                                     .arg(theirItems.value(i), ourItems.value(i))));
    }
};

QTEST_MAIN(BibTeXRunTest)
#include "tst_bibtexrun.moc"
