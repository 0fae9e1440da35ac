/*
 * Checks the source being edited in the background. SourceChecker, on the window's thread, waits
 * for 500 ms of quiet after the model changes, packs what changed into a Job and posts it to a
 * Worker thread. The worker keeps its own copy of the source, rewrites only the changed files of
 * the built tree in a temporary folder, checks the changed questions alone and then the whole
 * tree, and posts each Result back to take through a queued call. take keeps the newest whole
 * check, newer per-question results and any build failure, each tagged with the model version it
 * came from, and merge combines them into one list and a worst severity per question. A newly
 * posted job or prediction makes a running whole check give up at its next progress call.
 */
#include "SourceChecker.h"

#include "BankError.h"
#include "DrawPrediction.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "platform/AnsiText.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace examtrainer::bank {

namespace {

// Thrown from the check's progress to give up a whole check that a newer one has overtaken.
struct Overtaken {};

// Tree paths are code-page bytes with backslashes: "A\B.txt" under root R becomes "R/A/B.txt".
QString hostPathIn(const QString& root, const std::string& treePath, CodePage page) {
    QString path = fromAnsi(treePath, page);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root + QLatin1Char('/') + path;
}

// sync compares this hash of a file's bytes with the one remembered for its path to tell whether
// the file must be written again.
std::size_t digest(const std::string& bytes) {
    return std::hash<std::string_view>()(bytes);
}

// A source that cannot be built names the question at fault, when it is one: that is where the
// author mends it.
PlacedFinding buildFailure(const std::string& what, quint64 version, CodePage page) {
    PlacedFinding placed;
    placed.version = version;
    placed.finding.severity = Severity::Error;
    placed.finding.message =
        QStringLiteral("The source cannot be built: %1.").arg(fromAnsi(what, page));
    // A message such as `bank "Physics", question 12: ...` places the failure on question 12 of
    // that bank; any other message leaves the place Other.
    static const QRegularExpression question(QStringLiteral("^bank \"(.*)\", question (-?\\d+)"));
    const QRegularExpressionMatch match = question.match(fromAnsi(what, page));
    if (match.hasMatch()) {
        placed.place.kind = FindingPlace::Kind::Question;
        placed.place.bank = toAnsi(match.captured(1), page).value_or(std::string());
        placed.place.question = static_cast<int16_t>(match.captured(2).toInt());
    }
    return placed;
}

// Place and version are not compared: two findings on the same file with the same severity and
// message count as one.
bool sameFinding(const Finding& a, const Finding& b) {
    return a.file == b.file && a.severity == b.severity && a.message == b.message;
}

} // namespace

struct SourceChecker::Job {
    // The model's version, which every finding of the job carries, so that take can order results.
    quint64 version = 0;
    // Counts jobs in the order they are posted; an Idle result carries the serial of the last job
    // taken, and only that of the last one posted ends the checking state.
    quint64 serial = 0;
    // The whole source without its figures, when everything is to be taken anew. Otherwise only
    // what changed comes, so that a change of one question copies one question: the catalogue and
    // the disabled list when they changed, and the questions changed (nothing for one taken out).
    std::optional<DataSource> whole;
    std::optional<std::vector<CategorySource>> categories;
    // The outer optional is empty when the disabled list did not change; the inner one is empty
    // when the source has none.
    std::optional<std::optional<std::vector<DisabledRecord>>> disabled;
    std::map<QuestionKey, std::optional<QuestionSource>> changed;
    // Figures changed since the last job: their bytes, or nothing for a figure taken out.
    std::map<std::string, std::optional<FileContent>> figures;
    // The figures given are all the source has; any other the thread knows is gone.
    bool allFigures = false;
    // Questions to check on their own ahead of the whole check.
    std::set<QuestionKey> questions;
};

