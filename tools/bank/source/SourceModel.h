#pragma once

#include "DataSource.h"
#include "TreeFiles.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

    bool empty() const { return !everything && !catalogue && questions.empty() && figures.empty(); }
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
    // version-control folder) are kept. Throws BankError naming what cannot be written; the
    // folder is then as it was.
    void save();
    void saveAs(const QString& folder);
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

    DataSource source_;
    QString folder_;
    quint64 version_ = 0;
    SourceChanges changes_;
    QUndoStack undoStack_;
};

} // namespace examtrainer::bank
