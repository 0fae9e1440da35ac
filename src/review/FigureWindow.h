#pragma once

#include "FigureLists.h"
#include "FigureWindowHost.h"
#include "platform/HostServices.h"
#include "state/ExamState.h"

#include <QPoint>
#include <QWidget>
#include <optional>

class QLabel;

namespace examtrainer {

// One figure of a question (form Form4, caption "Figure"): a picture at its natural size in a
// window that takes the picture's size. It floats above the exam and review windows and lives
// until the candidate closes it.
class FigureWindow : public QWidget {
    Q_OBJECT
public:
    // host is told when the candidate closes the window; a window with none is only hidden.
    FigureWindow(ExamState& state, HostServices services, FigureWindowHost* host,
                 QWidget* parent = nullptr);

    // Shows the figure that the entry for field of list names, replacing what was shown.
    // A figure that cannot be shown is named in a sentence in place of the picture.
    void showFigure(FigureList list, int field);

    // The sentence shown in place of a picture; empty while a picture shows.
    QString notice() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showNotice(const QString& sentence);
    // The size of a new figure, at the window's normal place.
    void takeSize(int widthTwips, int heightTwips);

    ExamState& state_;
    HostServices services_;
    FigureWindowHost* host_;
    QLabel* image_ = nullptr;
    // Where the window stood before the pick that ended its maximised or minimised state.
    std::optional<QPoint> normalPlace_;
};

} // namespace examtrainer
