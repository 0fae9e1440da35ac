/*
 * Holds the editable exam source in memory and changes it only through commands on an undo stack.
 * Each Edit subclass swaps one part of the DataSource with the value it holds, so redo and undo
 * run the same code. Each run records what it touched twice: in changes_, which takeChanges hands
 * out, and in unsaved_, which plans the next save. Public setters push nothing when the new value
 * equals the current one, and compound actions wrap several edits in one step so catalogue links
 * and disabled records follow a bank or question. Saving runs inside replaceFolder: fillFolder
 * writes either the whole source or only the parts that changed, and afterSave points figures at
 * their saved files and records the file stamps.
 */
#include "SourceModel.h"

#include "BankError.h"
#include "SourceJson.h"
#include "platform/AnsiText.h"
#include "platform/FolderReplacement.h"
#include "platform/HostFiles.h"
#include "platform/TreeMap.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace examtrainer::bank {

// Merges as a union: the flags are ORed and the key sets joined, so a part named by both sides is
// listed once.
void SourceChanges::add(const SourceChanges& other) {
    everything = everything || other.everything;
    catalogue = catalogue || other.catalogue;
    questions.insert(other.questions.begin(), other.questions.end());
    figures.insert(other.figures.begin(), other.figures.end());
    banks.insert(other.banks.begin(), other.banks.end());
}

// Every change swaps a part of the source with the value it holds: done, it holds what the part
// was, and undone it swaps back. Undo thus restores the very value, not a copy rebuilt from
// the change.
class SourceModel::Edit : public QUndoCommand {
public:
    Edit(SourceModel& model, const QString& text) : QUndoCommand(text), model_(model) {}
    // Runs for undo as well. Each swap is its own inverse: the first run puts the held value in
    // and keeps the old one, and the second run puts the old one back. Both runs add to unsaved_,
    // and only afterSave clears it, so an undone edit still counts as unsaved. The part's own
    // signal is sent before edited() raises the version and emits changed().
    void redo() override {
        SourceChanges made;
        swap(model_.source_, made);
        model_.changes_.add(made);
        model_.unsaved_.add(made);
        notify(model_);
        model_.edited();
    }
    void undo() override { redo(); }

protected:
    // Swaps, telling made what it changed.
    virtual void swap(DataSource& source, SourceChanges& made) = 0;
    // Called after the swap, so listeners read the new value from source_.
    virtual void notify(SourceModel& model) = 0;
    SourceModel& model_;
};

class SourceModel::QuestionEdit : public Edit {
public:
    QuestionEdit(SourceModel& model, int bank, int row, QuestionSource question,
                 const QString& text, int mergeKey)
        : Edit(model, text), bank_(bank), row_(row), question_(std::move(question)),
          mergeKey_(mergeKey) {}
    // -1 tells QUndoStack never to merge. Any mergeKey of zero or more gives id 1, and no other
    // edit shown here uses 1, so mergeWith is only handed another QuestionEdit and the static_cast
    // holds.
    int id() const override { return mergeKey_ < 0 ? -1 : 1; }
    // QUndoStack has already run next's redo, so source_ holds the newest question when this is
    // asked. After a merge, undo restores the question from before the first edit. The swap then
    // stores the newest question, so a redo brings it back.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const QuestionEdit*>(other);
        // This edit keeps the question as it was before both: undone, it goes back there.
        return next->bank_ == bank_ && next->row_ == row_ && next->mergeKey_ == mergeKey_;
    }

protected:
    void swap(DataSource& source, SourceChanges& made) override {
        // The swap may change the question's number, so the key is recorded both before and after.
        // Renumbering question 5 to 7 marks both (bank, 5) and (bank, 7) as changed.
        QuestionSource& q = source.banks[bank_].questions[row_];
        const std::string& bank = source.banks[bank_].name;
        made.questions.insert({bank, q.number});
        std::swap(q, question_);
        made.questions.insert({bank, q.number});
    }
    void notify(SourceModel& model) override { emit model.questionChanged(bank_, row_); }

private:
    int bank_;
    int row_;
    QuestionSource question_;
    int mergeKey_;
};

// Puts questions into a bank at their rows, or takes them out: each is the undoing of the other.
class SourceModel::QuestionInsertion : public Edit {
public:
    QuestionInsertion(SourceModel& model, int bank,
                      std::vector<std::pair<int, QuestionSource>> rows, bool insert,
                      const QString& text)
        : Edit(model, text), bank_(bank), rows_(std::move(rows)), insert_(insert) {}

protected:
    // Rows are final positions. Inserting lowest first keeps every later row valid: rows 2 and 5
    // go in at 2, then at 5, counting the one just placed. Removal walks backwards, so erasing a
    // higher row never shifts a lower one. Each removed question is moved back into rows_, which
    // fills the empty placeholders removeQuestions passes in.
    void swap(DataSource& source, SourceChanges& made) override {
        std::vector<QuestionSource>& questions = source.banks[bank_].questions;
        if (insert_) {
            for (auto& [row, question] : rows_) {
                made.questions.insert({source.banks[bank_].name, question.number});
                questions.insert(questions.begin() + row, std::move(question));
            }
        } else {
            for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
                it->second = std::move(questions[it->first]);
                questions.erase(questions.begin() + it->first);
                made.questions.insert({source.banks[bank_].name, it->second.number});
            }
        }
        // Flipping the direction makes the next call the undoing of this one.
        insert_ = !insert_;
    }
    void notify(SourceModel& model) override { emit model.questionsChanged(bank_); }

