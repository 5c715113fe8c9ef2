// BibTeX itself over TeX's own .bib files and over quorvel-cli's import and export of them: the same bibliography.
#include "bibtex/BibImport.h"
#include "platform/CodePage.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        DataModule module;
        DataModule::createSchema(module.table);
        QList<FieldDef> fields = module.table.fields();
        for (FieldDef& field : fields)
            if (field.type == FieldType::Text)
                field.size = std::max(field.size, 10000);
        fields << FieldDef{QStringLiteral("Key"), FieldType::Text, 50};
        module.table.setFields(fields);
        SaveDatabase(module.table, path);
    }

    // BibTeX's bibliography of every entry of the .bib file in the folder, in the given style. Letters written as
    // TeX commands are read as the letters, as the import stores them, and the export writes the letters.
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
            qWarning().noquote() << "bibtex in" << where << "exited with" << bibtex.exitCode << bibtex.out
                                 << bibtex.err;
        return ReaderText(ReadTextFile(where + QStringLiteral("/all.bbl")));
    }

private slots:
    // LaTeX (UTF-8 by default) reads the export of TeX's own xampl.bib and of names from several languages: pdflatex,
    // bibtex and pdflatex again over a document citing every entry end without an error.
    void latexCompilesTheExport_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("xampl.bib") << run(QStringLiteral("kpsewhich"), {QStringLiteral("xampl.bib")}).out.trimmed();
        QTest::newRow("names of several languages") << QStringLiteral(QUORVEL_TEST_DATA "/bibtex/names.bib");
        // Letters outside Windows-1252: their commands need no package either.
        QTest::newRow("central European names") << QStringLiteral(QUORVEL_TEST_DATA "/bibtex/names-central.bib");
    }

    void latexCompilesTheExport()
    {
        QFETCH(QString, source);
        QVERIFY2(QFile::exists(source), "scripts/install-deps.sh installs TeX with pdflatex, bibtex and xampl.bib");
        const QString where = folder.filePath(QStringLiteral("latex-") + QFileInfo(source).baseName());
        QVERIFY(QDir().mkpath(where));
        const QString database = where + QStringLiteral("/refs.qvd");
        createDatabase(database);
        Run cli = run(QStringLiteral(QUORVEL_CLI), {QStringLiteral("import-bib"), database, source});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
        cli = run(QStringLiteral(QUORVEL_CLI),
                  {QStringLiteral("export-bib"), database, where + QStringLiteral("/refs.bib")});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
        QVERIFY2(!cli.err.contains(QStringLiteral("UTF-8")), qPrintable(cli.err)); // every letter had its command
        QVERIFY(WriteTextFile(where + QStringLiteral("/doc.tex"),
                              QStringLiteral("\\documentclass{article}\n\\begin{document}\n\\nocite{*}\n"
                                             "\\bibliographystyle{plain}\n\\bibliography{refs}\n\\end{document}\n")));
        const QStringList latex = {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                                   QStringLiteral("doc")};
        for (const auto& [program, args] : {std::pair{QStringLiteral("pdflatex"), latex},
                                            std::pair{QStringLiteral("bibtex"), QStringList{QStringLiteral("doc")}},
                                            std::pair{QStringLiteral("pdflatex"), latex}}) {
            const Run step = run(program, args, where);
            // bibtex exits 1 for warnings only (xampl.bib's entries lack fields on purpose)
            QVERIFY2(step.exitCode == 0 || (program == u"bibtex" && step.exitCode == 1),
                     qPrintable(program + u'\n' + step.out.right(3000)));
        }
        const QString log = ReadTextFile(where + QStringLiteral("/doc.log"));
        QVERIFY2(!log.contains(QStringLiteral("\n! ")), qPrintable(log.right(3000)));
        QVERIFY(QFile::exists(where + QStringLiteral("/doc.pdf")));
    }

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
        const QString copy =
            folder.filePath(subfolder + QStringLiteral("/original/") + bibName + QStringLiteral(".bib"));
        // A field given as empty is no value in the table, so it is not written again: xampl.bib has two, one of
        // which stops a cross-referenced entry's key from being inherited. They are left out of the original.
        QString text = ReadTextFile(original);
        text.remove(
            QRegularExpression(QStringLiteral("^[ \\t]*\\w+[ \\t]*=[ \\t]*(\"\"|\\{\\})[ \\t]*,?[ \\t]*\\r?\\n"),
                               QRegularExpression::MultilineOption));
        QVERIFY(WriteTextFile(copy, text));

        const QString database = folder.filePath(subfolder + QStringLiteral("/refs.qvd"));
        createDatabase(database);
        Run cli = run(QStringLiteral(QUORVEL_CLI), {QStringLiteral("import-bib"), database, copy});
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
        const QString exported =
            folder.filePath(subfolder + QStringLiteral("/ours/") + bibName + QStringLiteral(".bib"));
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
