/*
 * Builds the frameless finish confirmation on the shared are-you-sure dialog, with a revert button
 * and a "Get Result" button that passes the choice to the host, and puts the dialog back whenever
 * it is minimised.
 */
#include "FinishConfirmDialog.h"

#include "platform/WindowGuards.h"

#include <QPushButton>

namespace examtrainer {

FinishConfirmDialog::FinishConfirmDialog(FinishConfirmHost& host, QWidget* parent)
    : AreYouSureDialog({.form = "Dialog1",
                        .title = "Dialog1",
                        .frame = Qt::FramelessWindowHint,
                        .size = {3720, 2505},
                        .fixedSize = false,
                        .left = 120},
                       parent),
      host_(host) {
    addRevertButton({120, 2040, 1815, 375});
    QPushButton* result =
        addButton("OKButton", QStringLiteral("Get Result"), {2280, 2040, 1215, 375}, false);
    connect(result, &QPushButton::clicked, this, [this] { host_.getResult(); });
    // Being frameless, it has no minimise box, so a minimised dialog would leave the candidate
    // nothing to click to bring it back.
    refuseMinimising(this);
}

} // namespace examtrainer
