/*
 * Shows the catalogue of categories and their tests as a tree, with the chosen entry's name, its
 * six settings, its links and a prediction of how the trainer draws it. The tree is built from
 * model_.source().categories in order, so a tree position (category, test) doubles as an index
 * into that vector, with test -1 meaning a category. Every edit copies the category list, changes
 * the copy and hands it back through change(); the model's signals then rebuild the tree or
 * refresh the chosen entry. Predictions are asked of the checker after a 250 ms pause and arrive
 * through its predicted signal, which showPrediction matches to the chosen test by name.
 */
#include "TestSetPanel.h"

#include "CheckReport.h"
#include "SourceChecker.h"
#include "SourceModel.h"
#include "StoredText.h"
#include "WindowUndo.h"
#include "catalogue/LevelTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace examtrainer::editor {

namespace {

// Merge keys of the catalogue's fields: the letters typed into one are one step.
constexpr int kNameKey = 100;
// Setting keys run from 200 to 205, one per field index, so typing into one setting field merges
// into a single step.
constexpr int kSettingKey = 200;

// Object names in field-index order, the same order as settings_ and the stored six-string
// settings array; index 4 is the level code box.
const char* const kSettingNames[] = {"testIdField",     "highPercentField", "mediumPercentField",
                                     "lowPercentField", "levelCodeBox",     "passMarkField"};

// A whole of zero gives "0%". One decimal is shown unless the parts are all of the whole: 1 of 3
// gives "33.3%", 3 of 3 gives "100%".
QString percentOf(int part, int whole) {
    return whole == 0
               ? QStringLiteral("0%")
               : QStringLiteral("%1%").arg(100.0 * part / whole, 0, 'f', part == whole ? 0 : 1);
}

// Ending texts and question names go into the prediction's rich text, so they are HTML-escaped
// first.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The object name set here is how the panel's buttons can be found by name.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

} // namespace

// selectedQuestions returns (bank index, row in bank) pairs from the question list and is called
// only when linking. buildSettings and buildLinks must run before buildDetails, which places
// name_, settingsBox_ and linksBox_ and reaches the level code's line edit. connectParts needs
// every widget to exist, and rebuildTree then fills the tree and shows its chosen entry once.
TestSetPanel::TestSetPanel(bank::SourceModel& model, bank::SourceChecker& checker,
                           std::function<std::vector<std::pair<int, int>>()> selectedQuestions,
                           QWidget* parent)
    : QWidget(parent), model_(model), checker_(checker),
      selectedQuestions_(std::move(selectedQuestions)) {
    setObjectName(QStringLiteral("testSets"));
    QWidget* treeSide = buildTree();
    buildSettings();
    buildLinks();
    QWidget* details = buildDetails();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(treeSide);
    splitter->addWidget(details);
    // The details side takes any width the splitter gains.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    connectParts();
    rebuildTree();
}

// The tree of categories and tests with the buttons that change it.
QWidget* TestSetPanel::buildTree() {
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("testSetTree"));
    tree_->setHeaderLabel(tr("Categories and tests"));
    newCategory_ = button(this, "newCategory", tr("New category"), tr("Add a category at the end"));
    newTest_ = button(this, "newTest", tr("New test"), tr("Add a test to the chosen category"));
    remove_ = button(this, "deleteTestSet", tr("Delete"), tr("Delete the chosen test or category"));
    up_ = button(this, "moveTestSetUp", tr("Up"), tr("List the chosen entry earlier"));
    down_ = button(this, "moveTestSetDown", tr("Down"), tr("List the chosen entry later"));

    auto* treeSide = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(treeSide);
    // No margins, so the tree side lines up with the details side in the splitter.
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(tree_);
    auto* treeButtons = new QGridLayout;
    treeButtons->addWidget(newCategory_, 0, 0);
    treeButtons->addWidget(newTest_, 0, 1);
    treeButtons->addWidget(remove_, 1, 0);
    auto* moves = new QHBoxLayout;
    moves->addWidget(up_);
    moves->addWidget(down_);
    treeButtons->addLayout(moves, 1, 1);
    treeLayout->addLayout(treeButtons);
    return treeSide;
}

