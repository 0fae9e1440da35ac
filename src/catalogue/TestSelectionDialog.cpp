/*
 * The start screen: a frameless window of fixed controls where the candidate picks a category,
 * then a test, and confirms with OK or a double-click. load shows the backdrop, reads the code
 * page and fills the combo box from the category list; picking a category reads that category's
 * test list. listedCategories_ and listedTests_ hold the name behind each combo index and list
 * row. Confirming reads the test's settings into the exam state, sets the allotted minutes and
 * asks the host to generate the test.
 */
#include "TestSelectionDialog.h"

#include "Backdrop.h"
#include "CatalogueFiles.h"
#include "LevelTable.h"
#include "TitlePicture.h"
#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/DataRoot.h"
#include "platform/Errors.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace examtrainer {

namespace {
constexpr uint32_t kWindowColour = 0x00FFC0C0;
} // namespace

TestSelectionDialog::TestSelectionDialog(ExamState& state, HostServices services,
                                         Backdrop& backdrop, TestSelectionHost& host,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), services_(services),
      backdrop_(backdrop), host_(host) {
    setObjectName(QStringLiteral("Dialog"));
    presentAs(this, WindowRole::Floating);
    setWindowTitle(QStringLiteral("Test Selection"));
    setBackground(this, bgrColor(kWindowColour));
    buildControls();
    refuseMinimising(this);
    refuseWindowManagerClose(this);
}

void TestSelectionDialog::buildControls() {
    resize(twipsToPixels(5610), twipsToPixels(8535));
    centreOnScreen(this);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    placeTwips(picture_, 240, 240, 5115, 2655);
    // Drawn for its box at the screen's own pixel density: it fills the box as a stretched picture
    // would, without a larger original and the label's scaled copies of it in memory.
    picture_->setPixmap(drawTitlePicture(picture_->size(), devicePixelRatioF()));

    auto* informationLine = new QLabel(QStringLiteral("Exam Trainer"), this);
    informationLine->setObjectName(QStringLiteral("Label1"));
    placeTwips(informationLine, 240, 3120, 5115, 495);
    informationLine->setAlignment(Qt::AlignCenter);
    informationLine->setFont(arial(20.25, true));
    setTextColour(informationLine, bgrColor(0x00C00000));

    auto* titleBlock = new QLabel(QStringLiteral("Pilot Licence\nTheory Examinations"), this);
    titleBlock->setObjectName(QStringLiteral("Text1"));
    placeTwips(titleBlock, 240, 3600, 5115, 855);
    titleBlock->setAlignment(Qt::AlignCenter);
    titleBlock->setFont(arial(15.75, true));

    auto* informationLines =
        new QLabel(QStringLiteral("Air law, meteorology, navigation, radiotelephony and more.\n"
                                  "Pick a category and a test, then click OK."),
                   this);
    informationLines->setObjectName(QStringLiteral("Label2"));
    placeTwips(informationLines, 240, 4440, 5115, 495);
    informationLines->setAlignment(Qt::AlignCenter);
    informationLines->setFont(arial(8.25));

    categoryCombo_ = new QComboBox(this);
    categoryCombo_->setObjectName(QStringLiteral("Combo1"));
    placeTwips(categoryCombo_, 840, 5040, 3975, 360);
    categoryCombo_->setFont(arial(9.75));
    categoryCombo_->setPlaceholderText(QStringLiteral("Select a Category"));
    // activated fires only on a pick by the user, so clearing the selection in load does not read
    // a test list.
    connect(categoryCombo_, &QComboBox::activated, this, &TestSelectionDialog::categoryPicked);

    testList_ = new QListWidget(this);
    testList_->setObjectName(QStringLiteral("List1"));
    placeTwips(testList_, 840, 5520, 3975, 2190);
    testList_->setFont(arial(9.75));
    connect(testList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The double-clicked test is the one confirmed, and the one generation reads as selected.
        testList_->setCurrentItem(item);
        confirmByDoubleClick();
    });

    endButton_ = new QPushButton(QStringLiteral("End"), this);
    endButton_->setObjectName(QStringLiteral("CancelButton"));
    placeTwips(endButton_, 840, 7920, 1095, 375);
    connect(endButton_, &QPushButton::clicked, this, &TestSelectionDialog::end);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    placeTwips(okButton_, 3000, 7920, 1815, 375);
    connect(okButton_, &QPushButton::clicked, this, &TestSelectionDialog::confirmByOk);
}

