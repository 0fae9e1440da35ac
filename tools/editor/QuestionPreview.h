#pragma once

#include "DataSource.h"
#include "PreviewServices.h"
#include "platform/MemoryTree.h"
#include "review/FigureLists.h"
#include "review/FigureWindow.h"
#include "state/ExamState.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace examtrainer {
class ExamWindow;
class ReferenceWindow;
} // namespace examtrainer

namespace examtrainer::editor {

class PreviewImage;

// The question being edited as the candidate sees it: drawn by the trainer's own exam and review
// windows, at their own twips and fonts, from a tree of that one question built in memory, and
// shown here as images, scaled down as a whole to fit. The windows never come on the screen;
// their figure lists open the trainer's own figure window. It follows every change, a moment
// after the last.
class QuestionPreview : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPreview(QWidget* parent = nullptr);
    ~QuestionPreview() override;

    // Shows a question of bank, with the figures of the store it names, under the title of a
    // test. Drawn a moment later; renderNow draws at once.
    void showQuestion(const bank::QuestionSource& question, const std::string& bank,
                      const std::map<std::string, bank::FileContent>& figures,
                      const std::string& testName);
    void clear();
    void renderNow();

    // The code page the source says its texts are in (nothing: the default one).
    void setCodePage(std::optional<CodePage> page) { codePage_ = page; }

    // The answer box the correct answer shows in: -1 the key's own box (the default), 0 to 3 the
    // boxes a) to d).
    void setPlacement(int box);

    // The windows as drawn; a null image with a notice when the trainer would show none.
    QImage examImage() const;
    QImage reviewImage() const;
    QString examNotice() const;
    QString reviewNotice() const;

    // Opens the figure of a list of the question shown, as a pick in that list does.
    void openFigure(FigureList list, int field);
    // Opens the figure of that name from whichever list of the question names it.
    void openFigureNamed(const std::string& name);

    ExamWindow* examWindow() const { return exam_.get(); }
    ReferenceWindow* reviewWindow() const { return review_.get(); }
    FigureWindow* figureWindow() const { return figure_; }

private:
    void render();
    void renderExam();
    void renderReview();
    void pickFigure(QWidget* window, QPoint point, QPoint global);
    bool onFigureList(QWidget* window, QPoint point) const;

    std::unique_ptr<ExamState> state_ = std::make_unique<ExamState>();
    QuietMessages messages_;
    PlacementRandom placement_;
    DesignScreen screen_;
    QtFigurePictures pictures_;
    PreviewHost host_;
    std::unique_ptr<ExamWindow> exam_;
    std::unique_ptr<ReferenceWindow> review_;
    // A window of the editor's own, deleted with it or with the preview, whichever goes first.
    QPointer<FigureWindow> figure_;

    // The question's tree, kept for the figure window, which reads its figure when picked.
    MemoryTree tree_;
    std::optional<bank::QuestionSource> question_;
    std::string bank_;
    std::map<std::string, bank::FileContent> figures_;
    std::string testName_;
    int placementBox_ = -1;
    std::optional<CodePage> codePage_;
    QTimer later_;

    QTabWidget* tabs_ = nullptr;
    PreviewImage* examView_ = nullptr;
    PreviewImage* reviewView_ = nullptr;
    QComboBox* placementChoice_ = nullptr;
    QCheckBox* actualSize_ = nullptr;
};

} // namespace examtrainer::editor