// The test's name and its settings, with what the settings make of the points.
void TestSetPanel::buildSettings() {
    // Created here but placed into the form by buildDetails.
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("testSetName"));
    settingsBox_ = new QGroupBox(tr("Settings (TestData.txt)"), this);
    auto* settingsLayout = new QFormLayout(settingsBox_);
    const QString labels[] = {tr("Test id:"),     tr("High level %:"), tr("Medium level %:"),
                              tr("Low level %:"), tr("Level code:"),   tr("Pass mark %:")};
    // Field 4 is an editable combo of level codes 1 to 6; the others are line edits. The line
    // edits report textEdited, which fires only on the author's typing, so showCurrent's setText
    // writes nothing back. The combo's currentTextChanged also fires on programmatic changes,
    // which is why showCurrent blocks its signals.
    for (int i = 0; i < 6; ++i) {
        QWidget* field = nullptr;
        if (i == 4) {
            levelCode_ = new QComboBox(settingsBox_);
            // Editable, so a code outside 1 to 6 can be typed; the budget label then says such a
            // code draws no test.
            levelCode_->setEditable(true);
            for (int code = 1; code <= 6; ++code)
                levelCode_->addItem(QString::number(code));
            field = levelCode_;
            connect(levelCode_, &QComboBox::currentTextChanged, this,
                    [this](const QString& text) { setSetting(4, text); });
        } else {
            auto* edit = new QLineEdit(settingsBox_);
            field = edit;
            connect(edit, &QLineEdit::textEdited, this,
                    [this, i](const QString& text) { setSetting(i, text); });
        }
        field->setObjectName(QString::fromLatin1(kSettingNames[i]));
        // showCurrent casts every entry but index 4 to QLineEdit, so only that index may hold the
        // combo.
        settings_[static_cast<std::size_t>(i)] = field;
        settingsLayout->addRow(labels[i], field);
    }
    budget_ = new QLabel(settingsBox_);
    budget_->setObjectName(QStringLiteral("budgetLabel"));
    budget_->setWordWrap(true);
    settingsLayout->addRow(budget_);
}

// The test's links, with the buttons that add and take out links.
void TestSetPanel::buildLinks() {
    linksBox_ = new QGroupBox(tr("Linked questions (QuestionLink.txt)"), this);
    // Six columns; the cell in column 0 also carries the linked question's place for
    // double-clicking.
    links_ = new QTableWidget(0, 6, linksBox_);
    links_->setObjectName(QStringLiteral("linkTable"));
    links_->setHorizontalHeaderLabels(
        {tr("Record"), tr("Bank"), tr("No."), tr("Level"), tr("Points"), tr("Question")});
    links_->horizontalHeader()->setStretchLastSection(true);
    links_->verticalHeader()->hide();
    // Links change only through the Link and Unlink buttons.
    links_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    links_->setSelectionBehavior(QAbstractItemView::SelectRows);
    links_->setWordWrap(false);
    // Fixed rows one text line plus six pixels high; with word wrap off, each link stays on one
    // line.
    links_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    links_->verticalHeader()->setDefaultSectionSize(links_->fontMetrics().height() + 6);
    link_ = button(this, "linkSelected", tr("Link the questions selected in the list"),
                   tr("Add a link to this test for each question selected in the question list"));
    unlink_ = button(this, "unlinkSelected", tr("Unlink"), tr("Take the selected links out"));
    auto* linksLayout = new QVBoxLayout(linksBox_);
    linksLayout->addWidget(links_);
    auto* linkButtons = new QHBoxLayout;
    linkButtons->addWidget(link_);
    linkButtons->addWidget(unlink_);
    linkButtons->addStretch();
    linksLayout->addLayout(linkButtons);
}