namespace {

// Brings a source up to date with what a job brings, the job's changes given up to it.
void takeChanges(DataSource& source, std::optional<std::vector<CategorySource>>& categories,
                 std::optional<std::optional<std::vector<DisabledRecord>>>& disabled,
                 std::map<QuestionKey, std::optional<QuestionSource>>& changed) {
    if (categories)
        source.categories = std::move(*categories);
    if (disabled)
        source.disabled = std::move(*disabled);
    // A question whose bank the source lacks is dropped. Removing a question that is not there
    // does nothing; a known one is replaced in place, and a new one is added at the end of its
    // bank.
    for (auto& [key, question] : changed) {
        // A lambda may not capture a structured binding before C++20 as clang 14 reads it.
        const std::string& bankName = key.first;
        const auto bank = std::find_if(source.banks.begin(), source.banks.end(),
                                       [&](const BankSource& b) { return b.name == bankName; });
        if (bank == source.banks.end())
            continue;
        const int16_t number = key.second;
        const auto at = std::find_if(bank->questions.begin(), bank->questions.end(),
                                     [&](const QuestionSource& q) { return q.number == number; });
        if (!question) {
            if (at != bank->questions.end())
                bank->questions.erase(at);
        } else if (at != bank->questions.end()) {
            *at = std::move(*question);
        } else {
            bank->questions.push_back(std::move(*question));
        }
    }
    // The job is left carrying none of the changes just taken.
    categories.reset();
    disabled.reset();
    changed.clear();
}

} // namespace

struct SourceChecker::Result {
    // Questions carries per-question findings, Whole the full check and its drawings, BuildFailure
    // a single finding, Idle only a serial, and Prediction a single drawing summary.
    enum class Kind { Questions, Whole, BuildFailure, Idle, Prediction };
    Kind kind = Kind::Idle;
    quint64 version = 0;
    quint64 serial = 0;
    std::map<QuestionKey, std::vector<PlacedFinding>> questions;
    std::vector<PlacedFinding> findings;
    std::vector<DrawingSummary> drawings;
};

// The checker's thread: it takes the newest job, builds and checks, and posts what it found back
// to the window's thread.
class SourceChecker::Worker {
public:
    // The tree is written under "Com" inside a temporary folder that goes with the worker. The
    // thread starts last, once the root it writes to exists.
    explicit Worker(SourceChecker& owner) : owner_(owner) {
        root_ = folder_.filePath(QStringLiteral("Com"));
        QDir().mkpath(root_);
        thread_ = std::thread([this] { loop(); });
    }

    // The flags are set under the lock so that a waiting loop wakes and a running whole check
    // gives up at its next progress call; join waits for the thread before the members it uses go
    // away.
    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
            overtaken_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            if (pending_) {
                // The waiting job was never started: what it was to bring along comes too.
                if (!job.allFigures) {
                    for (auto& [name, bytes] : job.figures)
                        pending_->figures[name] = std::move(bytes);
                    job.figures = std::move(pending_->figures);
                    job.allFigures = pending_->allFigures;
                }
                // The questions to check alone are the union of both jobs'.
                job.questions.insert(pending_->questions.begin(), pending_->questions.end());
                // When only the waiting job carries a whole source, the new changes are applied to
                // it, and the new job carries the result. When the new job is whole, the waiting
                // changes are dropped.
                if (!job.whole && pending_->whole) {
                    takeChanges(*pending_->whole, job.categories, job.disabled, job.changed);
                    job.whole = std::move(pending_->whole);
                } else if (!job.whole) {
                    // When neither is whole, the newer catalogue and disabled list win, and the
                    // older ones are kept only when the new job has none. std::map::merge keeps
                    // the new job's entry for a question that both jobs changed.
                    if (!job.categories)
                        job.categories = std::move(pending_->categories);
                    if (!job.disabled)
                        job.disabled = std::move(pending_->disabled);
                    job.changed.merge(pending_->changed);
                }
            }
            pending_ = std::move(job);
            // A whole check already running stops, since its result would be out of date.
            overtaken_ = true;
        }
        wake_.notify_one();
    }

    void predict(quint64 version, DataSource source, std::string category, std::string test,
                 int drawings) {
        {
            // Only the latest prediction waits; one still waiting is replaced.
            const std::lock_guard lock(mutex_);
            prediction_ = Prediction{version, std::move(source), std::move(category),
                                     std::move(test), drawings};
            overtaken_ = true;
        }
        wake_.notify_one();
    }

    // Atomic: set from the window's thread, read by the worker's thread when run sets up the
    // check.
    void setDrawings(int drawings) { drawings_ = drawings; }

