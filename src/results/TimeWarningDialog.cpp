/*
 * A frameless floating window with a fixed five-minute warning and an OK button; OK only hides it,
 * so the same window can be shown again, and minimising it is refused.
 */
#include "TimeWarningDialog.h"

#include "platform/Twips.h"
#include "platform/WindowGuards.h"
#include "platform/WindowStacking.h"

#include <QLabel>
#include <QPushButton>

namespace examtrainer {

TimeWarningDialog::TimeWarningDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Dialog4"));
    setWindowTitle(QStringLiteral("Dialog4"));
    presentAs(this, WindowRole::Floating);
    // The window's own place and size are given in twips, like its controls.
    setGeometry(twipsRect(2715, 3360, 3405, 1590));

    auto* warning =
        new QLabel(QStringLiteral("You have 5 minutes of your allotted time left!"), this);
    warning->setObjectName(QStringLiteral("Label1"));
    placeTwips(warning, 240, 240, 2895, 615);
    warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warning->setWordWrap(true);
    warning->setFont(arial(9.75));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    placeTwips(ok, 1080, 960, 1215, 375);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    refuseMinimising(this);
}

} // namespace examtrainer
