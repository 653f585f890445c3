// The installed tree and the Debian package, checked with the tools the
// desktop and the package system check them with.
#include "modal.h"
#include "process.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The options `lumbo --help` lists, "--outcome" and the like.
QStringList help_options() {
    // Options are kept in the order the help lists them, each name once.
    QStringList options;
    // Matches two hyphens, a lowercase letter, then lowercase letters or hyphens, so "--outcome"
    // matches while a bare "--" does not, and a match ends at the first other character such as
    // "=" or a space.
    const QRegularExpression option("--[a-z][a-z-]*");
    // Every match in the help's standard output is taken, including options mentioned inside the
    // descriptions of other options.
    auto it = option.globalMatch(run_lumbo({"--help"}).out);
    while (it.hasNext()) {
        const QString name = it.next().captured();
        // An option named both in a usage line and in its own entry would otherwise be listed
        // twice.
        if (!options.contains(name))
            options << name;
    }
    return options;
}

} // namespace

// Installs the build once, in initTestCase, into a staging directory; every later slot reads the
// files under root and debian_package writes its package beside them, so all slots depend on that
// install having succeeded.
class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Lies inside dir, which is removed with its contents when the test object is destroyed; it is
    // prepended to each absolute install path, e.g. root + "/usr/bin/lumbo".
    QString root; // the DESTDIR

private slots:
    void initTestCase();
    void installed_files_data();
    void installed_files();
    void validators_data();
    void validators();
    void manual_page_documents_every_option();
    void installed_program_runs();
    void debian_package();
};

// DESTDIR redirects the install, so with prefix /usr the files land in root/usr/... and the
// system's own /usr is never written.
void TestInstall::initTestCase() {
    QVERIFY(dir.isValid());
    root = dir.filePath("root");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", root);
    const Run r = run_process(LUMBO_CMAKE, {"--install", LUMBO_BUILD_DIR, "--prefix", "/usr"}, env);
    // On failure the message is cmake's output, so the failing install step shows in the test log.
    QVERIFY2(r.status == 0, qPrintable(r.out));
}

// Each row is named after its path, so a failing row reports the file it expected.
void TestInstall::installed_files_data() {
    QTest::addColumn<QString>("path");
    for (const char* path :
         {"/usr/bin/lumbo", "/usr/bin/lumbo-cli", "/usr/share/applications/lumbo.desktop",
          "/usr/share/icons/hicolor/scalable/apps/lumbo.svg",
          "/usr/share/icons/hicolor/256x256/apps/lumbo.png",
          "/usr/share/metainfo/org.qca.lumbo.metainfo.xml", "/usr/share/mime/packages/lumbo.xml",
          "/usr/share/man/man1/lumbo.1", "/usr/share/doc/lumbo/script.md",
          "/usr/share/doc/lumbo/copyright"})
        QTest::newRow(path) << QString(path);
}

void TestInstall::installed_files() {
    QFETCH(QString, path);
    // The path is the failure message, naming the absent file.
    QVERIFY2(QFileInfo(root + path).isFile(), qPrintable(path));
    // A PNG must also load as an image of the size its hicolor directory names; a file that fails
    // to load gives a null image whose size does not match.
    if (path.endsWith(".png")) {
        const QImage icon(root + path);
        QCOMPARE(icon.size(), QSize(256, 256));
    }
}

// Each tool must pass the file with neither an error nor a warning (the
// manual page's own text is left out: it speaks of standard error).
void TestInstall::validators_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    // True when the tool prints its findings on standard output; both streams are then searched.
    QTest::addColumn<bool>("report_on_stdout");
    QTest::newRow("desktop entry")
        << "desktop-file-validate" << QStringList{"/usr/share/applications/lumbo.desktop"}
        << true;
    QTest::newRow("AppStream metadata")
        << "appstreamcli"
        << QStringList{"validate", "--no-net", "--pedantic",
                       "/usr/share/metainfo/org.qca.lumbo.metainfo.xml"}
        << true;
    // -l reads the local file instead of looking the page up, and --warnings reports formatting
    // warnings on standard error.
    QTest::newRow("manual page")
        << "man" << QStringList{"--warnings", "-l", "/usr/share/man/man1/lumbo.1"} << false;
}

void TestInstall::validators() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(bool, report_on_stdout);
    // Only arguments naming installed files are moved under root; options such as --pedantic pass
    // unchanged.
    for (QString& arg : args)
        if (arg.startsWith("/usr/"))
            arg = root + arg;
    const Run r = run_process(program, args);
    // For man only standard error counts, since standard output holds the rendered page.
    const QString report = report_on_stdout ? r.out + r.err : r.err;
    QVERIFY2(r.status == 0, qPrintable(report));
    // The match is case-insensitive and also inside words, so a line such as "Warnings: 0" or any
    // "errors" fails the row; an exit status of 0 alone is not enough.
    QVERIFY2(!report.contains(QRegularExpression("error|warning",
                                                 QRegularExpression::CaseInsensitiveOption)),
             qPrintable(report));
}

