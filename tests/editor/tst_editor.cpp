#include "BrowserPanel.h"
#include "EditorWindow.h"
#include "FigureListEditor.h"
#include "FindingsPanel.h"
#include "PreviewServices.h"
#include "QuestionForm.h"
#include "QuestionPreview.h"
#include "QuestionTableModel.h"
#include "SourceJson.h"
#include "TestSetPanel.h"
#include "TextField.h"
#include "TreeFiles.h"
#include "TreeReader.h"
#include "app/WindowRegistry.h"
#include "catalogue/TestSelectionDialog.h"
#include "exam/ExamWindow.h"
#include "platform/AnsiText.h"
#include "platform/DataRoot.h"
#include "review/FigureWindow.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPrinter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace examtrainer;
using namespace examtrainer::editor;

namespace {

template <typename T = QWidget> T* child(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

void trigger(EditorWindow& window, const char* action) {
    child<QAction>(&window, QString::fromLatin1(action))->trigger();
}

// Answers the next modal dialog of type Dialog as the author would.
template <typename Dialog> void answerNext(std::function<void(Dialog*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// Answers the window's next question for a folder as the author would in the folder dialog.
void answerFolder(EditorWindow& window, const QString& folder) {
    window.setFolderChooser([folder](const QString&, const QString&) {
        QDir().mkpath(folder);
        return folder;
    });
}

// Types as a keyboard does, a key for each character, whatever the character.
void type(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeInto(QWidget* window, const char* name, const QString& text) {
    type(child<TextField>(window, QString::fromLatin1(name)), text);
}

void typeLine(QWidget* window, const char* name, const QString& text) {
    auto* edit = child<QLineEdit>(window, QString::fromLatin1(name));
    edit->setFocus();
    edit->selectAll();
    type(edit, text);
}

// Drops files on a widget as a file manager would.
void dropFiles(QWidget* target, const QStringList& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

// A picture of the kind authors draw: a few lines on white.
QString drawPicture(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkBlue, 3));
    painter.drawLine(0, 0, size.width(), size.height());
    painter.drawEllipse(QRect(QPoint(10, 10), size / 2));
    painter.end();
    image.save(path, "PNG");
    return path;
}

QStringList comboTexts(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class EditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsHome_;

private slots:
    void initTestCase() {
        // The editor remembers folders and window places; a test run keeps them to itself.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }

    // From nothing to a test the trainer draws: a bank of three questions, one with a dropped PNG
    // figure, a category and a test that links them, saved, built, and drawn, shown and its
    // figure opened by the trainer's own windows.
    void fromNothingToATestTheTrainerDraws() {
        QTemporaryDir work;
        EditorWindow window;
        window.show();
        trigger(window, "actionNew");

        answerNext<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Radio"));
            dialog->accept();
        });
        trigger(window, "actionNewBank");
        QCOMPARE(window.model().source().banks.size(), std::size_t(1));

        // The Medium question fills the Medium share of a 15-point test alone, the High one the
        // High share; the Low one is never drawn, as no Low share is asked for.
        struct Written {
            const char* level;
            const char* points;
            const char* question;
            const char* answers[4];
            const char* key;
        };
        const Written questions[] = {
            {"Medium",
             "12",
             "How is the letter G spoken?",
             {"George", "Golf", "Gamma", "Gulf"},
             "keyB"},
            {"High",
             "9",
             "Which light shows on the left wing?",
             {"Red", "Green", "White", ""},
             "keyA"},
            {"Low", "1", "What does QNH set?", {"Height", "Altitude", "Level", "Depth"}, "keyB"},
        };
        for (const Written& q : questions) {
            trigger(window, "actionNewQuestion");
            auto* level = child<QComboBox>(&window, "levelBox");
            const int index = level->findText(QString::fromLatin1(q.level));
            level->setCurrentIndex(index);
            emit level->activated(index);
            auto* points = child<TextField>(&window, "pointsField");
            points->selectAll();
            type(points, QString::fromLatin1(q.points));
            typeInto(&window, "questionField", QString::fromLatin1(q.question));
            for (int i = 0; i < 4; ++i)
                typeInto(&window, qPrintable(QStringLiteral("answer%1").arg(QChar('A' + i))),
                         QString::fromLatin1(q.answers[i]));
            QTest::mouseClick(child<QRadioButton>(&window, QString::fromLatin1(q.key)),
                              Qt::LeftButton);
            typeInto(&window, "areaField", QStringLiteral("Lights and letters"));
            typeInto(&window, "commentsField", QStringLiteral("Say it \"clearly\", once."));
        }
        const bank::BankSource& bank = window.model().source().banks[0];
        QCOMPARE(bank.questions.size(), std::size_t(3));
        QCOMPARE(*bank.questions[1].question, std::string("Which light shows on the left wing?"));
        // An empty answer d) makes a question of three answers.
        QCOMPARE(bank.questions[1].answers->size(), std::size_t(3));
        QCOMPARE(*bank.questions[2].key, std::string("b"));
        // Typed quotes are stored as a data file field can hold them.
        QCOMPARE(fromAnsi(*bank.questions[0].comments),
                 QStringLiteral("Say it \u201Cclearly\u201D, once."));

        // The figure: a PNG dropped on the second question's figure list.
        window.browser()->select(0, 1);
        const QString png =
            drawPicture(work.filePath(QStringLiteral("wing lights.png")), {120, 80});
        dropFiles(child<QWidget>(&window, "figureList"), {png});
        const bank::QuestionSource& lit = window.model().question(0, 1);
        QVERIFY(lit.figures);
        QCOMPARE(lit.figures->names, std::vector<std::string>{"wing lights"});
        QCOMPARE(window.model().source().figures.at("wing lights").head(4),
                 std::string("\xFF\xD8\xFF\xE0", 4));
        QCOMPARE(child<QListWidget>(&window, "figureListNames")->count(), 1);

        // The category and the test, with settings and links.
        window.tabs()->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(&window, "newCategory"), Qt::LeftButton);
        typeLine(&window, "testSetName", QStringLiteral("Private Pilot"));
        QTest::mouseClick(child<QPushButton>(&window, "newTest"), Qt::LeftButton);
        typeLine(&window, "testSetName", QStringLiteral("Radio 1"));
        typeLine(&window, "testIdField", QStringLiteral("R1"));
        typeLine(&window, "highPercentField", QStringLiteral("40"));
        typeLine(&window, "mediumPercentField", QStringLiteral("60"));
        typeLine(&window, "lowPercentField", QStringLiteral("0"));
        child<QComboBox>(&window, "levelCodeBox")->setCurrentText(QStringLiteral("4"));
        typeLine(&window, "passMarkField", QStringLiteral("75"));
        window.browser()->table()->selectAll();
        QTest::mouseClick(child<QPushButton>(&window, "linkSelected"), Qt::LeftButton);
        const bank::TestSetSource& test = (*window.model().source().categories.at(0).tests)[0];
        QCOMPARE(window.model().source().categories[0].name, std::string("Private Pilot"));
        QCOMPARE(test.name, std::string("Radio 1"));
        QVERIFY(*test.settings == (std::array<std::string, 6>{"R1", "40", "60", "0", "4", "75"}));
        QCOMPARE(test.links->size(), std::size_t(3));
        // Beside the test, what drawing it gives: two questions every time, the third never.
        auto* prediction = child<QTextEdit>(&window, "predictionView");
        QTRY_VERIFY_WITH_TIMEOUT(prediction->toPlainText().contains(QStringLiteral("never drawn")),
                                 20000);
        QVERIFY(prediction->toPlainText().contains(QStringLiteral("A test is drawn 100%")));
        QVERIFY(prediction->toPlainText().contains(QStringLiteral("Radio 3")));

        // Saved, and built into a tree that checks without an error.
        const QString source = work.filePath(QStringLiteral("source"));
        answerFolder(window, source);
        trigger(window, "actionSave");
        QVERIFY(!window.model().isModified());
        QVERIFY(bank::readSource(source) == window.model().source());
        const QString tree = work.filePath(QStringLiteral("Com"));
        answerFolder(window, tree);
        trigger(window, "actionBuildTree");
        QVERIFY(window.lastReport());
        QVERIFY2(window.lastReport()->windowTitle() == QStringLiteral("Build Tree"),
                 qPrintable(window.lastProblem()));
        QVERIFY(child<QLabel>(window.lastReport(), "reportSummary")
                    ->text()
                    .contains(QStringLiteral("0 errors")));

        // The trainer draws the test from the built tree, shows it and opens the figure.
        const DataRootOverride root(tree);
        testing::RecordingMessages messages;
        ClockSeededRandom random;
        testing::FixedScreen screen;
        testing::RecordingPrinter printer;
        QtFigurePictures pictures;
        auto state = std::make_unique<ExamState>();
        WindowRegistry trainer(*state,
                               HostServices{&messages, &random, &screen, &printer, &pictures});
        QVERIFY(trainer.openStartScreen());
        auto* categories = child<QComboBox>(trainer.startScreen(), "Combo1");
        QCOMPARE(comboTexts(categories), QStringList{"Private Pilot"});
        categories->setCurrentIndex(0);
        emit categories->activated(0);
        auto* tests = child<QListWidget>(trainer.startScreen(), "List1");
        QTest::mouseClick(tests->viewport(), Qt::LeftButton, {},
                          tests->visualItemRect(tests->item(0)).center());
        QTest::mouseClick(child<QPushButton>(trainer.startScreen(), "OKButton"), Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
        ExamWindow* exam = trainer.examWindow();
        QVERIFY(exam && exam->isVisible());
        QCOMPARE(exam->testName(), QStringLiteral("Radio 1"));
        QTest::mouseClick(child(exam, "Label16"), Qt::LeftButton);
        QCOMPARE(child<QTextEdit>(exam, "RichTextBox1")->toPlainText(),
                 QStringLiteral("How is the letter G spoken?"));
        QTest::mouseClick(child(exam, "Label21"), Qt::LeftButton);
        QCOMPARE(child<QTextEdit>(exam, "RichTextBox1")->toPlainText(),
                 QStringLiteral("Which light shows on the left wing?"));
        QVERIFY(!child(exam, "RichTextBox5")->isVisible());
        auto* figures = child<QComboBox>(exam, "Combo1");
        QCOMPARE(comboTexts(figures), QStringList{"Fig.1"});
        emit figures->activated(0);
        FigureWindow* figure = trainer.figureWindow();
        QVERIFY(figure && figure->isVisible());
        QCOMPARE(figure->notice(), QString());
        const QPixmap shown = child<QLabel>(figure, "Image1")->pixmap();
        QCOMPARE(shown.size(), QSize(120, 80));
        // The picture, converted to JPEG as import converts it: white where it was white.
        QVERIFY(shown.toImage().pixelColor(60, 75).lightness() > 245);
        trainer.endTestRun();
    }

    // The preview is the trainer's exam window: for every question of the sample, the preview
    // and the exam window the trainer loads from the built sample tree give the same image, pixel
    // for pixel, the correct answer placed in the same box.
    void thePreviewIsTheTrainersExamWindow() {
        const bank::DataSource sample = bank::readSource(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        QuestionPreview preview;
        preview.resize(900, 700);
        preview.show();
        int compared = 0;
        for (const bank::BankSource& bank : sample.banks) {
            for (const bank::QuestionSource& q : bank.questions) {
                const std::string title = "Test of " + bank.name;
                preview.showQuestion(q, bank.name, sample.figures, title);
                preview.renderNow();
                const QImage previewed = preview.examImage();
                QVERIFY2(!previewed.isNull(), qPrintable(preview.examNotice()));

                // The trainer's window, as drawing lays out a test of this question and Start
                // shows it.
                const DataRootOverride root(QStringLiteral(EXAMTRAINER_SAMPLE_TREE));
                testing::RecordingMessages messages;
                PlacementRandom placement;
                const bool four = q.answers->size() == 4 && !(*q.answers)[3]->empty();
                placement.place(q.key->front() - 'a', four ? 4 : 3);
                DesignScreen screen;
                PreviewHost host([](FigureList, int) {});
                ExamState state;
                state.slotLevel[0] = *q.level;
                state.slotPoints[0] = *q.points;
                state.slotBank[0] = bank.name;
                state.slotQuestionNumber[0] = q.number;
                ExamWindow exam(state, HostServices{&messages, &placement, &screen}, host);
                exam.load(title);
                exam.show();
                exam.raise();
                exam.activateWindow();
                QTest::mouseClick(child(&exam, "Label16"), Qt::LeftButton);
                exam.examClock().stop();
                exam.flashTimer().stop();
                const QImage trainer = exam.grab().toImage();

                const QImage a = previewed.convertToFormat(QImage::Format_RGB32);
                const QImage b = trainer.convertToFormat(QImage::Format_RGB32);
                if (a != b) {
                    a.save(QDir::temp().filePath(QStringLiteral("preview.png")));
                    b.save(QDir::temp().filePath(QStringLiteral("trainer.png")));
                }
                QVERIFY2(a == b, qPrintable(QStringLiteral("%1 %2: the images differ (saved as "
                                                           "preview.png and trainer.png in %3)")
                                                .arg(fromAnsi(bank.name))
                                                .arg(q.number)
                                                .arg(QDir::tempPath())));
                ++compared;
            }
        }
        QCOMPARE(compared, 160);
    }

    // What the author picks for the correct answer's box is where the preview shows it, in the
    // exam window and the review alike; the review follows the question's background text.
    void thePreviewPlacesTheCorrectAnswerWhereAsked() {
        const bank::DataSource sample = bank::readSource(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        const bank::QuestionSource& q = sample.banks[0].questions[0]; // key b
        QuestionPreview preview;
        preview.showQuestion(q, sample.banks[0].name, sample.figures, "Air Law 1");
        preview.setPlacement(3);
        preview.renderNow();
        const QString correct = fromAnsi(*(*q.answers)[1]);
        QCOMPARE(child<QTextEdit>(preview.examWindow(), "RichTextBox5")->toPlainText(), correct);
        QCOMPARE(child<QTextEdit>(preview.reviewWindow(), "RichTextBox7")->toPlainText(), correct);
        QCOMPARE(child<QLineEdit>(preview.reviewWindow(), "Text2")->text(),
                 QStringLiteral("The correct answer is: (d)"));

        bank::QuestionSource without = q;
        without.comments.reset();
        preview.showQuestion(without, sample.banks[0].name, sample.figures, "Air Law 1");
        preview.renderNow();
        QVERIFY(preview.reviewImage().isNull());
        QCOMPARE(preview.reviewNotice(),
                 QStringLiteral("There is no refference for this question."));

        bank::QuestionSource badPoints = q;
        badPoints.points = "two";
        preview.showQuestion(badPoints, sample.banks[0].name, sample.figures, "Air Law 1");
        preview.renderNow();
        QVERIFY(preview.examImage().isNull());
        QVERIFY(preview.examNotice().startsWith(
            QStringLiteral("A Test-set has not been prepared for this test!")));
    }

    // The preview follows every keystroke, its figures open in the trainer's figure window, and
    // undo takes a field back in the window as in the source.
    void thePreviewFollowsTheForm() {
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        const std::optional<std::pair<int, int>> withFigure =
            window.model().findQuestion({"AirLaw", 3});
        QVERIFY(withFigure);
        window.browser()->select(withFigure->first, withFigure->second);
        window.preview()->renderNow();
        const QImage before = window.preview()->examImage();
        QVERIFY(!before.isNull());

        auto* question = child<TextField>(&window, "questionField");
        const QString was = question->text();
        question->moveCursor(QTextCursor::End);
        type(question, QStringLiteral(" Quickly!"));
        QTRY_COMPARE(
            child<QTextEdit>(window.preview()->examWindow(), "RichTextBox1")->toPlainText(),
            was + QStringLiteral(" Quickly!"));
        QTRY_VERIFY(window.preview()->examImage() != before);

        // Ctrl+Z in the field is the window's Undo: the whole typing is one step of the source.
        QApplication::setActiveWindow(&window);
        QTest::keyClick(question, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(question->text(), was);
        QCOMPARE(fromAnsi(*window.model().question(withFigure->first, withFigure->second).question),
                 was);
        QVERIFY(!window.model().isModified());
        QTRY_COMPARE(
            child<QTextEdit>(window.preview()->examWindow(), "RichTextBox1")->toPlainText(), was);
        trigger(window, "actionRedo");
        QCOMPARE(question->text(), was + QStringLiteral(" Quickly!"));

        // Double-clicking a figure of the form's list shows it as the trainer does.
        auto* names = child<QListWidget>(&window, "figureListNames");
        QCOMPARE(names->count(), 1);
        emit names->itemActivated(names->item(0));
        FigureWindow* figure = window.preview()->figureWindow();
        QVERIFY(figure && figure->isVisible());
        QCOMPARE(figure->notice(), QString());
        // The figure store of the source is never unmasked or written: the preview's tree is in
        // memory.
        QCOMPARE(window.model().source().figures.at("rightofway").head(4),
                 std::string("\xFF\xD8\xFF\xE0", 4));
    }

    // A picture dropped on a figure list becomes a figure as import makes one: a JFIF JPEG keeps
    // its bytes, another picture is converted, the same picture again keeps its name, and a file
    // that is no picture is refused with the reason.
    void droppedFilesBecomeFigures() {
        QTemporaryDir work;
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        const auto at = window.model().findQuestion({"Radio", 1});
        QVERIFY(at);
        window.browser()->select(at->first, at->second);
        const QString jpeg = work.filePath(QStringLiteral("compass.jpg"));
        QFile::copy(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE "/figures/compass.jpg"), jpeg);
        const QString bmp = work.filePath(QStringLiteral("chart.bmp"));
        QImage(40, 30, QImage::Format_RGB32).save(bmp, "BMP");
        const QString text = work.filePath(QStringLiteral("notes.txt"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();

        dropFiles(child<QWidget>(&window, "answerFigureList"), {jpeg, bmp, text});
        const bank::QuestionSource& q = window.model().question(at->first, at->second);
        QVERIFY(q.answerFigures);
        // The sample's compass figure is the same picture: it keeps its name in the store.
        QCOMPARE(q.answerFigures->names, (std::vector<std::string>{"compass", "chart"}));
        QCOMPARE(window.model().source().figures.at("chart").head(4),
                 std::string("\xFF\xD8\xFF\xE0", 4));
        QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("notes.txt")));
        // Pictures and list are one step.
        window.model().undoStack().undo();
        QVERIFY(!window.model().question(at->first, at->second).answerFigures);
        QCOMPARE(window.model().source().figures.count("chart"), std::size_t(0));
    }

    // Closing the window ends the editor, although the trainer's windows behind the preview are
    // shown, as far as Qt is concerned, to be drawn.
    void closingTheWindowEndsTheEditor() {
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        window.browser()->select(0, 2);
        window.preview()->renderNow();
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // A character the tree's code page cannot hold is marked where it is typed, and the text is
    // stored once it is mended.
    void aCharacterTheCodePageCannotHoldIsMarked() {
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        window.browser()->select(0, 0);
        const std::string stored = *window.model().question(0, 0).question;
        auto* field = child<TextField>(&window, "questionField");
        field->selectAll();
        type(field, QStringLiteral("Gy\u0151r or Z\u00FCrich?"));
        QCOMPARE(field->unholdable(), QStringLiteral("\u0151"));
        QCOMPARE(field->extraSelections().size(), 1);
        QCOMPARE(field->extraSelections()[0].cursor.selectedText(), QStringLiteral("\u0151"));
        QVERIFY(field->toolTip().contains(QStringLiteral("Windows-1252")));
        // The source keeps the text as it was before the character came.
        QCOMPARE(*window.model().question(0, 0).question, std::string("Gy"));
        QVERIFY(*window.model().question(0, 0).question != stored);

        field->setFocus();
        field->moveCursor(QTextCursor::Start);
        field->moveCursor(QTextCursor::Right);
        field->moveCursor(QTextCursor::Right);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->unholdable(), QString());
        QCOMPARE(*window.model().question(0, 0).question, std::string("Gyr or Z\xFCrich?"));
    }

    // A source in another code page holds what that code page holds: the form stores it, the
    // preview's windows show it as the trainer reads the tree, and the source cannot go back to a
    // code page without the letter.
    void aSourceInAnotherCodePage() {
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        const bank::TreeFiles before = window.model().files();
        trigger(window, "codePage1250");
        QCOMPARE(window.model().source().codePage,
                 std::optional<CodePage>(CodePage::CentralEuropean));
        window.browser()->select(0, 0);
        auto* field = child<TextField>(&window, "questionField");
        field->selectAll();
        type(field, QStringLiteral("Gy\u0151r?"));
        QCOMPARE(field->unholdable(), QString());
        QCOMPARE(*window.model().question(0, 0).question, std::string("Gy\xF5r?"));
        window.preview()->renderNow();
        QCOMPARE(child<QTextEdit>(window.preview()->examWindow(), "RichTextBox1")->toPlainText(),
                 QStringLiteral("Gy\u0151r?"));

        trigger(window, "codePage1252");
        QCOMPARE(window.model().source().codePage,
                 std::optional<CodePage>(CodePage::CentralEuropean));
        QVERIFY(window.lastProblem().contains(QStringLiteral("Windows-1252")));
        while (window.model().undoStack().canUndo())
            window.model().undoStack().undo();
        QVERIFY(window.model().files() == before);
    }

    // Tests are linked, unlinked, moved and deleted in the Test Sets tab, each one step that Undo
    // takes back; a test that cannot be drawn says why beside it.
    void testSetsAreEditedInPlace() {
        EditorWindow window;
        window.show();
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        const bank::DataSource before = window.model().source();
        window.tabs()->setCurrentIndex(1);
        window.testSets()->selectNamed("Radiotelephony", "RT Basics");
        const auto links = [&] { return *(*window.model().source().categories[1].tests)[0].links; };
        const std::size_t linked = links().size();

        // Linking what is linked already changes nothing; a new question is linked at the end.
        window.browser()->showBank(window.model().bankIndex("Radio"));
        window.browser()->table()->selectAll();
        QTest::mouseClick(child<QPushButton>(&window, "linkSelected"), Qt::LeftButton);
        const std::size_t radio =
            window.model().source().banks[window.model().bankIndex("Radio")].questions.size();
        QVERIFY(links().size() >= linked);
        QVERIFY(links().size() <= linked + radio);

        auto* table = child<QTableWidget>(&window, "linkTable");
        QCOMPARE(table->rowCount(), static_cast<int>(links().size()));
        table->selectRow(0);
        QTest::mouseClick(child<QPushButton>(&window, "unlinkSelected"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), static_cast<int>(links().size()));

        // Settings no test can be drawn with: the prediction says what the trainer would do.
        auto* high = child<QLineEdit>(&window, "highPercentField");
        high->selectAll();
        type(high, QStringLiteral("100"));
        auto* low = child<QLineEdit>(&window, "lowPercentField");
        low->selectAll();
        type(low, QStringLiteral("0"));
        auto* medium = child<QLineEdit>(&window, "mediumPercentField");
        medium->selectAll();
        type(medium, QStringLiteral("0"));
        child<QComboBox>(&window, "levelCodeBox")->setCurrentText(QStringLiteral("5"));
        auto* prediction = child<QTextEdit>(&window, "predictionView");
        QTRY_VERIFY_WITH_TIMEOUT(prediction->toPlainText().contains(QStringLiteral("shortage")),
                                 20000);

        QTest::mouseClick(child<QPushButton>(&window, "moveTestSetDown"), Qt::LeftButton);
        QCOMPARE((*window.model().source().categories[1].tests)[1].name, std::string("RT Basics"));
        QTest::mouseClick(child<QPushButton>(&window, "deleteTestSet"), Qt::LeftButton);
        QCOMPARE(window.model().source().categories[1].tests->size(), std::size_t(1));

        while (window.model().undoStack().canUndo())
            window.model().undoStack().undo();
        QVERIFY(window.model().source() == before);
    }

    void theListFiltersAsOneTypes_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("everything") << ""
                                    << "" << 160;
        QTest::newRow("a word") << "filterText"
                                << "altimeter" << -1;
        QTest::newRow("two words, any case") << "filterText"
                                             << "VOR RADIAL" << -1;
        QTest::newRow("an area") << "filterArea"
                                 << "phonetic" << -1;
        QTest::newRow("points") << "filterPoints"
                                << "3" << -1;
        QTest::newRow("a level") << "filterLevel"
                                 << "High" << -1;
        QTest::newRow("with figures") << "filterFigures"
                                      << "With figures" << -1;
        QTest::newRow("without figures") << "filterFigures"
                                         << "Without figures" << -1;
        QTest::newRow("a bank") << "bankFilter"
                                << "Radio (40)" << 40;
    }
    void theListFiltersAsOneTypes() {
        QFETCH(QString, widget);
        QFETCH(QString, value);
        QFETCH(int, shown);
        EditorWindow window;
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        // What the author looks for, counted straight from the source.
        if (shown < 0) {
            shown = 0;
            const QStringList words = value.toCaseFolded().split(' ');
            for (const bank::BankSource& b : window.model().source().banks) {
                for (const bank::QuestionSource& q : b.questions) {
                    QString all = fromAnsi(q.question.value_or("")) + '\n' +
                                  fromAnsi(q.comments.value_or(""));
                    for (const auto& a : *q.answers)
                        all += '\n' + fromAnsi(a.value_or(""));
                    const bool figures = q.figures || q.answerFigures;
                    bool matches = false;
                    if (widget == "filterText")
                        matches = std::all_of(words.begin(), words.end(), [&](const QString& w) {
                            return all.toCaseFolded().contains(w);
                        });
                    else if (widget == "filterArea")
                        matches =
                            fromAnsi(q.area.value_or("")).contains(value, Qt::CaseInsensitive);
                    else if (widget == "filterPoints")
                        matches = *q.points == value.toStdString();
                    else if (widget == "filterLevel")
                        matches = *q.level == value.toStdString();
                    else if (widget == "filterFigures")
                        matches = figures == (value == "With figures");
                    shown += matches;
                }
            }
            QVERIFY(shown > 0 && shown < 160);
        }
        if (auto* edit = window.findChild<QLineEdit*>(widget))
            QTest::keyClicks(edit, value);
        else if (auto* box = window.findChild<QComboBox*>(widget))
            box->setCurrentText(value);
        QCOMPARE(window.browser()->table()->model()->rowCount(), shown);
        QCOMPARE(child<QLabel>(&window, "questionCount")->text(),
                 QStringLiteral("%1 of 160 questions").arg(shown));
    }

    // A question with a finding is marked in the list, and the finding in the panel opens it.
    void findingsMarkAndOpenTheirQuestions() {
        EditorWindow window;
        window.checker().setDelay(0);
        window.checker().setDrawings(20);
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        QTRY_VERIFY_WITH_TIMEOUT(window.checker().checkedVersion() == window.model().version(),
                                 60000);
        const auto at = window.model().findQuestion({"Navigation", 7});
        QVERIFY(at);
        bank::QuestionSource broken = window.model().question(at->first, at->second);
        broken.figures = bank::FigureList{{"nosuchfigure"}, false};
        window.model().setQuestion(at->first, at->second, broken, QStringLiteral("Break"));
        auto* list = child<QTreeWidget>(&window, "findingsList");
        const auto found = [list]() -> QTreeWidgetItem* {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->text(0) == QStringLiteral("Navigation 7"))
                    return list->topLevelItem(i);
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(found(), 60000);
        QTreeWidgetItem* item = found();
        QVERIFY(item->text(2).startsWith(QStringLiteral("Refs/NavigationRef/Q7/")));

        QuestionTableModel* questions = window.browser()->questions();
        const int row = questions->rowOf(at->first, at->second);
        QCOMPARE(questions->row(row).findings, 2);
        QCOMPARE(questions->data(questions->index(row, QuestionTableModel::FindingsColumn),
                                 Qt::AccessibleTextRole),
                 QVariant(QStringLiteral("error")));
        auto* findings = child<QComboBox>(&window, "filterFindings");
        findings->setCurrentText(QStringLiteral("With findings"));
        QCOMPARE(window.browser()->table()->model()->rowCount(), 1);
        findings->setCurrentText(QStringLiteral("Any"));

        window.browser()->select(0, 0);
        emit list->itemActivated(item, 0);
        QCOMPARE(window.form()->shown(), at);
        QCOMPARE(child<QLabel>(&window, "questionTitle")->text(),
                 QStringLiteral("Question 7 of the bank Navigation"));
    }

    // Import through the File menu takes the same questions, with the same lines, as the command
    // line's import, and is one step that Undo takes back.
    void importIsTheCommandLinesImport() {
        QTemporaryDir work;
        const QString gift = work.filePath(QStringLiteral("met.gift"));
        QFile file(gift);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("::Q1:: Which cloud brings thunder? {=Cumulonimbus ~Cirrus ~Stratus}\n\n"
                   "::Q2:: Is fog a cloud? {TRUE}\n\n"
                   "::Q3:: What does QNH give on the ground? {=Elevation ~Height ~Depth "
                   "#Feedback has no place}\n");
        file.close();
        const QString copy = work.filePath(QStringLiteral("copy"));
        QDir().mkpath(copy);
        const bank::DataSource sample = bank::readSource(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE));
        bank::writeFilesInto(bank::sourceFiles(sample), copy, codePageOf(sample));
        QProcess tool;
        tool.start(QStringLiteral(EXAMTRAINER_BANK_TOOL),
                   {"import", "gift", gift, copy, "--bank", "Weather", "--level", "Low"});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        QStringList printed =
            QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (QString& line : printed)
            line.replace(copy, QStringLiteral("the source"));

        EditorWindow window;
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        bank::ImportRequest request;
        request.format = bank::InterchangeFormat::Gift;
        request.file = gift;
        request.bank = QStringLiteral("Weather");
        request.level = QStringLiteral("Low");
        QVERIFY(window.importBank(request));
        QVERIFY(window.lastReport());
        QStringList shown = window.lastReport()->text().split('\n', Qt::SkipEmptyParts);
        for (QString& line : shown)
            line.replace(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE), QStringLiteral("the source"));
        QCOMPARE(shown, printed);
        QVERIFY(window.model().source() == bank::readSource(copy));
        QVERIFY(window.model().isModified());
        trigger(window, "actionUndo");
        QVERIFY(window.model().source() == sample);
    }

    // Export through the File menu writes what export-as writes, for the source as it stands.
    void exportIsTheCommandLinesExport() {
        QTemporaryDir work;
        QProcess tool;
        tool.start(QStringLiteral(EXAMTRAINER_BANK_TOOL),
                   {"export-as", "moodle", EXAMTRAINER_SAMPLE_SOURCE, "--bank", "Navigation",
                    work.filePath(QStringLiteral("tool.xml"))});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);

        EditorWindow window;
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        bank::ExportRequest request;
        request.format = bank::InterchangeFormat::Moodle;
        request.bank = QStringLiteral("Navigation");
        request.file = work.filePath(QStringLiteral("editor.xml"));
        QVERIFY(window.exportBank(request));
        QFile a(work.filePath(QStringLiteral("tool.xml")));
        QFile b(request.file);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
    }

    // "Try in the Trainer" starts the trainer on a tree of the chosen test alone, with
    // EXAMTRAINER_DATA_ROOT pointing at it.
    void tryingATestStartsTheTrainerOnItAlone() {
        QTemporaryDir work;
        const QString seen = work.filePath(QStringLiteral("seen"));
        const QString program = work.filePath(QStringLiteral("trainer"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$EXAMTRAINER_DATA_ROOT\" > \"" +
                     seen.toLocal8Bit() + ".part\"\nmv \"" + seen.toLocal8Bit() + ".part\" \"" +
                     seen.toLocal8Bit() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EditorWindow window;
        QVERIFY(window.openFolder(QStringLiteral(EXAMTRAINER_SAMPLE_SOURCE)));
        QVERIFY(!window.tryInTrainer(program, work.filePath(QStringLiteral("Com"))));
        window.testSets()->selectNamed("Radiotelephony", "RT Procedures");
        QVERIFY(window.tryInTrainer(program, work.filePath(QStringLiteral("Com"))));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(seen), 20000);
        QFile told(seen);
        QVERIFY(told.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(told.readAll()).trimmed(),
                 QFileInfo(work.filePath(QStringLiteral("Com"))).absoluteFilePath());

        const bank::DataSource tried = bank::readTree(work.filePath(QStringLiteral("Com")));
        QCOMPARE(tried.categories.size(), std::size_t(1));
        QCOMPARE(tried.categories[0].name, std::string("Radiotelephony"));
        QCOMPARE(tried.categories[0].tests->size(), std::size_t(1));
        QCOMPARE((*tried.categories[0].tests)[0].name, std::string("RT Procedures"));
        QVERIFY(!tried.figures.empty());
    }
};

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
