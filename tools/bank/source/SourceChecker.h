#pragma once

#include "CheckReport.h"
#include "FindingPlace.h"
#include "SourceModel.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace examtrainer::bank {

// A finding of the checker, with the part of the source it is about and the version of the
// source it was found in.
struct PlacedFinding {
    Finding finding;
    FindingPlace place;
    quint64 version = 0;
};

// Checks a source as it is edited, on a thread of its own, so that the window never waits for
// it: a moment after the last change it builds the tree in a folder of its own (writing only the
// files that changed), checks the questions that changed at once, and then the whole tree with
// its drawings. A whole check still running when the source changes again is given up and
// started afresh. Every result keeps the version of the source it was found in.
class SourceChecker : public QObject {
    Q_OBJECT
public:
    explicit SourceChecker(SourceModel& model, QObject* parent = nullptr);
    ~SourceChecker() override;

    // How long after the last change the check starts; 0 checks at once.
    void setDelay(int milliseconds) { delay_.setInterval(milliseconds); }
    // How often the whole check draws each test set.
    void setDrawings(int drawings) { drawingCount_ = drawings; }
    // Starts checking what changed now, without the delay.
    void checkNow();

    // The findings known now: those of the last whole check, and for the questions changed since,
    // those of their own check.
    const std::vector<PlacedFinding>& findings() const { return merged_; }
    // The version of the source the last whole check was made of; 0 before the first.
    quint64 checkedVersion() const { return fullVersion_; }
    // The drawings of the last whole check.
    const std::vector<DrawingSummary>& drawings() const { return drawingSummaries_; }
    // A check is running or waiting to run.
    bool isChecking() const { return checking_; }
    // The worst finding about a question: its own files and the figures it shows.
    std::optional<Severity> worstFor(const QuestionKey& key) const;

    // Draws one test set of the source as it stands now, on the checker's thread, ahead of any
    // check; predicted() brings the result.
    void predict(const std::string& category, const std::string& test);

signals:
    void findingsChanged();
    void checkingChanged(bool checking);
    void predicted(quint64 version, const examtrainer::bank::DrawingSummary& summary);

private:
    class Worker;
    struct Job;
    struct Result;

    void startCheck();
    void take(const Result& result);
    void merge();
    void setChecking(bool checking);

    SourceModel& model_;
    QTimer delay_;
    int drawingCount_ = 200;
    bool allFigures_ = true;
    bool checking_ = false;
    // Counts the checks started; the thread names the last one it took when it falls idle.
    quint64 serial_ = 0;

    quint64 fullVersion_ = 0;
    std::vector<PlacedFinding> full_;
    std::vector<DrawingSummary> drawingSummaries_;
    // Findings of questions checked on their own since the last whole check.
    std::map<QuestionKey, std::pair<quint64, std::vector<PlacedFinding>>> questions_;
    // Why the source could not be built, when it could not; with the version.
    std::optional<PlacedFinding> buildFailure_;
    std::vector<PlacedFinding> merged_;
    std::map<QuestionKey, Severity> worst_;

    std::unique_ptr<Worker> worker_;
};

} // namespace examtrainer::bank
