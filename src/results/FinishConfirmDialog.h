#pragma once

#include "FinishConfirmHost.h"
#include "platform/AreYouSureDialog.h"

namespace examtrainer {

// "Are you sure?" before the result (form Dialog1), telling the candidate the minutes still to
// go: "Get Result" or "Revert to test". The clock keeps running meanwhile.
class FinishConfirmDialog : public AreYouSureDialog {
    Q_OBJECT
public:
    explicit FinishConfirmDialog(FinishConfirmHost& host, QWidget* parent = nullptr);

private:
    FinishConfirmHost& host_;
};

} // namespace examtrainer
