// The bank tool never loses a tree or a source: killed at any moment, with the disk full, with a
// read-only folder or a file where the target's folder should be, the target holds either all of
// its old contents or all of the new, and the next run leaves nothing behind.
#include "support/BankFolders.h"
#include "support/ProgramRun.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using examtrainer::testing::writeFile;
using How = examtrainer::testing::RunConditions;
using Run = examtrainer::testing::ProgramRun;

namespace {

// Every entry below a folder: files by the digest of their bytes, links by where they point,
// folders by name alone.
using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString& folder) {
    Snapshot all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            all[relative] = "-> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            all[relative] = "folder";
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            all[relative] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
    }
    return all;
}

void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY(QFile::copy(path, target));
    }
}

Run runTool(const QStringList& arguments, const How& how = {}) {
    return examtrainer::testing::runProgram(EXAMTRAINER_BANK_TOOL, arguments, how);
}

QByteArray jpegPicture(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// Moodle questions with a picture of its own each, Low, one point.
QByteArray moodleFile(int count) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int n = 1; n <= count; ++n) {
        const QByteArray picture = jpegPicture(48 + 8 * n).toBase64();
        const QByteArray k = QByteArray::number(n);
        out += "<question type=\"multichoice\"><name><text>Q" + k +
               "</text></name><questiontext format=\"html\"><text><![CDATA[<p>Question " + k +
               " of the imported bank, long enough to fill a line of the exam window.</p><p><img "
               "src=\"@@PLUGINFILE@@/chart" +
               k + ".jpg\"></p>]]></text><file name=\"chart" + k +
               ".jpg\" path=\"/\" encoding=\"base64\">" + picture +
               "</file></questiontext><generalfeedback format=\"html\"><text>Background " + k +
               " explains the answer at some length.</text></generalfeedback>"
               "<defaultgrade>1</defaultgrade><single>true</single>"
               "<answer fraction=\"100\"><text>Right " +
               k +
               "</text></answer><answer fraction=\"0\"><text>Wrong</text></answer><answer "
               "fraction=\"0\"><text>Wrong too</text></answer><tags><tag><text>Low</text></tag>"
               "</tags></question>\n";
    }
    return out + "</quiz>\n";
}

// A small file system of its own, mounted where the test may (it takes the rights of root).
class SmallDisk {
public:
    explicit SmallDisk(const QString& at, int mebibytes) : at_(at) {
        QDir().mkpath(at);
        mounted_ = QProcess::execute("mount",
                                     {"-t", "tmpfs", "-o",
                                      QStringLiteral("size=%1m").arg(mebibytes), "tmpfs", at}) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            QProcess::execute("umount", {at_});
    }
    bool mounted() const { return mounted_; }

    // Fills the disk but for about `left` bytes.
    void fill(qint64 left) const {
        QFile filler(at_ + "/filler");
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - left)));
    }

private:
    QString at_;
    bool mounted_ = false;
};

// A work folder with the sample source, a changed copy of it and a file to import; the tool's
// temporary folder is one of its own, to see that nothing is left there. Where the test may, the
// folder is a file system in memory of its own, so that the hundreds of trees written, killed
// and removed here wait for no disk.
class Fixture {
public:
    Fixture() : memory_(dir_.path() + "/memory", 512) {
        copyFolder(EXAMTRAINER_SAMPLE_SOURCE, sampleSource());
        copyFolder(EXAMTRAINER_SAMPLE_SOURCE, changedSource());
        QFile catalogue(changedSource() + "/catalogue.json");
        catalogue.open(QIODevice::ReadOnly);
        QJsonObject root = QJsonDocument::fromJson(catalogue.readAll()).object();
        catalogue.close();
        QJsonArray categories = root["categories"].toArray();
        categories.removeLast();
        root["categories"] = categories;
        writeFile(changedSource() + "/catalogue.json", QJsonDocument(root).toJson());
        QDir().mkpath(temporary());
        writeFile(moodle(), moodleFile(6));
    }

