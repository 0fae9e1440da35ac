#pragma once

#include "FindingPlace.h"
#include "SourceModelFwd.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace examtrainer::editor {

// The checker's findings, one a line: what it is about, the sentence, the file of the built tree.
// Activating one opens its question or test set. Findings from an older version of the source
// than the one edited say so.
class FindingsPanel : public QWidget {
    Q_OBJECT
public:
    FindingsPanel(bank::SourceModel& model, bank::SourceChecker& checker,
                  QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }

signals:
    void opened(const examtrainer::bank::FindingPlace& place);

private:
    void refill();
    void updateStatus();
    void markOlder();

    bank::SourceModel& model_;
    bank::SourceChecker& checker_;
    QLabel* status_ = nullptr;
    QPushButton* checkNow_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

// Where a finding is, in a few words: "Radio 12", "Private Pilot / Air Law 1".
QString placeName(const bank::FindingPlace& place);

} // namespace examtrainer::editor
