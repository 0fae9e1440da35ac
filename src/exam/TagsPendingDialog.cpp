#include "TagsPendingDialog.h"

#include "platform/WindowGuards.h"

#include <QPushButton>

namespace examtrainer {

TagsPendingDialog::TagsPendingDialog(TagsPendingHost& host, QWidget* parent)
    : AreYouSureDialog(
          {.form = "Dialog2",
           .title = "Dialog Caption",
           .frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
           .size = {3960, 2595},
           .fixedSize = true,
           .left = 240},
          parent),
      host_(host) {
    QPushButton* cancelTags =
        addButton("OKButton", QStringLiteral("Cancel all Tags"), {2160, 2040, 1575, 375}, false);
    connect(cancelTags, &QPushButton::clicked, this, [this] {
        host_.cancelAllTags();
        hide();
    });
    addRevertButton({240, 2040, 1695, 375});

    // Its close box hides it, as "Revert to test" does; it has no minimise box.
    refuseMinimising(this);
}

} // namespace examtrainer
