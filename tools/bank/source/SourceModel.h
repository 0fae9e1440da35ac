#pragma once

#include "DataSource.h"
#include "TreeFiles.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace examtrainer {
class FolderReplacement;
}

namespace examtrainer::bank {

// A question by its bank's name and its number in that bank: what links and findings name.
using QuestionKey = std::pair<std::string, int16_t>;

// What changed in a source since it was last asked: the checker re-checks only that.
struct SourceChanges {
    // A new source, or banks added, removed or renamed: everything is to be checked again.
    bool everything = false;
    // Categories, tests, their settings and links, or the disabled list.
    bool catalogue = false;
    std::set<QuestionKey> questions;
    std::set<std::string> figures;
    // Banks added, removed, renamed (by both names) or replaced whole: their files are written
    // anew.
    std::set<std::string> banks;

    bool empty() const {
        return !everything && !catalogue && questions.empty() && figures.empty() && banks.empty();
    }
    void add(const SourceChanges& other);
};

// One readable source folder held for editing: opened, changed step by step, saved. Every
// change is one step of its undo stack, and undoing or redoing a step gives back the source it
// had, so that the folder saved is byte for byte what it was at that step. Changes are made only
// through the model; views follow its signals.
class SourceModel : public QObject {
    Q_OBJECT
public:
    explicit SourceModel(QObject* parent = nullptr);
    ~SourceModel() override;

    // --- The folder ------------------------------------------------------------------------

    // An empty source that belongs to no folder yet.
    void newSource();
    // Reads the source folder. Throws BankError, naming the file and field at fault; the model
    // keeps what it held then.
    void open(const QString& folder);
    // Writes the source into its folder, or into folder, which it then belongs to. The folder is
    // written beside and swapped in, so that it is at every moment the old source or the new
    // one, never part of each; files of the folder that are no part of a source (notes, a
    // version-control folder) are kept. Saved into the folder it was read from, only the files
    // of what changed since are written: every other file stays byte for byte as it was, unless
    // another program changed it in the meantime. Throws BankError naming what cannot be
    // written; the folder is then as it was.
    void save();
    void saveAs(const QString& folder);
    // Opens folder (a missing or empty one as a new source), lets change make the source what the
    // folder is to hold, and saves it, keeping other runs of the bank tool and the editor off the
    // folder throughout, so that none reads it half way or writes over what this one adds: a
    // command's change to a source, in one go. change is given a folder beside the source for
    // its own work, and returns false to leave the source folder as it was. Returns whether the
    // folder was written. Throws as open and save do, and what change throws.
    bool update(const QString& folder, const std::function<bool(const QString& work)>& change);
    // The file below the folder that the bank was read from or last saved in ("banks/x.json");
    // empty for a bank not saved yet.
    QString bankFile(const std::string& bank) const;
    // The folder the source belongs to; empty for a new source never saved.
    QString folder() const { return folder_; }
    // Changed since it was opened or last saved.
    bool isModified() const { return !undoStack_.isClean(); }

    // --- What it holds ------------------------------------------------------------------------

    const DataSource& source() const { return source_; }
    // The files the source folder would hold, by path below it. Throws BankError for a name no
    // file can carry.
    TreeFiles files() const;
    // Counts every change, undo and redo: results computed for one version belong to it.
    quint64 version() const { return version_; }
    QUndoStack& undoStack() { return undoStack_; }

    const QuestionSource& question(int bank, int row) const;
    // The place of a question; nothing when the source holds no such question.
    std::optional<std::pair<int, int>> findQuestion(const QuestionKey& key) const;
    // -1 when there is no bank of that name.
    int bankIndex(const std::string& name) const;
    // The names of the source's figures that a question shows, in either of its lists.
    static std::vector<std::string> figuresShownBy(const QuestionSource& question);

    // What changed since this was last asked.
    SourceChanges takeChanges();

    // --- Changes, each one undoable step -------------------------------------------------------

    // Replaces a question. Consecutive changes with the same mergeKey (not -1) to the same
    // question are one step: the letters typed into one field.
    void setQuestion(int bank, int row, QuestionSource question, const QString& text,
                     int mergeKey = -1);
    // A new question at the end of the bank, numbered after its highest number; its row.
    int addQuestion(int bank);
    // Removes questions and every link and disabled record that names them.
    void removeQuestions(int bank, std::vector<int> rows);