    QString path() const { return dir_.path() + "/memory"; }
    QString sampleSource() const { return path() + "/inputs/sample"; }
    QString changedSource() const { return path() + "/inputs/changed"; }
    QString moodle() const { return path() + "/inputs/bank.xml"; }
    QString temporary() const { return path() + "/tmp"; }
    QStringList environment() const { return {"TMPDIR=" + temporary()}; }

private:
    QTemporaryDir dir_;
    SmallDisk memory_;
};

} // namespace

class BankSafetyTest : public QObject {
    Q_OBJECT
private slots:
    // The disk fills while build, export or import writes: the old tree or source stays byte for
    // byte, and one line says what happened.
    void aFullDiskLosesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("smallDisk");
        for (const char* command : {"build", "export", "import"}) {
            QTest::addRow("%s, a small disk", command) << command << true;
            QTest::addRow("%s, a file size limit", command) << command << false;
        }
    }
    void aFullDiskLosesNothing() {
        QFETCH(QString, command);
        QFETCH(bool, smallDisk);
        Fixture fixture;
        const QString place = fixture.path() + "/disk";
        std::optional<SmallDisk> disk;
        if (smallDisk) {
            disk.emplace(place, 24);
            if (!disk->mounted())
                QSKIP("This machine does not let the test mount a small disk of its own.");
        }
        // The old state: a tree built from the changed source, or a source exported from it.
        const QString oldTree = fixture.path() + "/old tree";
        QCOMPARE(runTool({"build", fixture.changedSource(), oldTree}).exitCode, 0);
        QString target;
        QStringList arguments;
        if (command == "build") {
            target = place + "/Com";
            copyFolder(oldTree, target);
            arguments = {"build", fixture.sampleSource(), target};
        } else if (command == "export") {
            target = place + "/source";
            copyFolder(fixture.changedSource(), target);
            arguments = {"export", EXAMTRAINER_SAMPLE_TREE, target};
        } else {
            target = place + "/source";
            copyFolder(fixture.changedSource(), target);
            arguments = {"import", "moodle", fixture.moodle(), target, "--bank", "New"};
        }
        const Snapshot before = snapshot(target);
        How how;
        how.environment = fixture.environment();
        if (disk)
            disk->fill(8192);
        else
            how.fileSizeLimit = 1024;

        const Run run = runTool(arguments, how);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("the disk is full"), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.contains("it is left as it was"));
        QVERIFY(snapshot(target) == before);
        QStringList beside = QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
        beside.removeAll("filler");
        QCOMPARE(beside, QStringList{QFileInfo(target).fileName()});
        QVERIFY(QDir(fixture.temporary()).isEmpty());
    }

    // "@" stands for the folder above the target.
    void aFolderThatCannotTakeTheTargetIsNamed_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("line");
        QTest::newRow("the target is read-only")
            << "target"
            << "@/Com cannot be written: the folder is read-only; it is left as it was";
        QTest::newRow("the folder above is read-only")
            << "above"
            << "@/Com cannot be written: @: the folder is read-only, so nothing can be written "
               "beside Com; it is left as it was";
        QTest::newRow("a file where the folder above should be")
            << "file"
            << "@/Com cannot be written: @: it is a file, not a folder; nothing is made";
    }
    void aFolderThatCannotTakeTheTargetIsNamed() {
        QFETCH(QString, setUp);
        QFETCH(QString, line);
        Fixture fixture;
        const QString above = fixture.path() + "/above";
        const QString target = above + "/Com";
        if (setUp == "file") {
            writeFile(above, "a file, not a folder");
        } else {
            QCOMPARE(runTool({"build", fixture.changedSource(), target}).exitCode, 0);
            QFile::setPermissions(setUp == "target" ? target : above,
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup);
        }
        const Snapshot before = snapshot(fixture.path());
        const Run run = runTool({"build", fixture.sampleSource(), target});
        QFile::setPermissions(above, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "examtrainer-bank: " + line.replace("@", above) + "\n");
        QVERIFY(snapshot(fixture.path()) == before);
    }

    // Killed at any moment, and at each step of the swap, build and import leave the target
    // whole, old or new; the next run finishes the job and leaves nothing behind.
    void aKilledRunLeavesAWholeTarget_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("exchange");
        for (const char* command : {"build", "import"}) {
            QTest::addRow("%s, swapped in one step", command) << command << true;
            QTest::addRow("%s, swapped by two renames", command) << command << false;
        }
    }
    void aKilledRunLeavesAWholeTarget() {
        QFETCH(QString, command);
        QFETCH(bool, exchange);
        Fixture fixture;
        const QString place = fixture.path() + "/place";
        const QString target = place + (command == "build" ? "/Com" : "/source");
        const QString oldState = fixture.path() + "/old";
        if (command == "build")
            QCOMPARE(runTool({"build", fixture.changedSource(), oldState}).exitCode, 0);
        else
            copyFolder(fixture.changedSource(), oldState);
        const QStringList arguments =
            command == "build"
                ? QStringList{"build", fixture.sampleSource(), target}
                : QStringList{"import", "moodle", fixture.moodle(), target, "--bank", "New"};
        const auto reset = [&] {
            QDir(place).removeRecursively();
            copyFolder(oldState, target);
        };

        // The new state, and how long a run takes.
        reset();
        QElapsedTimer clock;
        clock.start();
        const Run clean = runTool(arguments, {fixture.environment()});
        const qint64 duration = clock.elapsed();
        QCOMPARE(clean.exitCode, 0);
        const Snapshot oldSnapshot = snapshot(oldState);
        const Snapshot newSnapshot = snapshot(target);
        QVERIFY(oldSnapshot != newSnapshot);

        QStringList steps{"filled", "synced", "moved-in", "swapped"};
        if (!exchange)
            steps.insert(2, "moved-aside");
        std::vector<How> kills;
        for (const QString& step : steps) {
            How how{fixture.environment() << "EXAMTRAINER_TEST_STOP_AT=" + step};
            kills.push_back(how);
        }
        for (int i = 0; i < 10; ++i)
            kills.push_back({fixture.environment(), 0, static_cast<int>(duration * i / 10)});
        for (How how : kills) {
            if (!exchange)
                how.environment << "EXAMTRAINER_TEST_NO_EXCHANGE=1";
            reset();
            const Run killed = runTool(arguments, how);
            const QString at = how.killAfterMs >= 0
                                   ? QStringLiteral("after %1 ms").arg(how.killAfterMs)
                                   : how.environment.filter("STOP_AT").join(' ');
            // The target is whole, old or new; only the two-rename swap leaves a moment without
            // it, which the next run finishes before anything else.
            const Snapshot now = snapshot(target);
            const bool missing = !QFileInfo::exists(target);
            if (missing)
                QVERIFY2(!exchange, qPrintable(at));
            else
                QVERIFY2(now == oldSnapshot || now == newSnapshot, qPrintable(at));
            // A stop at a step always stops the run; a kill that came too late finds the work
            // done.
            QVERIFY2(killed.crashed || how.killAfterMs >= 0, qPrintable(at));
            if (!killed.crashed)
                QCOMPARE(killed.exitCode, 0);

            // An import that got through refuses to import the bank a second time.
            const bool done = missing || now == newSnapshot;
            const Run again = runTool(arguments, {fixture.environment()});
            QVERIFY2(again.exitCode == (command == "import" && done ? 1 : 0),
                     qPrintable(at + ": " + again.err));
            if (command == "import" && done)
                QVERIFY2(again.err.contains("already holds the bank"), qPrintable(again.err));
            QVERIFY2(snapshot(target) == newSnapshot, qPrintable(at));
            QCOMPARE(QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(target).fileName()});
            QVERIFY(QDir(fixture.temporary()).isEmpty());
        }
    }
};

QTEST_MAIN(BankSafetyTest)
#include "tst_banksafety.moc"
