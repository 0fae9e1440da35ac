#pragma once

#include "DataSource.h"
#include "SourceModelFwd.h"

#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace examtrainer::editor {

class FigureListEditor;
class TextField;

// One question's fields: its text, three or four answers, the key, points, level, area of
// knowledge, background text and its two figure lists, and whether it is never drawn. Every
// change goes to the source model at once, as one step per field typed into.
class QuestionForm : public QWidget {
    Q_OBJECT
public:
    explicit QuestionForm(bank::SourceModel& model, QWidget* parent = nullptr);

    // Shows the question at bank and row; nothing (and every field disabled) for -1.
    void showQuestion(int bank, int row);
    std::optional<std::pair<int, int>> shown() const { return shown_; }

    // Makes the picture files figures of the store and adds them to the question's figure list
    // (or its answer figure list), as one step. Pictures are converted as import converts them;
    // one that cannot be a figure is named in a message and left out.
    void addPictures(bool answerFigures, const QList<QUrl>& files);

    FigureListEditor* figureList() const { return figures_; }
    FigureListEditor* answerFigureList() const { return answerFigures_; }

signals:
    // A figure of the question's lists to be shown.
    void figureOpened(const std::string& name);
    // Something the author should know about a change that could not be made in full.
    void problem(const QString& text);

private:
    void buildFields();
    QGroupBox* buildAnswers();
    void buildFigureLists();
    void layOut(QGroupBox* answersBox);
    void connectFields();
    void refresh();
    void store(int mergeKey, const QString& what,
               const std::function<void(bank::QuestionSource&)>& change);
    // A text as a field stores it: line ends as the trainer's files have them.
    std::optional<std::string> stored(const QString& text, const QString& field);
    void storeText(int mergeKey, const QString& what, const QString& text,
                   const std::function<void(bank::QuestionSource&, std::string)>& change);
    void storeAnswer(int index, const QString& text);
    void storeFigures(bool answerFigures, const std::vector<std::string>& names);
    void storeDisabled(bool disabled);

    bank::SourceModel& model_;
    std::optional<std::pair<int, int>> shown_;

    QLabel* title_ = nullptr;
    QComboBox* level_ = nullptr;
    TextField* points_ = nullptr;
    TextField* question_ = nullptr;
    std::array<TextField*, 4> answers_{};
    std::array<QRadioButton*, 4> keys_{};
    QButtonGroup* keyGroup_ = nullptr;
    TextField* area_ = nullptr;
    TextField* comments_ = nullptr;
    FigureListEditor* figures_ = nullptr;
    FigureListEditor* answerFigures_ = nullptr;
    QCheckBox* disabled_ = nullptr;
};

} // namespace examtrainer::editor