// The name, settings and prediction above the links.
QWidget* TestSetPanel::buildDetails() {
    // The level code is passed through the combo's line edit, which exists only because
    // buildSettings made the combo editable.
    leaveUndoToTheWindow(name_);
    for (QWidget* field : settings_)
        leaveUndoToTheWindow(field == levelCode_ ? levelCode_->lineEdit() : field);
    prediction_ = new QTextBrowser(this);
    prediction_->setObjectName(QStringLiteral("predictionView"));

    auto* details = new QWidget(this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(tr("&Name:"), name_);
    detailsLayout->addLayout(nameRow);
    auto* top = new QHBoxLayout;
    top->addWidget(settingsBox_);
    auto* predictionBox = new QGroupBox(tr("What drawing this test gives"), details);
    auto* predictionLayout = new QVBoxLayout(predictionBox);
    predictionLayout->addWidget(prediction_);
    // The prediction box takes the spare width, so the settings box keeps its natural size.
    top->addWidget(predictionBox, 1);
    detailsLayout->addLayout(top);
    // The links take whatever height is left below the name and settings.
    detailsLayout->addWidget(linksBox_, 1);
    return details;
}

void TestSetPanel::connectParts() {
    // Single shot and restarted on every start(), so a burst of question edits asks the checker
    // for one prediction, 250 ms after the last one.
    predictLater_.setSingleShot(true);
    predictLater_.setInterval(250);
    connect(&predictLater_, &QTimer::timeout, this, &TestSetPanel::requestPrediction);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &TestSetPanel::showCurrent);
    connect(name_, &QLineEdit::textEdited, this, &TestSetPanel::setName);
    connect(newCategory_, &QPushButton::clicked, this, &TestSetPanel::addCategory);
    connect(newTest_, &QPushButton::clicked, this, &TestSetPanel::addTest);
    connect(remove_, &QPushButton::clicked, this, &TestSetPanel::removeCurrent);
    connect(up_, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(link_, &QPushButton::clicked, this, &TestSetPanel::linkSelected);
    connect(unlink_, &QPushButton::clicked, this, &TestSetPanel::unlinkSelected);
    connect(links_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Only rows whose link was found carry a QPoint(bank, question index); for a missing
        // question the data is invalid and nothing is opened.
        const QVariant place = links_->item(row, 0)->data(Qt::UserRole);
        if (place.isValid())
            emit questionOpened(place.toPoint().x(), place.toPoint().y());
    });

    // A reset or a catalogue change can add, remove or rename entries, so the tree is rebuilt;
    // bank, figure and question changes keep the tree and only refresh the chosen entry, whose
    // link texts depend on them.
    connect(&model_, &bank::SourceModel::reset, this, &TestSetPanel::rebuildTree);
    connect(&model_, &bank::SourceModel::catalogueChanged, this, &TestSetPanel::rebuildTree);
    for (auto signal : {&bank::SourceModel::banksChanged, &bank::SourceModel::figuresChanged})
        connect(&model_, signal, this, &TestSetPanel::showCurrent);
    connect(&model_, &bank::SourceModel::questionsChanged, this, &TestSetPanel::showCurrent);
    // A change to one question only asks for a new prediction after the pause; the link table is
    // not refreshed here.
    connect(&model_, &bank::SourceModel::questionChanged, this, [this] { predictLater_.start(); });
    connect(&checker_, &bank::SourceChecker::predicted, this, &TestSetPanel::showPrediction);
}

// Nothing current gives nullopt; a category item gives (category, -1); a test gives (category,
// test). The indices are tree positions and match the catalogue vector only while the tree
// reflects it.
std::optional<std::pair<int, int>> TestSetPanel::current() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return std::nullopt;
    if (const QTreeWidgetItem* parent = item->parent())
        return std::make_pair(tree_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(parent)),
                              parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)));
    return std::make_pair(tree_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)), -1);
}

