#include "BankError.h"
#include "DrawPrediction.h"
#include "DrawSimulation.h"
#include "FindingPlace.h"
#include "SourceChecker.h"
#include "SourceJson.h"
#include "SourceModel.h"
#include "platform/AnsiText.h"
#include "platform/DataRoot.h"
#include "support/BankFolders.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace examtrainer;
using examtrainer::testing::writeFile;
using namespace examtrainer::bank;

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JFIF start and a few bytes: enough for the figure store, which only looks at the start.
std::string picture(char tag) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + "picture " + tag;
}

// Three questions in one bank, a test set linking them with settings under which two are drawn
// every time: the Medium question fills the Medium share alone, the High question the High
// share, and no Low share is asked for, so the Low question is never drawn.
DataSource threeQuestions() {
    DataSource source;
    BankSource bank;
    bank.name = "Radio";
    const char* levels[] = {"Medium", "High", "Low"};
    const char* points[] = {"12", "9", "1"};
    for (int16_t n = 1; n <= 3; ++n) {
        QuestionSource q;
        q.number = n;
        q.level = levels[n - 1];
        q.points = points[n - 1];
        q.question = "Question " + std::to_string(n);
        q.answers = std::vector<std::optional<std::string>>{"a", "b", "c", "d"};
        q.key = "a";
        q.area = "Area";
        q.comments = "Background";
        bank.questions.push_back(q);
    }
    source.banks.push_back(bank);
    TestSetSource test;
    test.name = "Radio 1";
    test.settings = std::array<std::string, 6>{"R1", "40", "60", "0", "4", "75"};
    test.links =
        std::vector<LinkRecord>{{1, "Radio", 1, 0}, {2, "Radio", 2, 0}, {3, "Radio", 3, 0}};
    source.categories.push_back({"PPL", std::vector<TestSetSource>{test}});
    return source;
}

} // namespace

class SourceModelTest : public QObject {
    Q_OBJECT