private:
    int bank_;
    // In increasing row order; a row is where the question stands once all are in.
    std::vector<std::pair<int, QuestionSource>> rows_;
    bool insert_;
};

class SourceModel::BankInsertion : public Edit {
public:
    BankInsertion(SourceModel& model, int index, BankSource bank, bool insert, const QString& text)
        : Edit(model, text), index_(index), bank_(std::move(bank)), insert_(insert) {}

protected:
    // A bank is marked under its name and the whole source is marked too. On removal, the default
    // BankSource the caller passed is replaced by the bank taken out.
    void swap(DataSource& source, SourceChanges& made) override {
        if (insert_) {
            made.banks.insert(bank_.name);
            source.banks.insert(source.banks.begin() + index_, std::move(bank_));
        } else {
            // Kept so that the undo can insert it again at the same index.
            bank_ = std::move(source.banks[index_]);
            source.banks.erase(source.banks.begin() + index_);
            made.banks.insert(bank_.name);
        }
        insert_ = !insert_;
        made.everything = true;
    }
    void notify(SourceModel& model) override { emit model.banksChanged(); }

private:
    int index_;
    BankSource bank_;
    bool insert_;
};

class SourceModel::BankNameEdit : public Edit {
public:
    BankNameEdit(SourceModel& model, int bank, std::string name, const QString& text)
        : Edit(model, text), bank_(bank), name_(std::move(name)) {}

protected:
    // name_ holds the new name before the swap and the old one after. Renaming "A" to "B" marks
    // "B" first and then "A", so the files of both names count as changed.
    void swap(DataSource& source, SourceChanges& made) override {
        made.banks.insert(name_);
        std::swap(source.banks[bank_].name, name_);
        made.banks.insert(name_);
        made.everything = true;
    }
    void notify(SourceModel& model) override { emit model.banksChanged(); }

private:
    int bank_;
    std::string name_;
};

// Every bank at once: what an import changes.
class SourceModel::BanksEdit : public Edit {
public:
    BanksEdit(SourceModel& model, std::vector<BankSource> banks, const QString& text)
        : Edit(model, text), banks_(std::move(banks)) {}

protected:
    // Marks a bank that is new or differs, then any old bank left unmatched. With banks A, B, C
    // before and A, B', D after, B, D and C are marked and A is not.
    void swap(DataSource& source, SourceChanges& made) override {
        // Only the banks that differ are written anew: an import changes one of many.
        std::map<std::string, const BankSource*> before;
        for (const BankSource& bank : source.banks)
            before.emplace(bank.name, &bank);
        for (const BankSource& bank : banks_) {
            const auto it = before.find(bank.name);
            if (it == before.end() || !(*it->second == bank))
                made.banks.insert(bank.name);
            if (it != before.end())
                before.erase(it);
        }
        for (const auto& [name, bank] : before)
            made.banks.insert(name);
        // banks_ now holds the old list, ready for the undo.
        std::swap(source.banks, banks_);
        made.everything = true;
    }
    void notify(SourceModel& model) override { emit model.banksChanged(); }

private:
    std::vector<BankSource> banks_;
};

class SourceModel::CatalogueEdit : public Edit {
public:
    CatalogueEdit(SourceModel& model, std::vector<CategorySource> categories, const QString& text,
                  int mergeKey)
        : Edit(model, text), categories_(std::move(categories)), mergeKey_(mergeKey) {}
    // Uses its own id 2, and merges only with an edit of equal mergeKey. Callers in this file pass
    // -1, so their catalogue edits never merge.
    int id() const override { return mergeKey_ < 0 ? -1 : 2; }
    bool mergeWith(const QUndoCommand* other) override {
        return static_cast<const CatalogueEdit*>(other)->mergeKey_ == mergeKey_;
    }

protected:
    void swap(DataSource& source, SourceChanges& made) override {
        std::swap(source.categories, categories_);
        made.catalogue = true;
    }
    void notify(SourceModel& model) override { emit model.catalogueChanged(); }

private:
    std::vector<CategorySource> categories_;
    int mergeKey_;
};