// A category or test beyond the tree makes topLevelItem or child return null, and the current item
// is then left as it was.
void TestSetPanel::select(int category, int test) {
    QTreeWidgetItem* item = tree_->topLevelItem(category);
    if (item && test >= 0)
        item = item->child(test);
    if (item)
        tree_->setCurrentItem(item);
}

// Names are compared as stored bytes. An empty test selects the category; otherwise a category
// with that name but without the test lets the search go on to later categories of the same name.
// When nothing matches, the choice is unchanged.
void TestSetPanel::selectNamed(const std::string& category, const std::string& test) {
    const std::vector<bank::CategorySource>& categories = model_.source().categories;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        if (categories[c].name != category)
            continue;
        if (test.empty()) {
            select(static_cast<int>(c), -1);
            return;
        }
        // A category without a test list is searched as an empty one.
        const std::vector<bank::TestSetSource> tests =
            categories[c].tests.value_or(std::vector<bank::TestSetSource>{});
        for (std::size_t t = 0; t < tests.size(); ++t) {
            if (tests[t].name == test) {
                select(static_cast<int>(c), static_cast<int>(t));
                return;
            }
        }
    }
}

// The tree is rebuilt with its signals blocked, so currentItemChanged does not show a half-built
// tree. The old position is chosen again; when that test no longer exists, its category is chosen
// instead. Deleting test 1 of three leaves the former test 2 chosen at position 1; deleting the
// last test leaves its category chosen; a deleted last category leaves nothing chosen.
void TestSetPanel::rebuildTree() {
    const std::optional<std::pair<int, int>> was = current();
    {
        const QSignalBlocker quiet(tree_);
        tree_->clear();
        for (const bank::CategorySource& category : model_.source().categories) {
            auto* item = new QTreeWidgetItem(tree_, {shownText(category.name)});
            if (category.tests) {
                for (const bank::TestSetSource& test : *category.tests)
                    new QTreeWidgetItem(item, {shownText(test.name)});
            }
            item->setExpanded(true);
        }
        if (was)
            select(was->first, was->second);
        if (!tree_->currentItem() && was && was->second >= 0)
            select(was->first, -1);
    }
    // Called once after the blocker ends, since the blocked tree sent no change of current item.
    showCurrent();
}

// Up needs an earlier sibling and Down a later one, both among tests or both among categories.
// This is the only bounds check moveCurrent relies on.
void TestSetPanel::showCurrent() {
    const std::optional<std::pair<int, int>> at = current();
    const std::vector<bank::CategorySource>& categories = model_.source().categories;
    const bool isTest = at && at->second >= 0;
    name_->setEnabled(at.has_value());
    newTest_->setEnabled(at.has_value());
    remove_->setEnabled(at.has_value());
    up_->setEnabled(at && (isTest ? at->second > 0 : at->first > 0));
    down_->setEnabled(at && (isTest ? at->second + 1 < tree_->topLevelItem(at->first)->childCount()
                                    : at->first + 1 < tree_->topLevelItemCount()));
    // Settings and links belong only to tests, so a category or no choice disables them.
    settingsBox_->setEnabled(isTest);
    linksBox_->setEnabled(isTest);
    // Indexes the catalogue by tree position, which holds because the tree is rebuilt from the
    // catalogue whenever it changes.
    const bank::CategorySource* category = at ? &categories[at->first] : nullptr;
    const bank::TestSetSource* test = isTest ? &(*category->tests)[at->second] : nullptr;
    const QString name = test       ? shownText(test->name)
                         : category ? shownText(category->name)
                                    : QString();
    // Setting only on a difference keeps the cursor and selection of a field whose text already
    // matches.
    if (name_->text() != name)
        name_->setText(name);

    // With no settings file, or no test chosen, the six fields show empty text.
    std::array<std::string, 6> settings{};
    if (test && test->settings)
        settings = *test->settings;
    for (int i = 0; i < 6; ++i) {
        const QString text = shownText(settings[static_cast<std::size_t>(i)]);
        if (i == 4) {
            // Without the blocker, setCurrentText would emit currentTextChanged and setSetting
            // would store the shown value back into the test.
            const QSignalBlocker quiet(levelCode_);
            if (levelCode_->currentText() != text)
                levelCode_->setCurrentText(text);
        } else {
            auto* edit = static_cast<QLineEdit*>(settings_[static_cast<std::size_t>(i)]);
            if (edit->text() != text)
                edit->setText(text);
        }
    }
    if (test && test->settings) {
        // The test is drawn to half its level's minutes: a level with 30 minutes gives 15 points.
        // A code that yields no minutes gets the message instead.
        const std::optional<int16_t> minutes = allottedMinutesOfLevel(settings[4]);
        budget_->setText(minutes ? tr("Level %1 allows %2 minutes: the test is drawn to %3 points.")
                                       .arg(shownText(settings[4]))
                                       .arg(*minutes)
                                       .arg(*minutes / 2.0)
                                 : tr("A level code other than 1 to 6 draws no test."));
    } else {
        // A test whose settings are absent, as opposed to empty strings, has no settings file at
        // all.
        budget_->setText(test ? tr("The test has no settings file: the trainer cannot prepare "
                                   "it until a setting is given.")
                              : QString());
    }
    if (test)
        showLinks(*test);
    else
        links_->setRowCount(0);
    // The old prediction is cleared at once; for a test a new one is asked for after the pause.
    prediction_->clear();
    if (test)
        predictLater_.start();
}