private:
    struct Prediction {
        quint64 version;
        DataSource source;
        std::string category;
        std::string test;
        int drawings;
    };

    void loop() {
        for (;;) {
            std::unique_lock lock(mutex_);
            // Idle is sent each time the thread is about to wait with nothing queued.
            if (!pending_ && !prediction_ && !stop_)
                send(Result{Result::Kind::Idle, 0, lastSerial_, {}, {}, {}});
            wake_.wait(lock, [this] { return stop_ || pending_ || prediction_; });
            if (stop_)
                return;
            // A prediction is served before a job.
            if (prediction_) {
                Prediction prediction = std::move(*prediction_);
                prediction_.reset();
                // After a prediction, the flag stays set only when a job is waiting, so the check
                // that runs next is not stopped by the prediction.
                overtaken_ = pending_.has_value();
                lock.unlock();
                Result result;
                result.kind = Result::Kind::Prediction;
                result.version = prediction.version;
                result.drawings.push_back(predictDrawings(prediction.source, prediction.category,
                                                          prediction.test, prediction.drawings));
                send(std::move(result));
                continue;
            }
            Job job = std::move(*pending_);
            pending_.reset();
            overtaken_ = false;
            // Remembered under the lock for the Idle sent once this job is done.
            lastSerial_ = job.serial;
            lock.unlock();
            run(std::move(job));
        }
    }

    void send(Result result) {
        // The queued call runs take on the owner's thread, with the result moved into the call.
        SourceChecker* owner = &owner_;
        QMetaObject::invokeMethod(
            owner, [owner, result = std::move(result)] { owner->take(result); },
            Qt::QueuedConnection);
    }

    void failed(const std::string& what, const Job& job) {
        Result result;
        result.kind = Result::Kind::BuildFailure;
        result.version = job.version;
        result.findings.push_back(buildFailure(what, job.version, codePageOf(source_)));
        send(std::move(result));
    }

    void writeFigures(const Job& job) {
        // Resending every figure starts from an empty figure folder and forgets earlier figure
        // faults.
        if (job.allFigures) {
            QDir(root_ + QLatin1Char('/') + QLatin1String(tree::kFigureStoreFolder))
                .removeRecursively();
            figureProblems_.clear();
        }
        for (const auto& [name, bytes] : job.figures) {
            // The worker's source holds no figures, so each figure is written here, one at a time.
            // Its old file is removed first, and its old fault is forgotten. A figure taken out
            // ends there.
            const std::string path = tree::belowRoot(tree::figureFile(name));
            QFile::remove(hostPathIn(root_, path, codePageOf(source_)));
            figureProblems_.erase(name);
            if (!bytes)
                continue;
            // A figure is built from a source that holds only it. A figure that fails is
            // remembered by name until it changes or is taken out.
            try {
                DataSource one;
                one.figures.emplace(name, *bytes);
                const TreeFiles built = buildTreeFiles(one);
                writeFilesInto({{path, built.at(path)}}, root_, codePageOf(source_));
            } catch (const std::exception& error) {
                figureProblems_[name] = error.what();
            }
        }
    }

    // Writes what changed since the last job, and removes what is no longer built.
    void sync(const TreeFiles& files, CodePage page) {
        TreeFiles changed;
        for (const auto& [path, content] : files) {
            const std::size_t d = digest(content.bytes());
            const auto known = written_.find(path);
            // A path that is new, or whose bytes hash differently, is written again.
            if (known == written_.end() || known->second != d) {
                // Files are only ever written new: the old one goes first.
                if (known != written_.end())
                    QFile::remove(hostPathIn(root_, path, page));
                changed.emplace(path, content);
                written_[path] = d;
            }
        }
        // Paths written before but no longer built are removed. Figures never enter written_, so
        // they are left alone here.
        for (auto it = written_.begin(); it != written_.end();) {
            if (files.count(it->first) == 0) {
                QFile::remove(hostPathIn(root_, it->first, page));
                it = written_.erase(it);
            } else {
                ++it;
            }
        }
        writeFilesInto(changed, root_, page);
    }

    void checkQuestionsOnTheirOwn(const Job& job) {
        std::map<std::string, std::vector<int16_t>> byBank;
        Result result;
        result.kind = Result::Kind::Questions;
        result.version = job.version;
        for (const QuestionKey& key : job.questions) {
            // Each question asked for gets an entry, even an empty one, so that take replaces the
            // earlier findings of a question that is now clean or was taken out.
            result.questions[key];
            // Only questions still in the source are checked, grouped by bank.
            for (const BankSource& bank : source_.banks) {
                if (bank.name != key.first)
                    continue;
                for (const QuestionSource& q : bank.questions) {
                    if (q.number == key.second)
                        byBank[key.first].push_back(key.second);
                }
            }
        }
        for (const auto& entry : byBank) {
            const std::string& bank = entry.first;
            const std::vector<int16_t>& numbers = entry.second;
            const CheckReport report = checkQuestions(root_, bank, numbers);
            for (const Finding& finding : report.findings()) {
                PlacedFinding placed{finding, placeOfFinding(finding.file, source_), job.version};
                // A finding placed on a question goes to that question.
                if (placed.place.kind == FindingPlace::Kind::Question) {
                    result.questions[{placed.place.bank, placed.place.question}].push_back(placed);
                    continue;
                }
                // A figure's fault belongs to each question checked here that shows it.
                for (const int16_t number : numbers) {
                    // The bank is surely found: its name came from source_ above.
                    const auto at =
                        std::find_if(source_.banks.begin(), source_.banks.end(),
                                     [&](const BankSource& b) { return b.name == bank; });
                    for (const QuestionSource& q : at->questions) {
                        const std::vector<std::string> shown = SourceModel::figuresShownBy(q);
                        if (q.number == number && std::find(shown.begin(), shown.end(),
                                                            placed.place.figure) != shown.end())
                            result.questions[{bank, number}].push_back(placed);
                    }
                }
            }
        }
        send(std::move(result));
    }

    void run(Job job) {
        // The changes are applied first, then the figures are written, and only then is the tree
        // built and synced. A figure fault fails the build after the figure folder is brought up
        // to date.
        if (job.whole)
            source_ = std::move(*job.whole);
        takeChanges(source_, job.categories, job.disabled, job.changed);
        TreeFiles files;
        try {
            writeFigures(job);
            files = buildTreeFiles(source_);
            // The first figure fault, in name order, is the one reported.
            if (!figureProblems_.empty())
                throw BankError(figureProblems_.begin()->second);
            sync(files, codePageOf(source_));
        } catch (const std::exception& error) {
            // A source that cannot be built, or a disk that takes no more of it.
            failed(error.what(), job);
            return;
        }
        // The questions checked on their own are reported before the whole check, which can take
        // longer.
        if (!job.questions.empty())
            checkQuestionsOnTheirOwn(job);

        CheckOptions options;
        options.drawings = drawings_;
        // checkTree calls back with its progress; throwing here abandons it part way through once
        // a newer job or prediction has been posted.
        options.progress = [this](const QString&, int, int) {
            if (overtaken_)
                throw Overtaken();
        };
        Result result;
        result.kind = Result::Kind::Whole;
        result.version = job.version;
        try {
            const CheckReport report = checkTree(root_, options);
            std::vector<Finding> findings = report.findings();
            // A question no test links yet is checked too, as though one did: an author writing
            // a new bank sees its faults before the bank is linked.
            for (const BankSource& bank : source_.banks) {
                std::vector<int16_t> numbers;
                for (const QuestionSource& q : bank.questions)
                    numbers.push_back(q.number);
                // The flag is also tested between banks, since this loop does not call back with
                // progress.
                if (overtaken_)
                    throw Overtaken();
                for (const Finding& finding :
                     checkQuestions(root_, bank.name, numbers).findings()) {
                    // A finding the tree check already made is not added twice.
                    if (std::none_of(findings.begin(), findings.end(),
                                     [&](const Finding& f) { return sameFinding(f, finding); }))
                        findings.push_back(finding);
                }
            }
            for (const Finding& finding : findings)
                result.findings.push_back(
                    {finding, placeOfFinding(finding.file, source_), job.version});
            result.drawings = report.drawings;
        } catch (const Overtaken&) {
            // Given up for a newer job; when only a drawing came between, this one runs again
            // once it is done, on the tree as it is written.
            const std::lock_guard lock(mutex_);
            // The job is taken up again only when no job is waiting, which means a prediction
            // overtook it. Its figures are already written and its questions already reported, so
            // these are cleared.
            if (!pending_ && !stop_) {
                job.figures.clear();
                job.allFigures = false;
                job.questions.clear();
                pending_ = std::move(job);
            }
            return;
        } catch (const std::exception& error) {
            failed(error.what(), job);
            return;
        }
        send(std::move(result));
    }

    SourceChecker& owner_;
    // The source as the thread knows it, without its figures.
    DataSource source_;
    QTemporaryDir folder_;
    QString root_;
    std::map<std::string, std::size_t> written_;
    std::map<std::string, std::string> figureProblems_;
    // Atomic: written from the window's thread, read on the worker's.
    std::atomic<int> drawings_{200};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::optional<Prediction> prediction_;
    // The serial of the last job the thread took, sent with Idle.
    quint64 lastSerial_ = 0;
    bool stop_ = false;
    // Atomic, since the progress callback reads it without the lock.
    std::atomic<bool> overtaken_{false};
    std::thread thread_;
};