class SourceModel::DisabledEdit : public Edit {
public:
    DisabledEdit(SourceModel& model, std::optional<std::vector<DisabledRecord>> disabled,
                 const QString& text)
        : Edit(model, text), disabled_(std::move(disabled)) {}

protected:
    // The optional itself is swapped, so an absent list and an empty list stay apart across undo.
    void swap(DataSource& source, SourceChanges& made) override {
        std::swap(source.disabled, disabled_);
        made.catalogue = true;
    }
    void notify(SourceModel& model) override { emit model.catalogueChanged(); }

private:
    std::optional<std::vector<DisabledRecord>> disabled_;
};

class SourceModel::FigureEdit : public Edit {
public:
    FigureEdit(SourceModel& model, std::string name, std::optional<FileContent> bytes,
               const QString& text)
        : Edit(model, text), name_(std::move(name)), bytes_(std::move(bytes)) {}

protected:
    // An empty bytes_ removes the figure. was stays empty when the figure did not exist, so
    // undoing an add removes it again. If reading the bytes throws BankError, was keeps the
    // content as it was moved out.
    void swap(DataSource& source, SourceChanges& made) override {
        std::optional<FileContent> was;
        const auto it = source.figures.find(name_);
        if (it != source.figures.end()) {
            was = std::move(it->second);
            // Kept for undo, a figure must not depend on a file that saving the source replaces.
            try {
                was = FileContent(was->bytes());
            } catch (const BankError&) {
            }
            source.figures.erase(it);
        }
        if (bytes_)
            source.figures.emplace(name_, std::move(*bytes_));
        bytes_ = std::move(was);
        // The name is marked whether the figure was added, replaced or removed.
        made.figures.insert(name_);
    }
    void notify(SourceModel& model) override { emit model.figuresChanged(); }

private:
    std::string name_;
    std::optional<FileContent> bytes_;
};

// The code page is how every text of the source is read: once it changes, everything is shown anew.
class SourceModel::CodePageEdit : public Edit {
public:
    CodePageEdit(SourceModel& model, std::optional<CodePage> page, const QString& text)
        : Edit(model, text), page_(page) {}

protected:
    // Only the code page itself changes here. setCodePage pushes the recoded texts as separate
    // edits through replaceSource.
    void swap(DataSource& source, SourceChanges& made) override {
        // The catalogue names the code page; the texts recoded are changes of their own.
        std::swap(source.codePage, page_);
        made.everything = true;
        made.catalogue = true;
    }
    // Sends reset rather than a part's own signal, because every shown text depends on the page.
    void notify(SourceModel& model) override { emit model.reset(); }

private:
    std::optional<CodePage> page_;
};

namespace {

// Every text and name of the source read in one code page and stored in another.
class Recoding {
public:
    Recoding(CodePage from, CodePage to) : from_(from), to_(to) {}

    // Decodes the bytes from one page and encodes them into the other. When the target page cannot
    // hold a character, toAnsi gives nothing and BankError is thrown. The message names the place
    // and up to 60 characters of the text, and the bytes are left untouched.
    void text(std::string& bytes, const std::string& where) const {
        const QString shown = fromAnsi(bytes, from_);
        const std::optional<std::string> stored = toAnsi(shown, to_);
        if (!stored)
            throw BankError(where + ": \"" + shown.left(60).toStdString() +
                            "\" holds a character that " + codePageName(to_).toStdString() +
                            " cannot hold");
        bytes = *stored;
    }
    void text(std::optional<std::string>& bytes, const std::string& where) const {
        if (bytes)
            text(*bytes, where);
    }

    // Works on the copy it receives, so a throw part way through leaves the caller's source as it
    // was.
    DataSource operator()(DataSource source) const {
        for (CategorySource& category : source.categories) {
            // The place is named from the bytes before they are recoded, read in the old page.
            const std::string where = "category " + fromAnsi(category.name, from_).toStdString();
            text(category.name, where);
            if (!category.tests)
                continue;
            for (TestSetSource& test : *category.tests) {
                text(test.name, where + ", a test");
                if (test.settings) {
                    for (std::string& field : *test.settings)
                        text(field, where + ", the settings of " + test.name);
                }
                if (test.links) {
                    for (LinkRecord& link : *test.links)
                        text(link.bank, where + ", the links of " + test.name);
                }
            }
        }
        if (source.disabled) {
            for (DisabledRecord& record : *source.disabled)
                text(record.bank, "the disabled list");
        }
        for (BankSource& bank : source.banks) {
            const std::string where = "bank " + fromAnsi(bank.name, from_).toStdString();
            text(bank.name, where);
            for (QuestionSource& q : bank.questions) {
                const std::string at = where + ", question " + std::to_string(q.number);
                // Loops over the six optional fields through pointers; the optional overload of
                // text skips the absent ones.
                for (std::optional<std::string>* field :
                     {&q.level, &q.points, &q.question, &q.key, &q.area, &q.comments})
                    text(*field, at);
                if (q.answers) {
                    for (std::optional<std::string>& answer : *q.answers)
                        text(answer, at);
                }
                for (std::optional<FigureList>* list : {&q.figures, &q.answerFigures}) {
                    if (*list) {
                        for (std::string& name : (*list)->names)
                            text(name, at + ", its figures");
                    }
                }
            }
        }
        // A new map is built because std::map keys are const, and recoding a figure's name changes
        // its key.
        std::map<std::string, FileContent> figures;
        for (auto& [name, bytes] : source.figures) {
            std::string recoded = name;
            text(recoded, "the figures");
            figures.emplace(std::move(recoded), std::move(bytes));
        }
        source.figures = std::move(figures);
        return source;
    }

private:
    CodePage from_;
    CodePage to_;
};

} // namespace

