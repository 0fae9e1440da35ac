/*
 * Edits one question of the source model, the one named by shown_ as bank and row, or none.
 * refresh() copies that question from the model into the widgets, with signals blocked where
 * filling a widget would fire one. Each edit goes through store(), which copies the question,
 * applies the change and writes it back with a description and a merge key. Texts first pass
 * through stored(), which turns them into the tree's bytes with CRLF line ends; a text it cannot
 * store is not written, and problem() says why. The model's change signals drive refresh(), so
 * undo and edits from elsewhere show up in the form.
 */
#include "QuestionForm.h"

#include "BankError.h"
#include "BankImport.h"
#include "FigureListEditor.h"
#include "SourceModel.h"
#include "StoredText.h"
#include "TextField.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace examtrainer::editor {

namespace {

// Merge keys: the letters typed into one field are one step.
enum Field {
    // The answers take AnswerField plus 0 to 3, that is 4 to 7, which is why AreaField starts at
    // 8. Each field has its own key, so typing in two fields never merges into one step.
    LevelField = 1,
    PointsField,
    QuestionField,
    AnswerField,
    AreaField = 8,
    CommentsField
};

// The levels offered in the box; a stored level outside these is still shown, marked as never
// drawn.
const char* const kLevels[] = {"High", "Medium", "Low"};

// The largest picture file read to become a figure: far more than any figure the trainer shows
// (the conversion refuses those), yet never a file that would exhaust the memory.
constexpr qint64 kLargestPictureFile = 256LL * 1024 * 1024;

// An absent text shows as empty. CRLF becomes LF for the widget, and stored() puts the CRLF back
// on the way in.
QString shownField(const std::optional<std::string>& text) {
    QString shown = shownText(text.value_or(std::string()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

// The widgets must exist before layOut places them and before connectFields wires them.
// showQuestion(-1, -1) starts with no question, which disables every field.
QuestionForm::QuestionForm(bank::SourceModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("questionForm"));
    buildFields();
    QGroupBox* answersBox = buildAnswers();
    buildFigureLists();
    layOut(answersBox);
    connectFields();
    showQuestion(-1, -1);
}

// The title and the fields of the question's texts, level and points.
void QuestionForm::buildFields() {
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("questionTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setWordWrap(true);

    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("levelBox"));
    points_ = new TextField(QStringLiteral("pointsField"), this);
    points_->setSingleLine(true);
    points_->setDataField(true);
    points_->setToolTip(tr("The points of the question: a whole number from 1"));
    question_ = new TextField(QStringLiteral("questionField"), this);
    // Between three and six lines of the question show, plus room for the frame.
    question_->setMinimumHeight(question_->fontMetrics().lineSpacing() * 3 + 14);
    question_->setMaximumHeight(question_->fontMetrics().lineSpacing() * 6 + 14);
    area_ = new TextField(QStringLiteral("areaField"), this);
    area_->setSingleLine(true);
    area_->setDataField(true);
    area_->setTypographicQuotes(true);
    comments_ = new TextField(QStringLiteral("commentsField"), this);
    comments_->setDataField(true);
    comments_->setTypographicQuotes(true);
    comments_->setMinimumHeight(70);
}

// The four answers, each with the button that marks it correct.
QGroupBox* QuestionForm::buildAnswers() {
    auto* answersBox = new QGroupBox(tr("Answers (mark the correct one)"), this);
    answersBox->setToolTip(tr("Leave answer d) empty for a question of three answers"));
    auto* answersLayout = new QFormLayout(answersBox);
    keyGroup_ = new QButtonGroup(this);
    // Button ids 0 to 3 stand for keys "a" to "d"; the key handler turns the id back into the
    // letter.
    for (int i = 0; i < 4; ++i) {
        const QChar letter('A' + i);
        answers_[i] = new TextField(QStringLiteral("answer%1").arg(letter), answersBox);
        // Two lines show: answers are short, and the form keeps room for the rest.
        answers_[i]->setFixedHeight(answers_[i]->fontMetrics().lineSpacing() * 2 + 14);
        keys_[i] = new QRadioButton(QStringLiteral("%1)").arg(QChar('a' + i)), answersBox);
        keys_[i]->setObjectName(QStringLiteral("key%1").arg(letter));
        keys_[i]->setToolTip(tr("The correct answer"));
        keyGroup_->addButton(keys_[i], i);
        answersLayout->addRow(keys_[i], answers_[i]);
        connect(answers_[i], &TextField::edited, this,
                [this, i](const QString& text) { storeAnswer(i, text); });
    }
    return answersBox;
}

// The two figure lists and the box that puts the question on the disabled list.
void QuestionForm::buildFigureLists() {
    figures_ =
        new FigureListEditor(QStringLiteral("figureList"), tr("Figures of the question"), this);
    answerFigures_ = new FigureListEditor(QStringLiteral("answerFigureList"),
                                          tr("Figures of the answers (shown in the review)"), this);
    disabled_ = new QCheckBox(tr("Never drawn"), this);
    disabled_->setToolTip(tr("Put the question on the disabled list: no test draws it"));
    disabled_->setObjectName(QStringLiteral("disabledBox"));
}

void QuestionForm::layOut(QGroupBox* answersBox) {
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(disabled_);
    layout->addLayout(titleRow);
    auto* head = new QFormLayout;
    auto* levelAndPoints = new QHBoxLayout;
    levelAndPoints->addWidget(level_);
    auto* pointsLabel = new QLabel(tr("&Points:"), this);
    pointsLabel->setBuddy(points_);
    levelAndPoints->addWidget(pointsLabel);
    levelAndPoints->addWidget(points_);
    auto* levelLabel = new QLabel(tr("&Level:"), this);
    levelLabel->setBuddy(level_);
    head->addRow(levelLabel, levelAndPoints);
    auto* questionLabel = new QLabel(tr("&Question:"), this);
    questionLabel->setBuddy(question_);
    head->addRow(questionLabel, question_);
    layout->addLayout(head);
    layout->addWidget(answersBox);
    auto* tail = new QFormLayout;
    auto* areaLabel = new QLabel(tr("&Area of knowledge:"), this);
    areaLabel->setBuddy(area_);
    tail->addRow(areaLabel, area_);
    auto* commentsLabel = new QLabel(tr("&Background:"), this);
    commentsLabel->setBuddy(comments_);
    tail->addRow(commentsLabel, comments_);
    layout->addLayout(tail);
    auto* lists = new QHBoxLayout;
    lists->addWidget(figures_);
    lists->addWidget(answerFigures_);
    layout->addLayout(lists);
}

// Each field stores its edits in the model, and the form follows the model's changes.
void QuestionForm::connectFields() {
    // activated fires only when the user picks an item, not when refresh() fills the box. The
    // "(none)" item carries an empty QVariant, whose string is null, so picking it clears the
    // level.
    connect(level_, &QComboBox::activated, this, [this](int index) {
        const QString level = level_->itemData(index).toString();
        store(LevelField, tr("Level"), [&](bank::QuestionSource& q) {
            q.level = level.isNull() ? std::nullopt : std::optional(level.toStdString());
        });
    });
    connect(points_, &TextField::edited, this, [this](const QString& text) {
        storeText(PointsField, tr("Points"), text,
                  [](bank::QuestionSource& q, std::string t) { q.points = std::move(t); });
    });
    connect(question_, &TextField::edited, this, [this](const QString& text) {
        storeText(QuestionField, tr("Question text"), text,
                  [](bank::QuestionSource& q, std::string t) { q.question = std::move(t); });
    });
    connect(area_, &TextField::edited, this, [this](const QString& text) {
        storeText(AreaField, tr("Area of knowledge"), text,
                  [](bank::QuestionSource& q, std::string t) { q.area = std::move(t); });
    });
    connect(comments_, &TextField::edited, this, [this](const QString& text) {
        storeText(CommentsField, tr("Background text"), text,
                  [](bank::QuestionSource& q, std::string t) { q.comments = std::move(t); });
    });
    // Id 2, for example, stores the key "c". The merge key of -1 is also used for the figure lists
    // below.
    connect(keyGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        store(-1, tr("Correct answer"), [id](bank::QuestionSource& q) {
            q.key = std::string(1, static_cast<char>('a' + id));
        });
    });
    connect(disabled_, &QCheckBox::clicked, this, &QuestionForm::storeDisabled);
    // Both lists get the same three connections; the captured flag decides whether the answer
    // figures or the question's figures are stored.
    for (const bool answers : {false, true}) {
        FigureListEditor* list = answers ? answerFigures_ : figures_;
        connect(list, &FigureListEditor::namesEdited, this,
                [this, answers](const std::vector<std::string>& names) {
                    storeFigures(answers, names);
                });
        connect(list, &FigureListEditor::picturesGiven, this,
                [this, answers](const QList<QUrl>& files) { addPictures(answers, files); });
        connect(list, &FigureListEditor::figureOpened, this, &QuestionForm::figureOpened);
    }

    // A change to some other question leaves the form alone. Catalogue and bank changes always
    // refresh, since they may move or remove the shown question.
    connect(&model_, &bank::SourceModel::questionChanged, this, [this](int bank, int row) {
        if (shown_ && shown_->first == bank && shown_->second == row)
            refresh();
    });
    connect(&model_, &bank::SourceModel::catalogueChanged, this, &QuestionForm::refresh);
    connect(&model_, &bank::SourceModel::banksChanged, this, &QuestionForm::refresh);
}

// An index out of range, including -1, means no question is shown.
void QuestionForm::showQuestion(int bank, int row) {
    const bank::DataSource& source = model_.source();
    const bool exists = bank >= 0 && bank < static_cast<int>(source.banks.size()) && row >= 0 &&
                        row < static_cast<int>(source.banks[bank].questions.size());
    shown_ = exists ? std::optional(std::make_pair(bank, row)) : std::nullopt;
    refresh();
}

void QuestionForm::refresh() {
    // The model may have shrunk since showQuestion, for example after an undo, so the shown
    // question is checked again and forgotten if it is gone. shown_ only ever holds non-negative
    // indices, so only the upper bounds need checking.
    const bool exists =
        shown_ && shown_->first < static_cast<int>(model_.source().banks.size()) &&
        shown_->second < static_cast<int>(model_.source().banks[shown_->first].questions.size());
    if (!exists)
        shown_.reset();
    for (QWidget* field : std::initializer_list<QWidget*>{
             level_, points_, question_, area_, comments_, figures_, answerFigures_, disabled_})
        field->setEnabled(exists);
    for (int i = 0; i < 4; ++i) {
        answers_[i]->setEnabled(exists);
        keys_[i]->setEnabled(exists);
    }
    if (!exists) {
        title_->setText(tr("No question is chosen: pick one in the list, or add one with "
                           "Question > New Question."));
        for (TextField* field : {points_, question_, area_, comments_, answers_[0], answers_[1],
                                 answers_[2], answers_[3]})
            field->setText(QString());
        figures_->setNames({});
        answerFigures_->setNames({});
        return;
    }
    const bank::BankSource& b = model_.source().banks[shown_->first];
    const bank::QuestionSource& q = b.questions[shown_->second];
    title_->setText(tr("Question %1 of the bank %2").arg(q.number).arg(shownText(b.name)));

    {
        // The items are rebuilt each time, since an earlier question may have left an extra first
        // item. The blocker keeps clearing and refilling from reaching anything connected to the
        // box.
        const QSignalBlocker quiet(level_);
        level_->clear();
        for (const char* level : kLevels)
            level_->addItem(QString::fromLatin1(level), QString::fromLatin1(level));
        const QString level = q.level ? shownText(*q.level) : QString();
        // A level "Expert", for example, is not among kLevels, so the item "Expert (never drawn)",
        // with "Expert" as its data, goes first. A question with no level gets "(none)" with empty
        // data instead.
        int index = q.level ? level_->findData(level) : -1;
        if (index < 0) {
            // A level the trainer draws from no pool, or none at all: shown as it is.
            level_->insertItem(0, q.level ? tr("%1 (never drawn)").arg(level) : tr("(none)"),
                               q.level ? QVariant(level) : QVariant());
            index = 0;
        }
        level_->setCurrentIndex(index);
    }
    points_->setText(shownField(q.points));
    question_->setText(shownField(q.question));
    for (std::size_t i = 0; i < 4; ++i) {
        const bool has = q.answers && i < q.answers->size();
        answers_[i]->setText(has ? shownField((*q.answers)[i]) : QString());
    }
    const std::string key = q.key.value_or(std::string());
    // "b" gives 1. An empty key, "e" or "ab" gives -1, which checks no button.
    const int keyIndex = key.size() == 1 && key[0] >= 'a' && key[0] <= 'd' ? key[0] - 'a' : -1;
    {
        // A key that names no box (from a source written by hand) marks none.
        keyGroup_->setExclusive(false);
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker quiet(keys_[i]);
            keys_[i]->setChecked(i == keyIndex);
        }
        keyGroup_->setExclusive(true);
    }
    area_->setText(shownField(q.area));
    comments_->setText(shownField(q.comments));
    figures_->setNames(q.figures ? q.figures->names : std::vector<std::string>{});
    answerFigures_->setNames(q.answerFigures ? q.answerFigures->names : std::vector<std::string>{});
    // A question is shown as disabled when any record names its bank and number.
    bool disabled = false;
    for (const bank::DisabledRecord& record :
         model_.source().disabled.value_or(std::vector<bank::DisabledRecord>{}))
        disabled = disabled || (record.bank == b.name && record.question == q.number);
    const QSignalBlocker quiet(disabled_);
    disabled_->setChecked(disabled);
}

// Does nothing when no question is shown. The question is copied, changed and handed back whole,
// with what for the step's name and mergeKey for joining edits into one step.
void QuestionForm::store(int mergeKey, const QString& what,
                         const std::function<void(bank::QuestionSource&)>& change) {
    if (!shown_)
        return;
    bank::QuestionSource q = model_.question(shown_->first, shown_->second);
    change(q);
    model_.setQuestion(shown_->first, shown_->second, std::move(q), what, mergeKey);
}

// The widget holds LF, but the source keeps CRLF. When the conversion fails, the caller returns
// without storing, so the model keeps the last text that could be stored until the field is
// mended.
std::optional<std::string> QuestionForm::stored(const QString& text, const QString& field) {
    QString withLineEnds = text;
    withLineEnds.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::optional<std::string> bytes = storedText(withLineEnds);
    if (!bytes)
        emit problem(tr("The %1 holds a character that the tree's code page (%2) cannot hold; it "
                        "is marked, and the text is stored once it is mended.")
                         .arg(field, editedCodePageName()));
    return bytes;
}

void QuestionForm::storeText(
    int mergeKey, const QString& what, const QString& text,
    const std::function<void(bank::QuestionSource&, std::string)>& change) {
    // The lowered name reads inside the message, as in "the question text holds…".
    std::optional<std::string> bytes = stored(text, what.toLower());
    if (!bytes)
        return;
    store(mergeKey, what, [&](bank::QuestionSource& q) { change(q, std::move(*bytes)); });
}

// The answer texts carry their letter, as in "Answer c)", with a merge key for each letter.
void QuestionForm::storeAnswer(int index, const QString& text) {
    const QString what = tr("Answer %1)").arg(QChar('a' + index));
    std::optional<std::string> bytes = stored(text, what.toLower());
    if (!bytes)
        return;
    store(AnswerField + index, what, [&](bank::QuestionSource& q) {
        std::vector<std::optional<std::string>> answers =
            q.answers.value_or(std::vector<std::optional<std::string>>{});
        // Any edit makes at least three answers. For example, editing c) of a question with no
        // answers gives three empty answers with c) filled in; editing d) adds a fourth.
        if (answers.size() < 3)
            answers.resize(3, std::string());
        if (static_cast<std::size_t>(index) >= answers.size())
            answers.resize(static_cast<std::size_t>(index) + 1, std::string());
        answers[static_cast<std::size_t>(index)] = std::move(*bytes);
        // An empty answer d) makes a question of three answers.
        if (answers.size() == 4 && answers[3] && answers[3]->empty())
            answers.resize(3);
        q.answers = std::move(answers);
    });
}

// A list that already exists keeps its shortFile flag, and a new one starts with it false. An
// empty list of names removes the list.
void QuestionForm::storeFigures(bool answerFigures, const std::vector<std::string>& names) {
    store(-1, answerFigures ? tr("Answer figures") : tr("Figures"), [&](bank::QuestionSource& q) {
        std::optional<bank::FigureList>& list = answerFigures ? q.answerFigures : q.figures;
        if (names.empty()) {
            // A question without figures has no list file at all.
            list.reset();
            return;
        }
        const bool shortFile = list && list->shortFile;
        list = bank::FigureList{names, shortFile};
    });
}

// The records for this question are removed first, so checking the box twice never adds two
// records. It is added back only when disabled.
void QuestionForm::storeDisabled(bool disabled) {
    if (!shown_)
        return;
    const bank::BankSource& b = model_.source().banks[shown_->first];
    const int16_t number = b.questions[shown_->second].number;
    std::vector<bank::DisabledRecord> records =
        model_.source().disabled.value_or(std::vector<bank::DisabledRecord>{});
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const bank::DisabledRecord& r) {
                                     return r.bank == b.name && r.question == number;
                                 }),
                  records.end());
    if (disabled)
        records.push_back({number, b.name});
    // When nothing is left and the source never had a disabled list, it stays absent; a list that
    // existed is kept, even if empty.
    model_.setDisabled(records.empty() && !model_.source().disabled
                           ? std::nullopt
                           : std::optional(std::move(records)),
                       disabled ? tr("Never draw question %1").arg(number)
                                : tr("Draw question %1 again").arg(number));
}