SourceChecker::SourceChecker(SourceModel& model, QObject* parent)
    : QObject(parent), model_(model), worker_(std::make_unique<Worker>(*this)) {
    // Each model change restarts a 500 ms single-shot timer, so a burst of edits gives one check,
    // and the checking state shows at once.
    delay_.setSingleShot(true);
    delay_.setInterval(500);
    connect(&delay_, &QTimer::timeout, this, &SourceChecker::startCheck);
    connect(&model_, &SourceModel::changed, this, [this] {
        setChecking(true);
        delay_.start();
    });
    connect(&model_, &SourceModel::reset, this, [this] {
        // After a reset all results go, and the next check sends the whole source and every figure
        // anew; merge then empties the list.
        allFigures_ = true;
        fullVersion_ = 0;
        full_.clear();
        drawingSummaries_.clear();
        questions_.clear();
        buildFailure_.reset();
        merge();
    });
}

SourceChecker::~SourceChecker() = default;

void SourceChecker::checkNow() {
    delay_.stop();
    startCheck();
}

void SourceChecker::startCheck() {
    const SourceChanges changes = model_.takeChanges();
    // Nothing is posted unless something changed or every figure must be resent.
    if (changes.empty() && !allFigures_)
        return;
    const DataSource& source = model_.source();
    Job job;
    job.version = model_.version();
    job.serial = ++serial_;
    // The whole source, without figures, goes when the model reports that everything changed or
    // when every figure must be resent.
    if (changes.everything || allFigures_) {
        DataSource whole;
        whole.categories = source.categories;
        whole.disabled = source.disabled;
        whole.banks = source.banks;
        whole.codePage = source.codePage;
        job.whole = std::move(whole);
    } else {
        if (changes.catalogue) {
            job.categories = source.categories;
            job.disabled = source.disabled;
        }
        for (const QuestionKey& key : changes.questions) {
            // A question the model can no longer find is sent as removed.
            const std::optional<std::pair<int, int>> at = model_.findQuestion(key);
            job.changed[key] =
                at ? std::optional(model_.question(at->first, at->second)) : std::nullopt;
        }
    }
    if (allFigures_) {
        for (const auto& [name, bytes] : source.figures)
            job.figures.emplace(name, bytes);
        job.allFigures = true;
        allFigures_ = false;
    } else {
        for (const std::string& name : changes.figures) {
            const auto it = source.figures.find(name);
            job.figures.emplace(name, it == source.figures.end()
                                          ? std::nullopt
                                          : std::optional<FileContent>(it->second));
        }
    }
    // When everything changed, the whole check covers every question, so none is checked on its
    // own.
    if (!changes.everything) {
        job.questions = changes.questions;
        // The questions that show a changed figure are checked with it.
        if (!changes.figures.empty()) {
            for (const BankSource& bank : source.banks) {
                for (const QuestionSource& q : bank.questions) {
                    for (const std::string& name : SourceModel::figuresShownBy(q)) {
                        if (changes.figures.count(name))
                            job.questions.insert({bank.name, q.number});
                    }
                }
            }
        }
    }
    // The drawing count is handed over before the job, so the run uses the count of the moment.
    worker_->setDrawings(drawingCount_);
    setChecking(true);
    worker_->post(std::move(job));
}

