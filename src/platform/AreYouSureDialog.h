#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;

namespace examtrainer {

// The design's two "Are you sure?" dialogs: the question in red over a message box, and two
// buttons below, one of them "Revert to test", which only hides the dialog. Shown without
// blocking the exam. What tells them apart is their form, their frame and their other button.
class AreYouSureDialog : public QWidget {
    Q_OBJECT
public:
    void setMessage(const QString& text);
    QString message() const;

protected:
    struct Design {
        const char* form;
        const char* title;
        Qt::WindowFlags frame;
        // In twips; a fixed size also takes the resizing away.
        QSize size;
        bool fixedSize;
        // The left edge of the question and the message box.
        int left;
    };
    AreYouSureDialog(const Design& design, QWidget* parent);

    QPushButton* addButton(const char* name, const QString& text, QRect twips, bool bold);
    void addRevertButton(QRect twips);

private:
    QLabel* messageBox_ = nullptr;
};

} // namespace examtrainer