    // Applies one change drawn at random from every kind the model knows.
    static void randomChange(SourceModel& model, QRandomGenerator& random, int step) {
        const DataSource& source = model.source();
        const auto pick = [&](std::size_t n) { return static_cast<int>(random.bounded(int(n))); };
        const std::string tag = std::to_string(step);
        switch (random.bounded(11)) {
        case 0:
        case 1:
        case 2: { // typing into a field, merged with the typing before it half of the time
            if (source.banks.empty() || source.banks[0].questions.empty())
                break;
            const int bank = pick(source.banks.size());
            if (source.banks[bank].questions.empty())
                break;
            const int row = pick(source.banks[bank].questions.size());
            QuestionSource q = model.question(bank, row);
            const int field = pick(4);
            if (field == 0)
                q.question = q.question.value_or("") + "x";
            else if (field == 1)
                q.comments = q.comments.value_or("") + " more";
            else if (field == 2)
                q.key = std::string(1, char('a' + pick(3)));
            else
                q.figures = std::nullopt;
            model.setQuestion(bank, row, q, QStringLiteral("Edit"), random.bounded(2) ? field : -1);
            break;
        }
        case 3:
            if (!source.banks.empty())
                model.addQuestion(pick(source.banks.size()));
            break;
        case 4:
            if (!source.banks.empty() && !source.banks[0].questions.empty())
                model.removeQuestions(0, {pick(source.banks[0].questions.size())});
            break;
        case 5:
            model.addBank("Bank" + tag);
            break;
        case 6:
            if (!source.banks.empty())
                model.renameBank(pick(source.banks.size()), "Renamed" + tag);
            break;
        case 7:
            if (source.banks.size() > 1)
                model.removeBank(pick(source.banks.size()));
            break;
        case 8:
            if (random.bounded(2) || source.figures.empty())
                model.setFigure("fig" + tag, picture(char('a' + step % 26)));
            else
                model.setFigure(
                    std::next(source.figures.begin(), pick(source.figures.size()))->first,
                    std::nullopt);
            break;
        case 9: { // the catalogue: a setting, a new test, a link
            std::vector<CategorySource> categories = source.categories;
            if (categories.empty() || random.bounded(4) == 0)
                categories.push_back({"Cat" + tag, std::vector<TestSetSource>{}});
            CategorySource& c = categories[pick(categories.size())];
            if (!c.tests)
                c.tests.emplace();
            if (c.tests->empty() || random.bounded(3) == 0)
                c.tests->push_back({"Test" + tag,
                                    std::array<std::string, 6>{"T", "0", "0", "100", "4", "75"},
                                    std::vector<LinkRecord>{}});
            TestSetSource& t = (*c.tests)[pick(c.tests->size())];
            if (t.settings)
                (*t.settings)[5] = std::to_string(50 + step % 50);
            if (!source.banks.empty() && !source.banks[0].questions.empty()) {
                if (!t.links)
                    t.links.emplace();
                t.links->push_back({int16_t(t.links->size() + 1), source.banks[0].name,
                                    source.banks[0].questions[0].number, 0});
            }
            model.setCategories(categories, QStringLiteral("Catalogue"),
                                random.bounded(2) ? 7 : -1);
            break;
        }
        case 10: { // the disabled list, or an import of a whole bank with its figures
            if (random.bounded(2) && !source.banks.empty() && !source.banks[0].questions.empty()) {
                std::vector<DisabledRecord> disabled =
                    source.disabled.value_or(std::vector<DisabledRecord>{});
                disabled.push_back({source.banks[0].questions[0].number, source.banks[0].name});
                model.setDisabled(disabled, QStringLiteral("Disable"));
            } else {
                DataSource after = source;
                BankSource imported;
                imported.name = "Imported" + tag;
                imported.questions.push_back(threeQuestions().banks[0].questions[0]);
                imported.questions[0].figures = FigureList{{"imported" + tag}, false};
                after.banks.push_back(imported);
                after.figures["imported" + tag] = picture('i');
                model.replaceSource(after, QStringLiteral("Import"));
            }
            break;
        }
        }
    }

private slots:
    // Undo and redo give back the bytes the source folder would hold at each step, after any
    // sequence of changes.
    void undoAndRedoRestoreTheSourceByteForByte_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void undoAndRedoRestoreTheSourceByteForByte() {
        QFETCH(quint32, seed);
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        QRandomGenerator random(seed);
        std::map<int, TreeFiles> atStep{{0, model.files()}};
        for (int step = 1; step <= 60; ++step) {
            randomChange(model, random, step);
            atStep[model.undoStack().index()] = model.files();
        }
        const int top = model.undoStack().index();
        QVERIFY(top > 20);
        QVERIFY(model.isModified());
        while (model.undoStack().canUndo()) {
            model.undoStack().undo();
            QVERIFY2(
                model.files() == atStep.at(model.undoStack().index()),
                qPrintable(QStringLiteral("undone to step %1").arg(model.undoStack().index())));
        }
        QVERIFY(!model.isModified());
        QVERIFY(model.source() == readSource(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        while (model.undoStack().canRedo()) {
            model.undoStack().redo();
            QVERIFY(model.files() == atStep.at(model.undoStack().index()));
        }
        QCOMPARE(model.undoStack().index(), top);
    }

    // Letters typed into one field are one step; another field starts another.
    void typingIntoOneFieldIsOneStep() {
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        const QuestionSource before = model.question(0, 0);
        QuestionSource q = before;
        for (const char* text : {"W", "Wh", "Why"}) {
            q.question = text;
            model.setQuestion(0, 0, q, QStringLiteral("Question text"), 1);
        }
        q.area = "Law";
        model.setQuestion(0, 0, q, QStringLiteral("Area"), 2);
        QCOMPARE(model.undoStack().count(), 2);
        model.undoStack().undo();
        QCOMPARE(*model.question(0, 0).question, std::string("Why"));
        model.undoStack().undo();
        QVERIFY(model.question(0, 0) == before);
        // A change that changes nothing is no step at all.
        model.setQuestion(0, 0, before, QStringLiteral("Nothing"));
        QCOMPARE(model.undoStack().index(), 0);
    }

    // Deleting questions or a bank takes the links and disabled records that name them along,
    // and renaming a bank renames them; undo brings all of it back.
    void referencesFollowTheirQuestions() {
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        const DataSource before = model.source();
        const int bank = model.bankIndex("AirLaw");
        QVERIFY(bank >= 0);
        const auto linksTo = [&](const std::string& name, int16_t number) {
            int n = 0;
            for (const CategorySource& c : model.source().categories)
                for (const TestSetSource& t : c.tests.value_or(std::vector<TestSetSource>{}))
                    for (const LinkRecord& l : t.links.value_or(std::vector<LinkRecord>{}))
                        n += l.bank == name && l.question == number;
            return n;
        };
        QVERIFY(linksTo("AirLaw", 3) > 0);
        model.removeQuestions(bank, {2});
        QCOMPARE(linksTo("AirLaw", 3), 0);
        QVERIFY(linksTo("AirLaw", 4) > 0);
        QVERIFY(!model.findQuestion({"AirLaw", 3}));
        model.renameBank(bank, "Law");
        QCOMPARE(linksTo("AirLaw", 4), 0);
        QVERIFY(linksTo("Law", 4) > 0);
        QVERIFY_THROWS_EXCEPTION(BankError, model.renameBank(bank, "radio"));
        QVERIFY_THROWS_EXCEPTION(BankError, model.addBank("a/b"));
        model.removeBank(bank);
        QCOMPARE(linksTo("Law", 4), 0);
        QCOMPARE(model.undoStack().count(), 3);
        while (model.undoStack().canUndo())
            model.undoStack().undo();
        QVERIFY(model.source() == before);
    }

    // Saving writes the source beside its folder and swaps it in: what the source reads is new,
    // everything else in the folder stays, and a bank renamed leaves no file of its old name.
    void savingKeepsWhatIsNoPartOfTheSource() {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("source"));
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        model.saveAs(folder);
        QVERIFY(!model.isModified());
        writeFile(folder + QStringLiteral("/notes.txt"), "the author's notes");
        writeFile(folder + QStringLiteral("/.git/HEAD"), "ref: refs/heads/main\n");

        model.renameBank(model.bankIndex("Radio"), "Phonetics");
        QVERIFY(model.isModified());
        model.save();
        QVERIFY(!model.isModified());
        QCOMPARE(readFile(folder + QStringLiteral("/notes.txt")), QByteArray("the author's notes"));
        QCOMPARE(readFile(folder + QStringLiteral("/.git/HEAD")),
                 QByteArray("ref: refs/heads/main\n"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/banks/Radio.json")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/banks/Phonetics.json")));
        QVERIFY(readSource(folder) == model.source());
        // Nothing is left beside the folder.
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("source")});

        // A folder that is not a source is never replaced.
        const QString foreign = work.filePath(QStringLiteral("foreign"));
        writeFile(foreign + QStringLiteral("/thesis.odt"), "years of work");
        QVERIFY_THROWS_EXCEPTION(BankError, model.saveAs(foreign));
        QCOMPARE(readFile(foreign + QStringLiteral("/thesis.odt")), QByteArray("years of work"));
        QCOMPARE(model.folder(), QFileInfo(folder).absoluteFilePath());
    }

    // Saved into the folder it was read from, a source writes the files of what changed and keeps
    // every other file as it was (an author's layout, a history that shows one change), unless
    // another program changed that file since; a bank new to the folder takes a free file name.
    void aSaveWritesOnlyWhatChanged() {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("source"));
        {
            SourceModel model;
            model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
            model.saveAs(folder);
        }
        // Laid out by hand: one line each, and a bank in a file named after another bank.
        const auto compact = [&](const QString& from, const QString& to) {
            const QByteArray bytes = readFile(folder + from);
            QFile::remove(folder + from);
            writeFile(folder + to, QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact));
        };
        compact(QStringLiteral("/catalogue.json"), QStringLiteral("/catalogue.json"));
        compact(QStringLiteral("/banks/Radio.json"), QStringLiteral("/banks/Radio.json"));
        compact(QStringLiteral("/banks/AirLaw.json"), QStringLiteral("/banks/Weather.json"));
        const QByteArray catalogue = readFile(folder + QStringLiteral("/catalogue.json"));
        const QByteArray radio = readFile(folder + QStringLiteral("/banks/Radio.json"));
        const QByteArray airLaw = readFile(folder + QStringLiteral("/banks/Weather.json"));

        // The folder's banks are read in the order of their files' names.
        const auto byName = [](DataSource source) {
            std::sort(source.banks.begin(), source.banks.end(),
                      [](const BankSource& a, const BankSource& b) { return a.name < b.name; });
            return source;
        };
        SourceModel model;
        model.open(folder);
        QCOMPARE(model.bankFile("AirLaw"), QStringLiteral("banks/Weather.json"));
        const int navigation = model.bankIndex("Navigation");
        QuestionSource q = model.question(navigation, 0);
        q.question = "Changed";
        model.setQuestion(navigation, 0, q, QStringLiteral("Change"));
        model.addBank("Weather");
        model.save();
        QCOMPARE(readFile(folder + QStringLiteral("/catalogue.json")), catalogue);
        QCOMPARE(readFile(folder + QStringLiteral("/banks/Radio.json")), radio);
        QCOMPARE(readFile(folder + QStringLiteral("/banks/Weather.json")), airLaw);
        QCOMPARE(model.bankFile("Weather"), QStringLiteral("banks/Weather-2.json"));
        QVERIFY(byName(readSource(folder)) == byName(model.source()));

        // A file changed by another program since is written from the source as it is held.
        writeFile(folder + QStringLiteral("/banks/Radio.json"), "{\"name\": \"Radio\"}");
        q.question = "Changed again";
        model.setQuestion(navigation, 0, q, QStringLiteral("Change"));
        model.save();
        QVERIFY(byName(readSource(folder)) == byName(model.source()));
        QCOMPARE(readFile(folder + QStringLiteral("/banks/Weather.json")), airLaw);
        // Undone past the save, the change is written back.
        model.undoStack().undo();
        model.save();
        SourceModel reopened;
        reopened.open(folder);
        QCOMPARE(*reopened.question(reopened.bankIndex("Navigation"), 0).question,
                 std::string("Changed"));

        // A bank another run adds to the folder while it is open stays there through a save.
        writeFile(folder + QStringLiteral("/banks/Extra.json"),
                  "{\"name\": \"Extra\", \"questions\": []}");
        model.setQuestion(navigation, 0, q, QStringLiteral("Change"));
        model.save();
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/banks/Extra.json")));
    }

    // An editor killed while it saves leaves the folder holding the whole old source or the
    // whole new one, never a mix or a half-written file; the next run finds its folder whole.
    void aKilledSaveLeavesAWholeSource() {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("source"));
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        model.saveAs(folder);
        QRandomGenerator random(20);
        int lastSeen = 0;
        for (int kill = 0; kill < 25; ++kill) {
            QProcess saver;
            saver.start(QStringLiteral(EXAMTRAINER_SAVER), {folder});
            QVERIFY(saver.waitForStarted());
            // Killed at any moment of a save: after a few saves, a little into the next.
            QByteArray said;
            while (!said.contains("saved") && saver.waitForReadyRead(20000))
                said += saver.readAllStandardOutput();
            QTest::qSleep(static_cast<int>(random.bounded(60)));
            saver.kill();
            saver.waitForFinished();
            said += saver.readAllStandardOutput();

            // The next run opens a whole source: one the saver finished, or the one before.
            SourceModel next;
            next.open(folder);
            const QString text = fromAnsi(*next.question(0, 0).question);
            QVERIFY2(text.startsWith(QStringLiteral("Saved ")), qPrintable(text));
            const TreeFiles files = next.files();
            for (const auto& [path, content] : files)
                QVERIFY2(readFile(folder + QLatin1Char('/') +
                                  fromAnsi(path, codePageOf(next.source()))) ==
                             QByteArray::fromStdString(content.bytes()),
                         qPrintable(fromAnsi(path, codePageOf(next.source()))));
            QCOMPARE(next.source().figures.at("saved").size(), qint64((1 << 20) + 4));
            const char fill = next.source().figures.at("saved").bytes().back();
            QCOMPARE(QStringLiteral("Saved %1").arg(int(static_cast<unsigned char>(fill))), text);
            lastSeen = text.mid(6).toInt();
        }
        QVERIFY(lastSeen > 0);
        // Nothing of the killed runs is left beside the folder once it has been opened again.
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("source")});
    }

    // Stopped dead at each step of the swap, with the atomic exchange and with the two renames of
    // a system without one, a save leaves the old source or the new, which the next run finds.
    void aSaveStoppedAtEveryStepLeavesAWholeSource_data() {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<bool>("exchange");
        for (const char* step : {"filled", "synced", "moved-in", "swapped"})
            QTest::newRow(step) << QByteArray(step) << true;
        // Between the two renames, the folder is missing until the next run puts it back.
        for (const char* step : {"filled", "synced", "moved-aside", "moved-in", "swapped"})
            QTest::newRow(qPrintable(QStringLiteral("%1, two renames").arg(step)))
                << QByteArray(step) << false;
    }
    void aSaveStoppedAtEveryStepLeavesAWholeSource() {
        QFETCH(QByteArray, step);
        QFETCH(bool, exchange);
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("source"));
        SourceModel model;
        model.open(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        model.saveAs(folder);
        const DataSource before = readSource(folder);

        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("EXAMTRAINER_TEST_STOP_AT"), QString::fromLatin1(step));
        if (!exchange)
            environment.insert(QStringLiteral("EXAMTRAINER_TEST_NO_EXCHANGE"), QStringLiteral("1"));
        saver.setProcessEnvironment(environment);
        saver.start(QStringLiteral(EXAMTRAINER_SAVER), {folder});
        const bool stopped = saver.waitForFinished(60000);
        if (!stopped) {
            saver.kill();
            saver.waitForFinished();
        }
        QVERIFY(stopped);
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        SourceModel next;
        next.open(folder);
        const std::string text = *next.question(0, 0).question;
        QVERIFY2(next.source() == before || text == "Saved 1", text.c_str());
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("source")});
    }

    // The banks of a source are read side by side, and still a fault is reported as reading them
    // one by one in name order would meet it first.
    void banksReadSideBySideReportTheFirstFault() {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("source"));
        DataSource source = threeQuestions();
        // In the order of their files' names, as the source folder is read.
        for (const char* name : {"B1", "B2", "B3", "B4", "B5"}) {
            BankSource bank = source.banks.back();
            bank.name = name;
            source.banks.insert(source.banks.end() - 1, bank);
        }
        writeSource(source, folder);
        QVERIFY(readSource(folder) == source);
        writeFile(folder + QStringLiteral("/banks/B2.json"),
                  "{\"name\": \"B2\", \"questions\": 7}");
        writeFile(folder + QStringLiteral("/banks/B4.json"), "not json");
        try {
            readSource(folder);
            QFAIL("a source with faulty banks was read");
        } catch (const BankError& error) {
            QVERIFY2(QString::fromStdString(error.what()).contains(QStringLiteral("B2.json")),
                     error.what());
        }
    }

    void findingsArePlacedOnWhatTheyConcern_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("question");
        using K = FindingPlace::Kind;
        QTest::newRow("level file")
            << "QuestionSet/Radio/Level/Level11.txt" << int(K::Question) << "Radio" << 12;
        QTest::newRow("answer file")
            << "QuestionSet/Radio/Ansb/Answerb0.txt" << int(K::Question) << "Radio" << 1;
        QTest::newRow("bank folder") << "QuestionSet/Radio/" << int(K::Bank) << "Radio" << 0;
        QTest::newRow("reference folder")
            << "Refs/RadioRef/Q7/FigArray.txt" << int(K::Question) << "Radio" << 7;
        QTest::newRow("bank named like a reference folder")
            << "Refs/XRefRef/Q2/Area.txt" << int(K::Question) << "XRef" << 2;
        QTest::newRow("test set") << "TestSets/PPL/Radio 1Set/QuestionLink.txt" << int(K::TestSet)
                                  << "Radio 1" << 0;
        QTest::newRow("test list")
            << "TestSets/Categories/PPL.txt" << int(K::Category) << "PPL" << 0;
        QTest::newRow("category list")
            << "TestSets/Categories/Primary.txt" << int(K::Catalogue) << "" << 0;
        QTest::newRow("figure") << "FigFiles/chart.jpg" << int(K::Figure) << "chart" << 0;
        QTest::newRow("disabled list") << "History/Disabled.txt" << int(K::DisabledList) << "" << 0;
    }
    void findingsArePlacedOnWhatTheyConcern() {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, question);
        DataSource source;
        source.banks.push_back({"Radio", {}});
        source.banks.push_back({"XRef", {}});
        const FindingPlace place = placeOfFinding(file, source);
        QCOMPARE(int(place.kind), kind);
        const std::string stored = name.toStdString();
        switch (place.kind) {
        case FindingPlace::Kind::Question:
        case FindingPlace::Kind::Bank:
            QCOMPARE(place.bank, stored);
            break;
        case FindingPlace::Kind::TestSet:
            QCOMPARE(place.test, stored);
            QCOMPARE(place.category, std::string("PPL"));
            break;
        case FindingPlace::Kind::Category:
            QCOMPARE(place.category, stored);
            break;
        case FindingPlace::Kind::Figure:
            QCOMPARE(place.figure, stored);
            break;
        default:
            break;
        }
        QCOMPARE(int(place.question), question);
    }

    // The checker finds what check finds, on its own thread, and says which version of the
    // source each finding belongs to; a mended question loses its finding.
    void theCheckerFollowsTheSource() {
        SourceModel model;
        model.newSource();
        SourceChecker checker(model);
        checker.setDelay(0);
        checker.setDrawings(20);
        QSignalSpy found(&checker, &SourceChecker::findingsChanged);
        model.replaceSource(threeQuestions(), QStringLiteral("Start"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !checker.isChecking() && checker.checkedVersion() == model.version(), 30000);
        QVERIFY(!checker.worstFor({"Radio", 1}));
        QCOMPARE(checker.drawings().size(), std::size_t(1));
        QCOMPARE(checker.drawings()[0].sizes, std::vector<int>(20, 2));

        QuestionSource q = model.question(0, 0);
        q.question = "";
        model.setQuestion(0, 0, q, QStringLiteral("Empty question"));
        const quint64 broken = model.version();
        QTRY_VERIFY_WITH_TIMEOUT(checker.worstFor({"Radio", 1}) == Severity::Error, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!checker.isChecking(), 30000);
        const auto finding = std::find_if(
            checker.findings().begin(), checker.findings().end(), [](const PlacedFinding& f) {
                return f.place.kind == FindingPlace::Kind::Question && f.place.question == 1;
            });
        QVERIFY(finding != checker.findings().end());
        QCOMPARE(finding->version, broken);
        QVERIFY(finding->finding.file.startsWith(QStringLiteral("QuestionSet/Radio/Ques/")));
        QVERIFY(!checker.worstFor({"Radio", 2}));

        model.undoStack().undo();
        QTRY_VERIFY_WITH_TIMEOUT(!checker.worstFor({"Radio", 1}), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(checker.checkedVersion() == model.version(), 30000);

        // A link to a question the bank does not hold is the test set's fault; taking the question
        // out of the bank keeps the rest of the source as the thread knows it.
        std::vector<CategorySource> categories = model.source().categories;
        (*categories[0].tests)[0].links->push_back({4, "Radio", 9, 0});
        model.setCategories(categories, QStringLiteral("Link a question that is not there"));
        const auto onTheTestSet = [&] {
            return std::any_of(
                checker.findings().begin(), checker.findings().end(), [](const PlacedFinding& f) {
                    return f.place.kind == FindingPlace::Kind::TestSet &&
                           f.place.test == "Radio 1" && f.finding.severity == Severity::Error;
                });
        };
        QTRY_VERIFY_WITH_TIMEOUT(onTheTestSet(), 30000);
        model.removeQuestions(0, {2});
        QTRY_VERIFY_WITH_TIMEOUT(
            !checker.isChecking() && checker.checkedVersion() == model.version(), 30000);
        QVERIFY(onTheTestSet());
        QVERIFY(!checker.worstFor({"Radio", 1}));
        model.undoStack().undo();
        model.undoStack().undo();
        QTRY_VERIFY_WITH_TIMEOUT(
            !checker.isChecking() && checker.checkedVersion() == model.version(), 30000);
        QVERIFY(!onTheTestSet());
        QCOMPARE(checker.drawings()[0].sizes, std::vector<int>(20, 2));

        // A source that cannot be built says why, at the question at fault.
        q = model.question(0, 1);
        q.area = "a \"quoted\" area";
        model.setQuestion(0, 1, q, QStringLiteral("Quote"));
        QTRY_VERIFY_WITH_TIMEOUT(checker.worstFor({"Radio", 2}) == Severity::Error, 30000);
        QVERIFY(checker.findings().front().finding.message.startsWith(
            QStringLiteral("The source cannot be built: ")));
    }

    // Drawing from the source in memory gives exactly what drawing its built tree gives.
    void predictionsDrawAsTheBuiltTreeDraws() {
        const DataSource sample = readSource(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        const DataRootOverride root(QStringLiteral(EXAMTRAINER_SAMPLE_TREE));
        for (const char* test : {"Air Law 1", "Meteorology 1"}) {
            const DrawingSummary fromMemory = predictDrawings(sample, "Private Pilot", test, 50, 7);
            const DrawingSummary fromTree = simulateDrawings("Private Pilot", test, 50, 7, {});
            QCOMPARE(fromMemory.sizes, fromTree.sizes);
            QVERIFY(fromMemory.endings == fromTree.endings);
            QVERIFY(fromMemory.drawn == fromTree.drawn);
            QVERIFY(!fromMemory.drawn.empty());
        }
        const DrawingSummary three = predictDrawings(threeQuestions(), "PPL", "Radio 1", 30, 1);
        QCOMPARE(three.sizes, std::vector<int>(30, 2));
        QCOMPARE(three.drawn.size(), std::size_t(2));
        QCOMPARE(three.drawn.count({"Radio", 3}), std::size_t(0));
        const DrawingSummary none = predictDrawings(threeQuestions(), "PPL", "Missing", 30, 1);
        QCOMPARE(none.drawings, 0);
        QCOMPARE(none.endings.size(), std::size_t(1));
    }
};

QTEST_MAIN(SourceModelTest)
#include "tst_sourcemodel.moc"