// Starts from the current list of names. Each file is checked in turn: room in the list, readable,
// not too large, convertible. Each file that fails a check is reported and skipped, while the rest
// go on.
void QuestionForm::addPictures(bool answerFigures, const QList<QUrl>& files) {
    if (!shown_)
        return;
    const bank::QuestionSource& q = model_.question(shown_->first, shown_->second);
    std::vector<std::string> names =
        answerFigures ? (q.answerFigures ? q.answerFigures->names : std::vector<std::string>{})
                      : (q.figures ? q.figures->names : std::vector<std::string>{});
    QStringList problems;
    // Each picture goes into the store as it comes, so that the next is named beside it; the
    // pictures and the list are one step.
    bool begun = false;
    for (const QUrl& url : files) {
        const QString path = url.toLocalFile();
        const QString fileName = QFileInfo(path).fileName();
        // Once the list is full, each remaining file is reported on its own.
        if (names.size() >= tree::kFigureListFields) {
            problems << tr("%1: a figure list holds at most %2 figures")
                            .arg(fileName)
                            .arg(tree::kFigureListFields);
            continue;
        }
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            problems << tr("%1: the file cannot be read").arg(fileName);
            continue;
        }
        // That is 256 MiB, or 268,435,456 bytes.
        if (file.size() > kLargestPictureFile) {
            problems
                << tr("%1: the file is far larger than any figure the trainer shows").arg(fileName);
            continue;
        }
        std::string bytes;
        try {
            bytes = bank::storedFigure(fileName, file.readAll());
        } catch (const bank::BankError& error) {
            problems << tr("%1: %2").arg(fileName, QString::fromStdString(error.what()));
            continue;
        }
        // The name is chosen against the figures in the model, which already hold the pictures
        // stored earlier in this loop.
        const std::string name =
            bank::figureNameFor(model_.source().figures, fileName, bytes, editedCodePage());
        // The step begins only at the first picture that converts, so files that all fail leave no
        // empty step to undo.
        if (!begun) {
            model_.beginStep(tr("Add figures"));
            begun = true;
        }
        model_.setFigure(name, std::move(bytes));
        // A name already in the list is not added twice.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (begun) {
        // The list is stored before the step ends, so one Undo takes back the pictures and the
        // list together.
        storeFigures(answerFigures, names);
        model_.endStep();
    }
    // Reported after the step, so the pictures that did convert stay added even when some files
    // failed.
    if (!problems.isEmpty())
        emit problem(tr("Not every picture could become a figure:\n%1").arg(problems.join('\n')));
}

} // namespace examtrainer::editor