// One row per link record, in stored order; unlinkSelected relies on that order to map table rows
// back to links. Each link is found by bank name and question number. A found question shows its
// level, points and text and records its place; a missing one shows a placeholder with empty level
// and points.
void TestSetPanel::showLinks(const bank::TestSetSource& test) {
    const std::vector<bank::LinkRecord> links =
        test.links.value_or(std::vector<bank::LinkRecord>{});
    links_->setRowCount(static_cast<int>(links.size()));
    for (std::size_t i = 0; i < links.size(); ++i) {
        const bank::LinkRecord& link = links[i];
        const std::optional<std::pair<int, int>> place =
            model_.findQuestion({link.bank, link.question});
        QString level, points, text;
        if (place) {
            const bank::QuestionSource& q = model_.question(place->first, place->second);
            level = shownText(q.level.value_or(std::string()));
            points = shownText(q.points.value_or(std::string()));
            // Line breaks and runs of spaces become single spaces, and only the first 200
            // characters are kept, so the row stays one line.
            text = shownText(q.question.value_or(std::string())).simplified().left(200);
        } else {
            text = tr("(no such question in the source)");
        }
        // Record number, bank name and question number come from the link itself, so they show
        // even when the question is missing.
        const QStringList cells = {QString::number(link.first),
                                   shownText(link.bank),
                                   QString::number(link.question),
                                   level,
                                   points,
                                   text};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 && place)
                item->setData(Qt::UserRole, QPoint(place->first, place->second));
            links_->setItem(static_cast<int>(i), c, item);
        }
    }
    links_->resizeColumnsToContents();
}

// Does nothing without a chosen test. The names go to the checker as stored bytes, and the
// placeholder stays until showPrediction replaces it.
void TestSetPanel::requestPrediction() {
    const std::optional<std::pair<int, int>> at = current();
    if (!at || at->second < 0)
        return;
    const bank::CategorySource& category = model_.source().categories[at->first];
    checker_.predict(category.name, (*category.tests)[at->second].name);
    prediction_->setHtml(tr("<p><i>Drawing…</i></p>"));
}

