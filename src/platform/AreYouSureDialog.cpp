/*
 * Builds the window shared by the "Are you sure?" dialogs. The constructor sizes and centres it
 * from a Design, then adds the question label and the message label. Subclasses add their buttons
 * through addButton or addRevertButton. setMessage and message read and write the one kept label.
 */
#include "AreYouSureDialog.h"

#include "Twips.h"
#include "WindowStacking.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace examtrainer {

AreYouSureDialog::AreYouSureDialog(const Design& design, QWidget* parent)
    : QWidget(parent, Qt::Window | design.frame) {
    setObjectName(QString::fromLatin1(design.form));
    presentAs(this, WindowRole::Floating);
    setWindowTitle(QString::fromLatin1(design.title));
    const QSize size(twipsToPixels(design.size.width()), twipsToPixels(design.size.height()));
    // A fixed size also removes resizing; otherwise the size is only the starting one.
    if (design.fixedSize)
        setFixedSize(size);
    else
        resize(size);
    // Centring comes after sizing, so it works from the window's final size.
    centreOnScreen(this);

    auto* question = new QLabel(QStringLiteral("Are you sure?"), this);
    question->setObjectName(QStringLiteral("Label1"));
    placeTwips(question, design.left, 120, 3495, 495);
    question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    question->setFont(arial(18, true));
    setTextColour(question, bgrColor(0x000000C0));

    // Kept as a member because setMessage and message reach it after construction.
    messageBox_ = new QLabel(this);
    messageBox_->setObjectName(QStringLiteral("Text1"));
    placeTwips(messageBox_, design.left, 840, 3375, 975);
    messageBox_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageBox_->setWordWrap(true);
    messageBox_->setFont(arial(9));
    setBackground(messageBox_, QApplication::palette().color(QPalette::Button));
    setTextColour(messageBox_, bgrColor(0x00004080));
}

// The button is returned so that the subclass can connect its clicked signal.
QPushButton* AreYouSureDialog::addButton(const char* name, const QString& text, QRect twips,
                                         bool bold) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    placeTwips(button, twips.x(), twips.y(), twips.width(), twips.height());
    button->setFont(arial(9.75, bold));
    return button;
}

void AreYouSureDialog::addRevertButton(QRect twips) {
    QPushButton* revert = addButton("CancelButton", QStringLiteral("Revert to test"), twips, true);
    // Only hides the window, so the same dialog and its message can be shown again.
    connect(revert, &QPushButton::clicked, this, &QWidget::hide);
}

void AreYouSureDialog::setMessage(const QString& text) {
    messageBox_->setText(text);
}

QString AreYouSureDialog::message() const {
    return messageBox_->text();
}

} // namespace examtrainer
