#pragma once

#include "TagsPendingHost.h"
#include "platform/AreYouSureDialog.h"

namespace examtrainer {

// "Are you sure?" when Finish finds tagged questions (form Dialog2): "Cancel all Tags" clears
// every tag, "Revert to test" leaves them.
class TagsPendingDialog : public AreYouSureDialog {
    Q_OBJECT
public:
    explicit TagsPendingDialog(TagsPendingHost& host, QWidget* parent = nullptr);

private:
    TagsPendingHost& host_;
};

} // namespace examtrainer