// Answers for another test, such as one the author has since left, are dropped by comparing names
// in shown form. summary.sizes holds one size per drawing that gave a test, so its length is the
// drawn count out of summary.drawings.
void TestSetPanel::showPrediction(quint64 version, const bank::DrawingSummary& summary) {
    const std::optional<std::pair<int, int>> at = current();
    if (!at || at->second < 0)
        return;
    const bank::CategorySource& category = model_.source().categories[at->first];
    const bank::TestSetSource& test = (*category.tests)[at->second];
    if (summary.category != shownText(category.name) || summary.test != shownText(test.name))
        return;

    QString html;
    const int drawn = static_cast<int>(summary.sizes.size());
    const int total = summary.drawings;
    // The model's version minus the version the prediction was drawn from counts the changes made
    // since; zero leaves out the "… ago" note.
    const quint64 behind = model_.version() - version;
    html += tr("<p>Drawn %1 times as the trainer draws it, from the source as it stands%2.</p>")
                .arg(total)
                .arg(behind == 0 ? QString()
                                 : tr(" %1 ago").arg(bank::counted(behind, "change", "changes")));
    // With no drawings, only the reasons given by the endings are listed.
    if (total == 0) {
        for (const auto& [ending, count] : summary.endings)
            html += tr("<p><b>No test can be drawn:</b> %1</p>").arg(escaped(ending));
        prediction_->setHtml(html);
        return;
    }
    html += tr("<p><b>A test is drawn %1 of the time.</b></p>").arg(percentOf(drawn, total));
    // An ordered map counts drawings per test size, so rows run from small to large. Each bar is
    // scaled to the most frequent size at 24 blocks, with at least one: counts 10 and 3 give bars
    // 24 and lround(7.2) = 7. Percentages are of all drawings, not only those that gave a test.
    if (drawn > 0) {
        std::map<int, int> sizes;
        for (const int size : summary.sizes)
            ++sizes[size];
        html += tr("<p>Questions in the test drawn:</p><table cellspacing=\"2\">");
        // drawn > 0 means sizes holds at least one entry, so the result of max_element can be
        // dereferenced.
        const int most = std::max_element(sizes.begin(), sizes.end(), [](auto& a, auto& b) {
                             return a.second < b.second;
                         })->second;
        for (const auto& [size, count] : sizes) {
            const int bar = std::max(1, static_cast<int>(std::lround(24.0 * count / most)));
            html += QStringLiteral("<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td></tr>")
                        .arg(size)
                        .arg(QString(bar, QChar(0x2588)))
                        .arg(percentOf(count, total));
        }
        html += QStringLiteral("</table>");
    }
    for (const auto& [ending, count] : summary.endings)
        html +=
            tr("<p><b>%1</b> of the drawings %2</p>").arg(percentOf(count, total), escaped(ending));

    // Linked questions that appear in no drawing, keyed by bank name and number. They are sorted
    // as text and duplicates of the same bank and number are kept once.
    std::vector<QString> never;
    for (const bank::LinkRecord& link : test.links.value_or(std::vector<bank::LinkRecord>{})) {
        if (summary.drawn.count({link.bank, link.question}) == 0)
            never.push_back(tr("%1 %2").arg(shownText(link.bank)).arg(link.question));
    }
    std::sort(never.begin(), never.end());
    never.erase(std::unique(never.begin(), never.end()), never.end());
    // "Every linked question was drawn" is said only when some test was drawn; with nothing drawn
    // and nothing missing, neither line appears.
    if (never.empty() && drawn > 0) {
        html += tr("<p>Every linked question was drawn at least once.</p>");
    } else if (!never.empty()) {
        QStringList names;
        for (const QString& name : never)
            names << escaped(name);
        html += tr("<p><b>%1 never drawn:</b> %2</p>")
                    .arg(bank::counted(never.size(), "linked question", "linked questions"),
                         names.join(QStringLiteral(", ")));
    }
    prediction_->setHtml(html);
}

// Copies the whole category list, lets edit change the copy and hands it to the model with the
// step's label and merge key. Every catalogue edit in the panel goes through here; -1 is the key
// passed for one-off steps such as adding, deleting, moving and linking.
void TestSetPanel::change(const QString& what, int mergeKey,
                          const std::function<void(std::vector<bank::CategorySource>&)>& edit) {
    std::vector<bank::CategorySource> categories = model_.source().categories;
    edit(categories);
    model_.setCategories(std::move(categories), what, mergeKey);
}