// Starts with everything marked, so the first takeChanges reports the whole source.
SourceModel::SourceModel(QObject* parent) : QObject(parent) {
    changes_.everything = true;
}

SourceModel::~SourceModel() = default;

// The undo history is dropped and unsaved_ is emptied. savedFiles_ is reset, so until
// rememberFiles runs, a save writes the whole source. Listeners get reset before changed.
void SourceModel::replaceAll(DataSource source, const QString& folder) {
    source_ = std::move(source);
    folder_ = folder;
    undoStack_.clear();
    changes_ = SourceChanges();
    changes_.everything = true;
    unsaved_ = SourceChanges();
    savedFiles_.reset();
    ++version_;
    emit reset();
    emit changed();
}

// A source with an empty folder makes save() throw until saveAs gives it one.
void SourceModel::newSource() {
    replaceAll(DataSource(), QString());
}

// For folder /x/exam the checked siblings are /x/.exam.examtrainer-new, -old and -work.
void SourceModel::open(const QString& folder) {
    // A save stopped half way (the editor killed, the machine off) left the folder's old or new
    // source beside it: that is finished or undone before the folder is read.
    const QFileInfo info(folder);
    const QString beside = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                           QStringLiteral(".examtrainer-");
    bool left = false;
    for (const char* part : {"new", "old", "work"})
        left = left || QFileInfo::exists(beside + QLatin1String(part));
    if (left) {
        try {
            // Constructed only for what it does to the folder and destroyed at the end of the
            // block. Its HostWriteError is rethrown as a BankError naming the folder.
            const FolderReplacement recovery(folder);
        } catch (const HostWriteError& error) {
            throw BankError(folder.toStdString() +
                            ": what a stopped save left beside it cannot "
                            "be put right: " +
                            error.what());
        }
    }
    load(info.absoluteFilePath());
}

// replaceAll must run first: it resets savedFiles_ and sets source_ and folder_, and rememberFiles
// reads all three.
void SourceModel::load(const QString& folder) {
    std::map<std::string, QString> bankFiles;
    DataSource source = readSource(folder, &bankFiles);
    replaceAll(std::move(source), folder);
    rememberFiles(std::move(bankFiles));
}

