#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// The real program started where there is no graphical desktop, or where
// the one it is pointed at does not answer: it says so in one line on
// standard error and ends with status 1, rather than aborting. So it does on
// an X screen with too few colours for Qt to paint. A platform named
// outright (offscreen, as the tests use) still runs.

namespace {

// Everything that could point the program at a window system.
const QStringList DisplayVariables{"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"};

using Settings = QList<QPair<QString, QString>>;

struct Finished {
    bool exited = false;  // on its own, within the wait
    int status = -1;
    QString standardOutput;
    QString standardError;
};

// wrapper: a command that starts the program, e.g. an X server around it.
Finished runProgram(const Settings& settings, const QString& runtimeDir, int waitMs, QStringList wrapper = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : DisplayVariables)
        environment.remove(variable);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    for (const auto& [name, value] : settings)
        environment.insert(name, value);

    QProcess program;
    program.setProcessEnvironment(environment);
    // A group of its own, so that a program that keeps running is ended
    // with whatever started it.
    program.setChildProcessModifier([] { ::setsid(); });
    wrapper << QStringLiteral(MOFUPARE_PROGRAM);
    program.start(wrapper.takeFirst(), wrapper);
    if (!program.waitForStarted())
        return {};
    Finished finished;
    finished.exited = program.waitForFinished(waitMs);
    if (!finished.exited) {
        ::kill(-pid_t(program.processId()), SIGKILL);
        program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
        finished.status = program.exitCode();
    }
    finished.standardOutput = QString::fromUtf8(program.readAllStandardOutput());
    finished.standardError = QString::fromUtf8(program.readAllStandardError());
    return finished;
}

} // namespace

class TestNoDisplay : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir;  // an empty XDG_RUNTIME_DIR: no Wayland socket in it

private slots:
    void saysInOneLineThatItNeedsADesktop_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("line");
        QTest::newRow("no display named")
            << Settings{}
            << "mofupare: needs a graphical desktop (X11 or Wayland), but neither DISPLAY nor WAYLAND_DISPLAY is set\n";
        QTest::newRow("X display with no server")
            << Settings{{"DISPLAY", ":4711"}}
            << "mofupare: cannot open a window on the graphical desktop: could not connect to display :4711\n";
        QTest::newRow("Wayland display with no compositor")
            << Settings{{"WAYLAND_DISPLAY", "mofupare-nowhere"}}
            << "mofupare: cannot open a window on the graphical desktop: Failed to create wl_display (No such file or directory)\n";
        QTest::newRow("Wayland platform named, no compositor")
            << Settings{{"QT_QPA_PLATFORM", "wayland"}}
            << "mofupare: cannot open a window on the graphical desktop: Failed to create wl_display (No such file or directory)\n";
    }

    void saysInOneLineThatItNeedsADesktop()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, line);
        QVERIFY(runtimeDir.isValid());
        const Finished finished = runProgram(settings, runtimeDir.path(), 30000 /*ms*/);
        QVERIFY2(finished.exited, "the program kept running with no desktop to show its window on");
        QCOMPARE(finished.standardError, line);
        QCOMPARE(finished.standardOutput, QString());
        QCOMPARE(finished.status, 1);
    }

    // An 8-bit X screen (PseudoColor, 256 colours): Qt's windows would stay
    // empty there, and the About box would crash. The check comes before
    // any window opens.
    void tooFewColoursSaysSoInOneLine()
    {
        QVERIFY(runtimeDir.isValid());
        // The project's own wrapper rather than xvfb-run: it hands on the
        // program's status whatever becomes of its clean-up, where xvfb-run
        // now and then ends with a status of its own (5) when it cannot
        // remove its temporary folder.
        const Finished finished = runProgram({}, runtimeDir.path(), 90000 /*ms*/,
                                             {QStringLiteral(PRIVATE_SERVER), "800x600x8"});
        QVERIFY2(finished.exited, "the program kept running on a screen it cannot paint");
        QCOMPARE(finished.standardError,
                 "mofupare: cannot paint on this screen: it has 8 bits per pixel, and Qt needs 15 or more\n");
        QCOMPARE(finished.standardOutput, QString());
        QCOMPARE(finished.status, 1);
    }

    // The offscreen platform has no screen at all, yet the program starts
    // and waits for events like on a desktop: Qt's own painting log says
    // that it painted its main window, it is still running a while after,
    // and it has said nothing about a missing desktop.
    void offscreenPlatformPaintsItsWindowAndWaits()
    {
        QVERIFY(runtimeDir.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : DisplayVariables)
            environment.remove(variable);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(MOFUPARE_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QString standardError;
        const auto read = [&] {
            standardError += QString::fromUtf8(program.readAllStandardError());
            return standardError;
        };
        // "Flushing QRegion(0,0 452x284) of Form1(0x...)": the window's
        // picture handed to the platform.
        const QRegularExpression flushed(QStringLiteral("Flushing QRegion\\([^)]*\\) of Form1\\("));
        const QDeadlineTimer patience(60000);
        while (!read().contains(flushed) && program.state() == QProcess::Running && !patience.hasExpired())
            program.waitForReadyRead(100);
        QVERIFY2(standardError.contains(flushed), qPrintable("the main window was never painted: " + standardError.right(2000)));
        QVERIFY2(!program.waitForFinished(1000), qPrintable("the program ended after painting: " + read().right(2000)));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
        QVERIFY2(!read().contains(QStringLiteral("mofupare:")), qPrintable(standardError.right(2000)));
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