// A name the code page cannot hold marks the field red, names the page in the tooltip and leaves
// the model unchanged; the next edit that fits clears the mark and is stored. The merge key is per
// entry: test 3 of category 2 gives 100 + 2000 + 3 = 2103, and category 2 itself gives 2099.
void TestSetPanel::setName(const QString& text) {
    const std::optional<std::pair<int, int>> at = current();
    if (!at)
        return;
    const std::optional<std::string> name = storedText(text);
    name_->setToolTip(name ? QString()
                           : tr("The tree's code page (%1) cannot hold a character of this name; "
                                "it is kept once mended.")
                                 .arg(editedCodePageName()));
    name_->setStyleSheet(name ? QString() : QStringLiteral("QLineEdit { background: #ffd7d7; }"));
    if (!name)
        return;
    change(at->second >= 0 ? tr("Test name") : tr("Category name"),
           kNameKey + at->first * 1000 + at->second,
           [&](std::vector<bank::CategorySource>& categories) {
               if (at->second >= 0)
                   (*categories[at->first].tests)[at->second].name = *name;
               else
                   categories[at->first].name = *name;
           });
}

// Categories and values the code page cannot hold are ignored, without a mark. A value equal to
// the stored one is also ignored, so a combo signal repeating the same text adds no step. A test
// without settings gets six empty strings before the field is set.
void TestSetPanel::setSetting(int field, const QString& text) {
    const std::optional<std::pair<int, int>> at = current();
    if (!at || at->second < 0)
        return;
    const std::optional<std::string> value = storedText(text);
    if (!value)
        return;
    const bank::TestSetSource& test = (*model_.source().categories[at->first].tests)[at->second];
    if (test.settings && (*test.settings)[static_cast<std::size_t>(field)] == *value)
        return;
    change(tr("Test setting"), kSettingKey + field,
           [&](std::vector<bank::CategorySource>& categories) {
               bank::TestSetSource& t = (*categories[at->first].tests)[at->second];
               if (!t.settings)
                   t.settings = std::array<std::string, 6>{};
               (*t.settings)[static_cast<std::size_t>(field)] = *value;
           });
}

// Takes the first free name: "New category", then "New category 2", "New category 3" and so on.
// The category is added at the end with an empty test list. select finds it only once the tree has
// been rebuilt from the changed catalogue; the name is then selected so typing replaces it.
void TestSetPanel::addCategory() {
    const std::vector<bank::CategorySource>& existing = model_.source().categories;
    std::string name = "New category";
    for (int k = 2; std::any_of(existing.begin(), existing.end(),
                                [&](const auto& c) { return c.name == name; });
         ++k)
        name = "New category " + std::to_string(k);
    change(tr("New category"), -1, [&](std::vector<bank::CategorySource>& categories) {
        categories.push_back({name, std::vector<bank::TestSetSource>{}});
    });
    select(static_cast<int>(model_.source().categories.size()) - 1, -1);
    name_->setFocus();
    name_->selectAll();
}

// Works with a category or one of its tests chosen, since only the category index is used. The
// copy taken before the change holds the old count, which is the new test's index.
void TestSetPanel::addTest() {
    const std::optional<std::pair<int, int>> at = current();
    if (!at)
        return;
    const int category = at->first;
    const std::vector<bank::TestSetSource> existing =
        model_.source().categories[category].tests.value_or(std::vector<bank::TestSetSource>{});
    std::string name = "New test";
    for (int k = 2; std::any_of(existing.begin(), existing.end(),
                                [&](const auto& t) { return t.name == name; });
         ++k)
        name = "New test " + std::to_string(k);
    change(tr("New test"), -1, [&](std::vector<bank::CategorySource>& categories) {
        std::optional<std::vector<bank::TestSetSource>>& tests = categories[category].tests;
        // A category without a test list gets an empty one before the test is added.
        if (!tests)
            tests.emplace();
        // A test of level 4 (30 minutes, 15 points) drawn 30/40/30, passed at 75%.
        tests->push_back({name, std::array<std::string, 6>{"", "30", "40", "30", "4", "75"},
                          std::vector<bank::LinkRecord>{}});
    });
    select(category, static_cast<int>(existing.size()));
    name_->setFocus();
    name_->selectAll();
}