void SourceChecker::predict(const std::string& category, const std::string& test) {
    // Only what the drawing reads is copied: the test set and the banks it links.
    worker_->predict(model_.version(), testSetPart(model_.source(), category, test, false),
                     category, test, drawingCount_);
}

void SourceChecker::take(const Result& result) {
    switch (result.kind) {
    // An Idle result ends the checking state only for the last job posted, with no timer pending;
    // an Idle from before a newer post leaves the state set.
    case Result::Kind::Idle:
        if (result.serial == serial_ && !delay_.isActive())
            setChecking(false);
        return;
    case Result::Kind::Prediction:
        emit predicted(result.version, result.drawings.front());
        return;
    case Result::Kind::Questions:
        // Per-question results replace the earlier ones for those questions and keep their
        // version.
        for (const auto& [key, findings] : result.questions)
            questions_[key] = {result.version, findings};
        break;
    case Result::Kind::BuildFailure:
        buildFailure_ = result.findings.front();
        break;
    case Result::Kind::Whole:
        fullVersion_ = result.version;
        full_ = result.findings;
        drawingSummaries_ = result.drawings;
        // Per-question results no newer than the whole check are dropped, since that check covered
        // them. A build failure from before it is cleared the same way.
        for (auto it = questions_.begin(); it != questions_.end();) {
            if (it->second.first <= fullVersion_)
                it = questions_.erase(it);
            else
                ++it;
        }
        if (buildFailure_ && buildFailure_->version <= fullVersion_)
            buildFailure_.reset();
        break;
    }
    merge();
}