namespace {

std::pair<qint64, QDateTime> stampOf(const QString& path) {
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

} // namespace

// The bank count is compared with the files read. Two banks named "A" give one map entry against
// two banks, so the source is marked whole. Stamps are keyed by relative path, including the
// catalogue, and planChanges compares against them.
void SourceModel::rememberFiles(std::map<std::string, QString> bankFiles) {
    SavedFiles files;
    // Two banks of one name cannot be told apart by their files: such a source is saved whole.
    files.whole = bankFiles.size() != source_.banks.size();
    files.stamps[kCatalogueFile] = stampOf(folder_ + QLatin1Char('/') + kCatalogueFile);
    for (const auto& [name, path] : bankFiles)
        files.stamps[path] = stampOf(folder_ + QLatin1Char('/') + path);
    files.banks = std::move(bankFiles);
    savedFiles_ = std::move(files);
}

// Returns an empty string when nothing was loaded or saved, or when the bank has no remembered
// file.
QString SourceModel::bankFile(const std::string& bank) const {
    if (!savedFiles_)
        return {};
    const auto it = savedFiles_->banks.find(bank);
    return it == savedFiles_->banks.end() ? QString() : it->second;
}

TreeFiles SourceModel::files() const {
    return sourceFiles(source_);
}

void SourceModel::save() {
    if (folder_.isEmpty())
        throw BankError("the source belongs to no folder yet");
    saveAs(folder_);
}

// Only a save back into the folder last loaded or saved, with its files known and the source not
// whole, writes changes alone; a save anywhere else writes the whole source. If replaceFolder
// throws, folder_ and the saved state stay as they were.
void SourceModel::saveAs(const QString& folder) {
    const QString target = QFileInfo(folder).absoluteFilePath();
    const bool incremental = savedFiles_ && !savedFiles_->whole && target == folder_;
    std::map<std::string, QString> bankFiles;
    replaceFolder(target, {kCatalogueFile}, [&](FolderReplacement& replacement) {
        bankFiles = fillFolder(replacement, incremental);
        return true;
    });
    folder_ = target;
    afterSave(std::move(bankFiles), incremental);
}

// Reads the target inside the replacement, then lets change write into the work folder. The load
// replaces the model's source and undo history before change runs, even when change returns false
// and nothing is written. Returns whether the folder was written.
bool SourceModel::update(const QString& folder,
                         const std::function<bool(const QString& work)>& change) {
    const QString target = QFileInfo(folder).absoluteFilePath();
    std::map<std::string, QString> bankFiles;
    bool incremental = false;
    const bool written =
        replaceFolder(target, {kCatalogueFile}, [&](FolderReplacement& replacement) {
            // The replacement has made the folder whole and holds it: it is read only now.
            if (replacement.targetExists() && !QDir(target).isEmpty())
                load(target);
            else
                newSource();
            if (!change(replacement.workFolder()))
                return false;
            // Decided only after the load, which set savedFiles_; after newSource it is empty, so
            // a fresh folder is written whole.
            incremental = savedFiles_ && !savedFiles_->whole;
            bankFiles = fillFolder(replacement, incremental);
            return true;
        });
    if (written) {
        folder_ = target;
        afterSave(std::move(bankFiles), incremental);
    }
    return written;
}

// Needs savedFiles_, which it dereferences; fillFolder calls it only for an incremental save. A
// bank is rewritten when it was edited, when one of its questions was, or when its file's size or
// modification time differs from the stamp.
SourceModel::SavePlan SourceModel::planChanges(const QString& target) const {
    const SavedFiles& saved = *savedFiles_;
    const CodePage page = codePageOf(source_);
    const auto changedOnDisk = [&](const QString& path) {
        return stampOf(target + QLatin1Char('/') + path) != saved.stamps.at(path);
    };
    std::set<std::string> banks = unsaved_.banks;
    for (const QuestionKey& key : unsaved_.questions)
        banks.insert(key.first);
    for (const auto& [name, path] : saved.banks) {
        if (changedOnDisk(path))
            banks.insert(name);
    }
    SavePlan plan;
    plan.catalogue = unsaved_.catalogue || changedOnDisk(kCatalogueFile);
    if (plan.catalogue)
        plan.replaced.insert(kCatalogueFile);
    // part holds only what is written: the code page, the catalogue if it changed, the rewritten
    // banks and the changed figures. The other banks keep their files through keptBanks.
    DataSource& part = plan.part.emplace();
    part.codePage = source_.codePage;
    // A school's catalogue links tens of thousands of questions: it is copied and written out
    // only when it changed.
    if (plan.catalogue) {
        part.categories = source_.categories;
        part.disabled = source_.disabled;
    }
    for (const BankSource& bank : source_.banks) {
        if (banks.count(bank.name))
            part.banks.push_back(bank);
        else
            plan.keptBanks.emplace(bank.name, saved.banks.at(bank.name));
    }
    // Lists the old file of each rewritten bank for replacement. A renamed bank marks its old name
    // too, so the old name's file is listed and does not stay behind.
    for (const std::string& name : banks) {
        if (const auto it = saved.banks.find(name); it != saved.banks.end())
            plan.replaced.insert(it->second);
    }
    // A removed figure is no longer in source_.figures, so its files are only listed as replaced
    // and vanish from the new folder. mid(1) drops the pattern's first character and appends the
    // rest to the figure name.
    for (const std::string& name : unsaved_.figures) {
        if (const auto it = source_.figures.find(name); it != source_.figures.end())
            part.figures.insert(*it);
        // A figure file of either ending is the figure: neither may stay behind.
        for (const QString& pattern : kFigureFilePatterns)
            plan.replaced.insert(QStringLiteral("figures/") + fromAnsi(name, page) +
                                 pattern.mid(1));
    }
    return plan;
}

// Lists the catalogue and every existing file matching the bank and figure patterns, so nothing of
// the old source is carried over. part stays empty, so fillFolder writes source_ whole.
SourceModel::SavePlan SourceModel::planWhole(const QString& target) {
    SavePlan plan;
    plan.replaced.insert(kCatalogueFile);
    for (const auto& [folder, patterns] :
         {std::pair(QStringLiteral("banks"), kBankFilePatterns),
          std::pair(QStringLiteral("figures"), kFigureFilePatterns)}) {
        const QDir dir(target + QLatin1Char('/') + folder);
        for (const QString& name : dir.entryList(patterns, QDir::Files))
            plan.replaced.insert(folder + QLatin1Char('/') + name);
    }
    return plan;
}

std::map<std::string, QString> SourceModel::fillFolder(FolderReplacement& replacement,
                                                       bool incremental) {
    const QString& target = replacement.target();
    const QString& building = replacement.newFolder();
    const CodePage page = codePageOf(source_);
    SavePlan plan = incremental ? planChanges(target) : planWhole(target);
    // Given an existing target, shareFolder receives the paths that must not be taken over from
    // it.
    if (QFileInfo(target).isDir())
        shareFolder(target, building, plan.replaced);

    const DataSource& written = plan.part ? *plan.part : source_;
    const TreeFiles all = sourceFiles(written);
    TreeFiles files;
    // Bank files are skipped here because each bank's path is chosen below. The catalogue is
    // written only when the plan includes it.
    for (const auto& [path, bytes] : all) {
        if (path.rfind("banks/", 0) != 0 &&
            (plan.catalogue || path != kCatalogueFile.toStdString()))
            files.emplace(path, bytes);
    }
    // A bank written anew takes the file of its name, unless a file kept there holds another
    // bank.
    std::map<std::string, QString> bankFiles = std::move(plan.keptBanks);
    // Banks kept from the last save keep their files. For a new one, copy numbers 2, 3 and so on
    // are tried while the plain path is already planned or exists in the new folder, for instance
    // as another bank's kept file.
    for (const BankSource& bank : written.banks) {
        // Two banks of one name share one file, as they always have; build refuses them.
        if (bankFiles.count(bank.name))
            continue;
        std::string path = bankFilePath(bank.name);
        for (int copy = 2; files.count(path) ||
                           QFileInfo::exists(building + QLatin1Char('/') + fromAnsi(path, page));
             ++copy)
            path = bankFilePath(bank.name, copy);
        // The bytes are generated under the plain path and written under the path chosen.
        files.emplace(path, all.at(bankFilePath(bank.name)));
        // Stored decoded in the source's code page, the form rememberFiles uses to build paths for
        // stamps.
        bankFiles.emplace(bank.name, fromAnsi(path, page));
    }
    writeFilesInto(files, building, page);
    return bankFiles;
}

// In an incremental save, only the figures written this time are repointed; the others already
// name their file there. The order matters: unsaved_ is still read here before it is cleared, and
// the new stamps are taken after the write.
void SourceModel::afterSave(std::map<std::string, QString> bankFiles, bool incremental) {
    // The figures written are the folder's files now: none is held in memory, and none depends
    // on a folder it came from. A figure kept is in its file there already.
    const CodePage page = codePageOf(source_);
    for (auto& [name, content] : source_.figures) {
        if (!incremental || unsaved_.figures.count(name))
            content = FileContent::inFile(folder_ + QLatin1Char('/') +
                                          fromAnsi(figureFilePath(name), page));
    }
    unsaved_ = SourceChanges();
    rememberFiles(std::move(bankFiles));
    undoStack_.setClean();
    emit saved();
}

// std::vector::at throws std::out_of_range for a bank or row out of range.
const QuestionSource& SourceModel::question(int bank, int row) const {
    return source_.banks.at(static_cast<std::size_t>(bank))
        .questions.at(static_cast<std::size_t>(row));
}

// Finds the first bank of that exact name and its first question with that number, by a linear
// search.
std::optional<std::pair<int, int>> SourceModel::findQuestion(const QuestionKey& key) const {
    const int bank = bankIndex(key.first);
    if (bank < 0)
        return std::nullopt;
    const std::vector<QuestionSource>& questions = source_.banks[bank].questions;
    for (std::size_t row = 0; row < questions.size(); ++row) {
        if (questions[row].number == key.second)
            return std::make_pair(bank, static_cast<int>(row));
    }
    return std::nullopt;
}

// Compares bytes exactly, unlike checkNewBankName, which ignores case.
int SourceModel::bankIndex(const std::string& name) const {
    for (std::size_t i = 0; i < source_.banks.size(); ++i) {
        if (source_.banks[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Question figures come before answer figures, in order of first appearance; empty names and
// repeats are dropped.
std::vector<std::string> SourceModel::figuresShownBy(const QuestionSource& question) {
    std::vector<std::string> names;
    for (const std::optional<FigureList>& list : {question.figures, question.answerFigures}) {
        if (!list)
            continue;
        for (const std::string& name : list->names) {
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

// Reassigned after the move because a moved-from object's state is unspecified.
SourceChanges SourceModel::takeChanges() {
    SourceChanges taken = std::move(changes_);
    changes_ = SourceChanges();
    return taken;
}

// QUndoStack takes ownership and runs redo at once, so source_ holds the change when push returns.
void SourceModel::push(Edit* edit) {
    undoStack_.push(edit);
}

void SourceModel::edited() {
    ++version_;
    emit changed();
}

// An unchanged question pushes nothing and so leaves no undo entry.
void SourceModel::setQuestion(int bank, int row, QuestionSource question, const QString& text,
                              int mergeKey) {
    if (question == this->question(bank, row))
        return;
    push(new QuestionEdit(*this, bank, row, std::move(question), text, mergeKey));
}

// Numbers the new question one above the highest, so an empty bank starts at 1. 32767 is the
// largest int16_t, so one more would overflow. The row returned is the bank's size before the
// insertion, which is where the question is appended.
int SourceModel::addQuestion(int bank) {
    const std::vector<QuestionSource>& questions = source_.banks.at(bank).questions;
    int16_t highest = 0;
    for (const QuestionSource& q : questions)
        highest = std::max(highest, q.number);
    if (highest == 32767)
        throw BankError("a bank holds questions numbered up to 32767 only");
    QuestionSource q;
    q.number = static_cast<int16_t>(highest + 1);
    q.level = "Low";
    q.points = "1";
    q.question = "";
    q.answers = std::vector<std::optional<std::string>>{"", "", "", ""};
    q.key = "a";
    q.area = "";
    q.comments = "";
    const int row = static_cast<int>(questions.size());
    push(new QuestionInsertion(*this, bank, {{row, std::move(q)}}, true,
                               tr("New question %1").arg(highest + 1)));
    return row;
}

// Works on copies of the catalogue and the disabled list. Links and records to the bank are
// renamed to newName when given, or removed otherwise. An empty numbers set matches every question
// of the bank. Callers compare the copies with the current ones to decide what to push.
std::pair<std::vector<CategorySource>, std::optional<std::vector<DisabledRecord>>>
SourceModel::withoutReferences(const std::string& bank, const std::set<int16_t>& numbers,
                               const std::optional<std::string>& newName) const {
    const auto names = [&](const std::string& b, int16_t n) {
        return b == bank && (numbers.empty() || numbers.count(n) != 0);
    };
    std::vector<CategorySource> categories = source_.categories;
    for (CategorySource& category : categories) {
        if (!category.tests)
            continue;
        for (TestSetSource& test : *category.tests) {
            if (!test.links)
                continue;
            std::vector<LinkRecord>& links = *test.links;
            if (newName) {
                for (LinkRecord& link : links) {
                    if (names(link.bank, link.question))
                        link.bank = *newName;
                }
            } else {
                links.erase(std::remove_if(links.begin(), links.end(),
                                           [&](const LinkRecord& link) {
                                               return names(link.bank, link.question);
                                           }),
                            links.end());
            }
        }
    }
    std::optional<std::vector<DisabledRecord>> disabled = source_.disabled;
    if (disabled) {
        if (newName) {
            for (DisabledRecord& record : *disabled) {
                if (names(record.bank, record.question))
                    record.bank = *newName;
            }
        } else {
            disabled->erase(std::remove_if(disabled->begin(), disabled->end(),
                                           [&](const DisabledRecord& record) {
                                               return names(record.bank, record.question);
                                           }),
                            disabled->end());
        }
    }
    return {std::move(categories), std::move(disabled)};
}

void SourceModel::removeQuestions(int bank, std::vector<int> rows) {
    if (rows.empty())
        return;
    // Sorted and deduplicated because QuestionInsertion needs rows in increasing order, and a row
    // listed twice would be erased twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const BankSource& b = source_.banks.at(bank);
    std::set<int16_t> numbers;
    std::vector<std::pair<int, QuestionSource>> removed;
    for (const int row : rows) {
        numbers.insert(b.questions.at(row).number);
        removed.emplace_back(row, QuestionSource());
    }
    // References are taken out before the questions in the same step, so one undo restores the
    // questions and their links together.
    auto [categories, disabled] = withoutReferences(b.name, numbers, std::nullopt);
    beginStep(rows.size() == 1 ? tr("Delete question %1").arg(*numbers.begin())
                               : tr("Delete %1 questions").arg(rows.size()));
    if (categories != source_.categories)
        push(new CatalogueEdit(*this, std::move(categories), tr("Unlink"), -1));
    if (disabled != source_.disabled)
        push(new DisabledEdit(*this, std::move(disabled), tr("Enable")));
    push(new QuestionInsertion(*this, bank, std::move(removed), false, QString()));
    endStep();
}

// Checks the name, and the name with the reference suffix, as names. The comparison decodes both
// names and ignores case, so "Math" clashes with "MATH". The except index is skipped, so a bank
// may be renamed to a case variant of its own name.
void SourceModel::checkNewBankName(const std::string& name, int except) const {
    checkedName(name, "the bank name");
    checkedName(name + std::string(tree::kReferenceSuffix), "the bank name");
    for (std::size_t i = 0; i < source_.banks.size(); ++i) {
        if (static_cast<int>(i) != except &&
            fromAnsi(source_.banks[i].name, codePageOf(source_))
                    .compare(fromAnsi(name, codePageOf(source_)), Qt::CaseInsensitive) == 0)
            throw BankError("the source holds a bank named \"" + source_.banks[i].name +
                            "\" already");
    }
}

void SourceModel::putBank(BankSource bank, std::optional<int> replaced, const QString& text) {
    beginStep(text);
    if (replaced)
        push(new BankInsertion(*this, *replaced, BankSource(), false, QString()));
    // Read after the removal above has run, so the new bank goes at the end of the shortened list.
    const int index = static_cast<int>(source_.banks.size());
    push(new BankInsertion(*this, index, std::move(bank), true, QString()));
    endStep();
}

// Appends the bank and returns its index.
int SourceModel::addBank(const std::string& name) {
    checkNewBankName(name, -1);
    BankSource bank;
    bank.name = name;
    const int index = static_cast<int>(source_.banks.size());
    push(new BankInsertion(*this, index, std::move(bank), true,
                           tr("New bank \"%1\"").arg(fromAnsi(name, codePageOf(source_)))));
    return index;
}

void SourceModel::renameBank(int bank, const std::string& name) {
    const std::string old = source_.banks.at(bank).name;
    if (old == name)
        return;
    checkNewBankName(name, bank);
    // The name edit and the renamed references share one step, so they are undone together.
    auto [categories, disabled] = withoutReferences(old, {}, name);
    beginStep(tr("Rename bank \"%1\" to \"%2\"")
                  .arg(fromAnsi(old, codePageOf(source_)), fromAnsi(name, codePageOf(source_))));
    push(new BankNameEdit(*this, bank, name, QString()));
    if (categories != source_.categories)
        push(new CatalogueEdit(*this, std::move(categories), QString(), -1));
    if (disabled != source_.disabled)
        push(new DisabledEdit(*this, std::move(disabled), QString()));
    endStep();
}

void SourceModel::removeBank(int bank) {
    const std::string name = source_.banks.at(bank).name;
    auto [categories, disabled] = withoutReferences(name, {}, std::nullopt);
    beginStep(tr("Delete bank \"%1\"").arg(fromAnsi(name, codePageOf(source_))));
    if (categories != source_.categories)
        push(new CatalogueEdit(*this, std::move(categories), QString(), -1));
    if (disabled != source_.disabled)
        push(new DisabledEdit(*this, std::move(disabled), QString()));
    // References go first, then the bank, all in one step.
    push(new BankInsertion(*this, bank, BankSource(), false, QString()));
    endStep();
}

void SourceModel::setFigure(const std::string& name, std::optional<FileContent> bytes) {
    const auto it = source_.figures.find(name);
    // Adding identical content, or removing a figure that does not exist, is a no-op with no undo
    // entry. The name is checked only when adding.
    const bool same =
        bytes ? (it != source_.figures.end() && it->second == *bytes) : it == source_.figures.end();
    if (same)
        return;
    if (bytes)
        checkedName(name, "the figure name");
    const QString text = bytes
                             ? tr("Add figure \"%1\"").arg(fromAnsi(name, codePageOf(source_)))
                             : tr("Remove figure \"%1\"").arg(fromAnsi(name, codePageOf(source_)));
    push(new FigureEdit(*this, name, std::move(bytes), text));
}

// Equal categories push nothing.
void SourceModel::setCategories(std::vector<CategorySource> categories, const QString& text,
                                int mergeKey) {
    if (categories == source_.categories)
        return;
    push(new CatalogueEdit(*this, std::move(categories), text, mergeKey));
}

// Equal lists push nothing; an absent list and an empty one are not equal.
void SourceModel::setDisabled(std::optional<std::vector<DisabledRecord>> disabled,
                              const QString& text) {
    if (disabled == source_.disabled)
        return;
    push(new DisabledEdit(*this, std::move(disabled), text));
}

// Recodes a copy first. A text the new page cannot hold throws before any push, leaving the source
// and the undo stack unchanged.
void SourceModel::setCodePage(CodePage page) {
    if (page == codePageOf(source_))
        return;
    DataSource after = Recoding(codePageOf(source_), page)(source_);
    after.codePage = page;
    replaceSource(std::move(after), tr("Code page %1").arg(codePageName(page)));
}

// Splits the new source into one edit per differing part, inside one step, with the code page
// first. Figures go through setFigure for the union of old and new names, and it skips the ones
// that are equal.
void SourceModel::replaceSource(DataSource after, const QString& text) {
    if (after == source_)
        return;
    beginStep(text);
    if (after.codePage != source_.codePage)
        push(new CodePageEdit(*this, after.codePage, QString()));
    if (after.categories != source_.categories)
        push(new CatalogueEdit(*this, std::move(after.categories), QString(), -1));
    if (after.disabled != source_.disabled)
        push(new DisabledEdit(*this, std::move(after.disabled), QString()));
    if (after.banks != source_.banks)
        push(new BanksEdit(*this, std::move(after.banks), QString()));
    std::set<std::string> names;
    for (const auto& [name, bytes] : source_.figures)
        names.insert(name);
    for (const auto& [name, bytes] : after.figures)
        names.insert(name);
    for (const std::string& name : names) {
        const auto it = after.figures.find(name);
        setFigure(name, it == after.figures.end() ? std::nullopt
                                                  : std::optional<FileContent>(it->second));
    }
    endStep();
}

} // namespace examtrainer::bank