    // Puts bank at the end of the source, in place of the bank at index replaced when that is
    // given, leaving the links and disabled records that name either as they are: an import,
    // whose links may have been laid before the bank came.
    void putBank(BankSource bank, std::optional<int> replaced, const QString& text);

    // A new empty bank; its index. Throws BankError for a name no folder can carry or one the
    // source holds already, ignoring letter case as the trees' home system does.
    int addBank(const std::string& name);
    // Renames a bank, and the links and disabled records that name it. Throws as addBank does.
    void renameBank(int bank, const std::string& name);
    // Removes a bank with its questions, and every link and disabled record that names it.
    void removeBank(int bank);

    // Puts a picture in the figure store under name, or takes the figure out (nullopt).
    void setFigure(const std::string& name, std::optional<FileContent> bytes);

    // Replaces the categories with their tests, settings and links. Consecutive changes with the
    // same mergeKey (not -1) are one step.
    void setCategories(std::vector<CategorySource> categories, const QString& text,
                       int mergeKey = -1);
    void setDisabled(std::optional<std::vector<DisabledRecord>> disabled, const QString& text);

    // Puts the source's texts and names into another code page, as one step. Throws BankError
    // naming the first text with a character the code page cannot hold; nothing changes then.
    void setCodePage(CodePage page);

    // Makes the source what after is, in one step, changing only what differs: an import.
    void replaceSource(DataSource after, const QString& text);

    // Several changes as one step.
    void beginStep(const QString& text) { undoStack_.beginMacro(text); }
    void endStep() { undoStack_.endMacro(); }

signals:
    // Everything is new: a source opened or begun.
    void reset();
    void questionChanged(int bank, int row);
    // Questions added to a bank or removed from it.
    void questionsChanged(int bank);
    // Banks added, removed or renamed.
    void banksChanged();
    void catalogueChanged();
    void figuresChanged();
    // After every change, undo and redo, once the signals above are sent.
    void changed();
    void saved();

private:
    class Edit;
    class QuestionEdit;
    class QuestionInsertion;
    class BankInsertion;
    class BankNameEdit;
    class BanksEdit;
    class CatalogueEdit;
    class DisabledEdit;
    class FigureEdit;
    class CodePageEdit;
    friend class Edit;

    void push(Edit* edit);
    void edited();
    void checkNewBankName(const std::string& name, int except) const;
    // The catalogue and disabled list with what names the questions of bank (all of them when
    // numbers is empty) taken out, or renamed to newName when it is given.
    std::pair<std::vector<CategorySource>, std::optional<std::vector<DisabledRecord>>>
    withoutReferences(const std::string& bank, const std::set<int16_t>& numbers,
                      const std::optional<std::string>& newName) const;
    void replaceAll(DataSource source, const QString& folder);
    // Reads the folder, which the caller has made whole, and takes its files as the saved state.
    void load(const QString& folder);

    // What the folder holds as the source was read or last saved: a save into it writes only what
    // changed since.
    struct SavedFiles {
        // The file each bank was read from or written to, by its name.
        std::map<std::string, QString> banks;
        // The size and time of the catalogue and of every bank file then, by path below the
        // folder: a file another program changed since is written anew.
        std::map<QString, std::pair<qint64, QDateTime>> stamps;
        // Two banks of one name cannot be told apart by their files: such a source is saved
        // whole.
        bool whole = false;
    };
    void rememberFiles(std::map<std::string, QString> bankFiles);
    // What a save writes and what of the folder it keeps.
    struct SavePlan {
        // The part of the source written; the whole source when nothing.
        std::optional<DataSource> part;
        // The files of the folder not carried over, by path below it.
        std::set<QString> replaced;
        // The banks kept in their files.
        std::map<std::string, QString> keptBanks;
        bool catalogue = true;
    };
    // Only what changed since the folder was read or saved; the folder's source whole.
    SavePlan planChanges(const QString& target) const;
    static SavePlan planWhole(const QString& target);
    // Fills the new folder of a replacement of target with the source; the bank files written.
    std::map<std::string, QString> fillFolder(FolderReplacement& replacement, bool incremental);
    void afterSave(std::map<std::string, QString> bankFiles, bool incremental);

    DataSource source_;
    QString folder_;
    quint64 version_ = 0;
    SourceChanges changes_;
    // What changed since the source was read or saved; written by the next save.
    SourceChanges unsaved_;
    // Nothing for a source that has no folder yet.
    std::optional<SavedFiles> savedFiles_;
    QUndoStack undoStack_;
};

} // namespace examtrainer::bank