void SourceChecker::merge() {
    merged_.clear();
    if (buildFailure_)
        merged_.push_back(*buildFailure_);
    // With the whole check at version 5 and a result for question 3 of bank B at version 7, the
    // whole check's findings on that question are hidden and the newer ones shown.
    const auto newer = [this](const FindingPlace& place) {
        const auto it = questions_.find({place.bank, place.question});
        return it != questions_.end() && it->second.first > fullVersion_;
    };
    for (const PlacedFinding& f : full_) {
        if (f.place.kind == FindingPlace::Kind::Question && newer(f.place))
            continue;
        merged_.push_back(f);
    }
    // A per-question finding already in the list is left out.
    for (const auto& [key, entry] : questions_) {
        for (const PlacedFinding& f : entry.second) {
            const bool known = std::any_of(merged_.begin(), merged_.end(), [&](const auto& m) {
                return sameFinding(m.finding, f.finding);
            });
            if (!known)
                merged_.push_back(f);
        }
    }

    worst_.clear();
    // A question's mark keeps the first severity seen, raised only to Error.
    const auto mark = [this](const QuestionKey& key, Severity severity) {
        auto [it, added] = worst_.emplace(key, severity);
        if (!added && severity == Severity::Error)
            it->second = Severity::Error;
    };
    std::map<std::string, Severity> figures;
    for (const PlacedFinding& f : merged_) {
        if (f.place.kind == FindingPlace::Kind::Question) {
            mark({f.place.bank, f.place.question}, f.finding.severity);
        } else if (f.place.kind == FindingPlace::Kind::Figure) {
            auto [it, added] = figures.emplace(f.place.figure, f.finding.severity);
            if (!added && f.finding.severity == Severity::Error)
                it->second = Severity::Error;
        }
    }
    // A figure's worst severity also marks every question that shows the figure.
    if (!figures.empty()) {
        for (const BankSource& bank : model_.source().banks) {
            for (const QuestionSource& q : bank.questions) {
                for (const std::string& name : SourceModel::figuresShownBy(q)) {
                    const auto it = figures.find(name);
                    if (it != figures.end())
                        mark({bank.name, q.number}, it->second);
                }
            }
        }
    }
    emit findingsChanged();
}

// Nothing when no finding touches the question or a figure it shows.
std::optional<Severity> SourceChecker::worstFor(const QuestionKey& key) const {
    const auto it = worst_.find(key);
    if (it == worst_.end())
        return std::nullopt;
    return it->second;
}

void SourceChecker::setChecking(bool checking) {
    // The signal is emitted only when the state changes.
    if (checking_ == checking)
        return;
    checking_ = checking;
    emit checkingChanged(checking);
}

} // namespace examtrainer::bank