bool TestSelectionDialog::load() {
    // Sizing and showing the backdrop here, before anything is read, also starts its watch for the
    // first showing that openStartScreen checks through onScreen.
    backdrop_.coverScreen();
    const auto cannotStart = [this](const QString& what, const DataError& error) {
        services_.messages->showMessage(
            QStringLiteral("%1 could not be read, so the trainer cannot start.\n\n%2\n\n"
                           "C:\\Com\\ stands for the folder %3 (set EXAMTRAINER_DATA_ROOT to "
                           "use another).")
                .arg(what, fromAnsi(error.what()), dataRootFolder()));
        services_.messages->endProgram();
        return false;
    };
    // Every text of the tree is shown in its code page: a tree that names one we cannot read
    // would show every name and question wrong.
    try {
        readTreeCodePage();
    } catch (const DataError& error) {
        return cannotStart(QStringLiteral("The code page of the texts"), error);
    }
    try {
        readCategoryList(state_);
    } catch (const DataError& error) {
        return cannotStart(QStringLiteral("The list of test categories"), error);
    }
    // Both are rebuilt together so that combo index i always names listedCategories_[i].
    listedCategories_.clear();
    categoryCombo_->clear();
    // Names after the first empty one are not listed: "A", "B", "" gives two entries.
    for (const Text& name : state_.categoryNames) {
        if (name.empty())
            break;
        listedCategories_.push_back(name);
        categoryCombo_->addItem(displayedText(name));
    }
    // No category is chosen at first; the placeholder text shows instead.
    categoryCombo_->setCurrentIndex(-1);
    return true;
}

std::string TestSelectionDialog::selectedTestName() const {
    const int row = testList_->currentRow();
    const QListWidgetItem* item = testList_->currentItem();
    // A current row that is unselected, or beyond the listed names, counts as no choice.
    if (row < 0 || !item || !item->isSelected() || row >= static_cast<int>(listedTests_.size()))
        return {};
    return listedTests_[static_cast<std::size_t>(row)];
}

void TestSelectionDialog::categoryPicked(int index) {
    if (index < 0 || index >= static_cast<int>(listedCategories_.size()))
        return;
    const std::string& category = listedCategories_[static_cast<std::size_t>(index)];
    // A category of exactly this name reads no list and leaves the shown tests as they are.
    if (category == "Select primary area")
        return;
    try {
        readTestList(state_, category);
    } catch (const DataError&) {
        services_.messages->showMessage(
            QStringLiteral("There are no Tests entered for this Phase."));
        return;
    }
    // Cleared only after a successful read, so that row i names listedTests_[i].
    testList_->clear();
    listedTests_.clear();
    for (const Text& name : state_.testNames) {
        if (name.empty())
            break;
        listedTests_.push_back(name);
        testList_->addItem(displayedText(name));
    }
}

void TestSelectionDialog::confirmByOk() {
    backdrop_.coverScreen();
    // Empty when nothing is selected.
    if (selectedTestName().empty()) {
        services_.messages->showMessage(QStringLiteral("Click a test before clicking OK."));
        return;
    }
    confirm();
}

void TestSelectionDialog::confirmByDoubleClick() {
    // Without a selection, confirm returns silently, with no message.
    confirm();
}

void TestSelectionDialog::confirm() {
    const int categoryIndex = categoryCombo_->currentIndex();
    const std::string testName = selectedTestName();
    // Both a category and a selected test are needed; otherwise nothing happens.
    if (categoryIndex < 0 || testName.empty())
        return;
    const std::string category = listedCategories_[static_cast<std::size_t>(categoryIndex)];

    // The wait cursor is restored before each message below, so no message box waits under it.
    WaitCursor hourglass;
    try {
        // The settings, the drawing and the exam window's load read their files as one load.
        const DataRootScope scope;
        const TestSettings settings = readTestSettings(category, testName);
        storeTestSettings(state_, settings);
        state_.categoryName = category;
        // Derived from the level code that storeTestSettings has just stored.
        state_.allottedMinutes = allottedMinutesForConfirm(state_.levelCode);
        // On success the host hides this dialog and deletes it later, so it stays valid until this
        // method returns. A failure leaves the stored settings and category in the state until the
        // next confirmation overwrites them.
        host_.generateTest(testName);
    } catch (const DataError&) {
        // The start screen stays open for another choice instead of retrying the same test.
        hourglass.restore();
        services_.messages->showMessage(
            QStringLiteral("A Test-set has not been prepared for this test!"));
    } catch (const QuestionShortage& shortage) {
        hourglass.restore();
        services_.messages->showMessage(QString::fromLatin1(shortage.what()));
        services_.messages->endProgram();
    }
}

void TestSelectionDialog::end() {
    // "End" on the start screen ends the program directly.
    services_.messages->endProgram();
}

} // namespace examtrainer