// The page names the commands, every option the help lists, the exit
// statuses and an example.
void TestInstall::manual_page_documents_every_option() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width makes the layout independent of the terminal the test runs in, so the synopsis
    // lines compared below break the same way every time.
    env.insert("MANWIDTH", "80");
    env.insert("MAN_KEEP_FORMATTING", "0");
    const Run r = run_process("man", {"-l", root + "/usr/share/man/man1/lumbo.1"}, env);
    QCOMPARE(r.status, 0);
    // Removes every character followed by a backspace, the overstrike used for bold and underline:
    // "X\bX" and "_\bX" both become "X", leaving plain text for the contains checks.
    const QString page = QString(r.out).remove(QRegularExpression(".\b"));
    QVERIFY(page.contains("lumbo analyze DATA --outcome NAME --conditions A,B,C [options]"));
    QVERIFY(page.contains("lumbo run SCRIPT [--output FILE]"));
    QVERIFY(page.contains("/usr/share/doc/lumbo/script.md"));
    // The version is pasted into the literal at compile time, so the macro must expand to a string
    // literal.
    QVERIFY(page.contains("lumbo " LUMBO_PROJECT_VERSION));
    for (const char* heading : {"EXIT STATUS", "EXAMPLE", "OPTIONS"})
        QVERIFY2(page.contains(heading), heading);
    const QStringList options = help_options();
    // A lower bound keeps the loop below from passing on an empty list, as it would if the help
    // text or the pattern changed.
    QVERIFY(options.size() >= 10);
    for (const QString& option : options)
        QVERIFY2(page.contains(option), qPrintable(option));
}

void TestInstall::installed_program_runs() {
    // Runs the staged binary itself rather than the one in the build tree.
    const Run r = run_process(root + "/usr/bin/lumbo", {"--version"});
    // Any output on standard error fails the test, even with status 0.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QString("lumbo " LUMBO_PROJECT_VERSION "\n"));
    // Its help points at the script language where it was installed.
    const Run help = run_process(root + "/usr/bin/lumbo", {"--help"});
    QCOMPARE(help.status, 0);
    // The expected path includes the staging root, so the program must locate the document from
    // where its binary sits rather than from the /usr prefix alone.
    QVERIFY2(help.out.contains(root + "/usr/share/doc/lumbo/script.md"), qPrintable(help.out));
}

// The package carries the installed files and declares the shared
// libraries the program needs as its dependencies.
void TestInstall::debian_package() {
    // Kept inside the temporary directory, so each run starts with no older .deb in the listing.
    const QString out = dir.filePath("package");
    const Run packed = run_process(LUMBO_CPACK, {"--config", LUMBO_BUILD_DIR "/CPackConfig.cmake",
                                            "-B", out});
    QVERIFY2(packed.status == 0, qPrintable(packed.out + packed.err));
    // Exactly one .deb must be produced; archives of other kinds are not matched by the filter.
    const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = QDir(out).filePath(debs.first());

    // -I prints the control information, whose Package, Version and Depends fields are checked
    // below.
    const Run info = run_process("dpkg-deb", {"-I", deb});
    QCOMPARE(info.status, 0);
    // Logged so the whole control file is in the test output when a check fails.
    qInfo("%s", qPrintable(info.out));
    QVERIFY(info.out.contains("Package: lumbo\n"));
    QVERIFY(info.out.contains("Version: " LUMBO_PROJECT_VERSION "\n"));
    // Only the first Depends line is captured, up to its newline.
    const QRegularExpressionMatch depends =
        QRegularExpression("Depends: ([^\n]*)\n").match(info.out);
    QVERIFY(depends.hasMatch());
    // A substring test, so version constraints or alternatives written around a library name still
    // pass.
    for (const char* library : {"libqt5widgets5", "libqt5webenginewidgets5", "libqt5qml5",
                                "libqt5printsupport5", "libreadstat1"})
        QVERIFY2(depends.captured(1).contains(library), library);

    // -c lists the archive much like tar does, with paths beginning "./".
    const Run contents = run_process("dpkg-deb", {"-c", deb});
    QCOMPARE(contents.status, 0);
    for (const char* path : {"./usr/bin/lumbo", "./usr/bin/lumbo-cli",
                             "./usr/share/applications/lumbo.desktop",
                             "./usr/share/metainfo/org.qca.lumbo.metainfo.xml",
                             "./usr/share/man/man1/lumbo.1",
                             "./usr/share/doc/lumbo/script.md", "./usr/share/doc/lumbo/copyright",
                             "./usr/share/icons/hicolor/256x256/apps/lumbo.png"})
        QVERIFY2(contents.out.contains(path), path);
}

LUMBO_TEST_MAIN(TestInstall)
#include "tst_install.moc"