// Deleting a category takes its tests with it, and nothing is asked first. What stays chosen
// afterwards is settled when the tree is rebuilt.
void TestSetPanel::removeCurrent() {
    const std::optional<std::pair<int, int>> at = current();
    if (!at)
        return;
    change(at->second >= 0 ? tr("Delete test") : tr("Delete category"), -1,
           [&](std::vector<bank::CategorySource>& categories) {
               if (at->second >= 0)
                   categories[at->first].tests->erase(categories[at->first].tests->begin() +
                                                      at->second);
               else
                   categories.erase(categories.begin() + at->first);
           });
}

// by is -1 or 1 and swaps the entry with its neighbour without checking bounds, which
// showCurrent's Up and Down enabling provides. The moved entry is then chosen at its new place:
// moving test (1, 2) up chooses (1, 1).
void TestSetPanel::moveCurrent(int by) {
    const std::optional<std::pair<int, int>> at = current();
    if (!at)
        return;
    change(tr("Move"), -1, [&](std::vector<bank::CategorySource>& categories) {
        if (at->second >= 0) {
            std::vector<bank::TestSetSource>& tests = *categories[at->first].tests;
            std::swap(tests[at->second], tests[at->second + by]);
        } else {
            std::swap(categories[at->first], categories[at->first + by]);
        }
    });
    select(at->second >= 0 ? at->first : at->first + by, at->second >= 0 ? at->second + by : -1);
}

// Chosen (bank index, row) pairs are resolved to bank name and question number, and those already
// linked to this test are skipped. Record numbers continue from the highest existing one: records
// 3 and 7 give new links 8 and 9, and an empty list starts at 1. Once a record reaches 32767, the
// int16_t maximum, no further links are added.
void TestSetPanel::linkSelected() {
    const std::optional<std::pair<int, int>> at = current();
    if (!at || at->second < 0)
        return;
    const std::vector<std::pair<int, int>> chosen = selectedQuestions_();
    if (chosen.empty())
        return;
    const bank::DataSource& source = model_.source();
    change(tr("Link %1").arg(bank::counted(chosen.size(), "question", "questions")), -1,
           [&](std::vector<bank::CategorySource>& categories) {
               bank::TestSetSource& test = (*categories[at->first].tests)[at->second];
               if (!test.links)
                   test.links.emplace();
               std::vector<bank::LinkRecord>& links = *test.links;
               int16_t record = 0;
               for (const bank::LinkRecord& link : links)
                   record = std::max(record, link.first);
               for (const auto& [b, row] : chosen) {
                   const std::string& bank = source.banks[b].name;
                   const int16_t number = source.banks[b].questions[row].number;
                   const bool linked =
                       std::any_of(links.begin(), links.end(), [&](const bank::LinkRecord& l) {
                           return l.bank == bank && l.question == number;
                       });
                   if (!linked && record < 32767)
                       links.push_back({++record, bank, number, 0});
               }
           });
}

// Selected table rows are link indices, because showLinks lists links in order. They are erased
// from the highest down, so no erasure shifts an index still to come: rows 1 and 3 are erased as
// 3, then 1.
void TestSetPanel::unlinkSelected() {
    const std::optional<std::pair<int, int>> at = current();
    if (!at || at->second < 0)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : links_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    std::sort(rows.rbegin(), rows.rend());
    change(tr("Unlink %1").arg(bank::counted(rows.size(), "question", "questions")), -1,
           [&](std::vector<bank::CategorySource>& categories) {
               std::vector<bank::LinkRecord>& links =
                   *(*categories[at->first].tests)[at->second].links;
               for (const int row : rows)
                   links.erase(links.begin() + row);
           });
}

} // namespace examtrainer::editor
