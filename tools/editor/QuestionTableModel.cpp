/*
 * Keeps one row per question of every bank, in bank order, for a table view, with texts decoded
 * and case-folded ahead of time for display and filtering. rebuild refills every row when the
 * model resets or its banks or questions change. One question's change refills just its row, and
 * the checker's findings change only the findings column. firstRow_ keeps each bank's first row,
 * so rowOf finds a question's row by addition. Source bytes become characters through 256-entry
 * tables, which each thread builds for the code page being edited.
 */
#include "QuestionTableModel.h"

#include "StoredText.h"

#include <QApplication>
#include <QStyle>
#include <array>
#include <thread>

namespace examtrainer::editor {

namespace {

// Appends text folded to one letter case. Fifteen thousand questions are folded whenever a
// source is opened: letters of ASCII are lowered in place, and only the others go through the
// Unicode tables.
void appendFolded(QString& out, const QString& text) {
    // Resizing once and writing through the data pointer avoids any growth while folding. Each
    // input character gives exactly one output character. An ASCII capital moves up by 32, so 'Q'
    // (0x51) becomes 'q' (0x71).
    const qsizetype start = out.size();
    out.resize(start + text.size());
    QChar* to = out.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *to++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        else
            *to++ = c.toCaseFolded();
    }
}

} // namespace

QString QuestionTableModel::folded(const QString& text) {
    QString out;
    appendFolded(out, text);
    return out;
}

QuestionTableModel::QuestionTableModel(bank::SourceModel& model, bank::SourceChecker& checker,
                                       QObject* parent)
    : QAbstractTableModel(parent), model_(model), checker_(checker) {
    rebuild();
    connect(&model_, &bank::SourceModel::reset, this, &QuestionTableModel::rebuild);
    connect(&model_, &bank::SourceModel::banksChanged, this, &QuestionTableModel::rebuild);
    connect(&model_, &bank::SourceModel::questionsChanged, this, &QuestionTableModel::rebuild);
    // An edit to one question refills only its row and signals all of that row's columns. A
    // question for which rowOf finds no row is ignored.
    connect(&model_, &bank::SourceModel::questionChanged, this, [this](int bank, int question) {
        const int r = rowOf(bank, question);
        if (r < 0)
            return;
        fill(rows_[static_cast<std::size_t>(r)], bank, question);
        emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
    });
    connect(&checker_, &bank::SourceChecker::findingsChanged, this,
            &QuestionTableModel::updateFindings);
}

// Each bank's first row is recorded before its questions are listed. Banks of 3 and 5 questions
// give firstRow_ {0, 3} and 8 places.
void QuestionTableModel::rebuild() {
    beginResetModel();
    rows_.clear();
    firstRow_.clear();
    const bank::DataSource& source = model_.source();
    std::vector<std::pair<int, int>> places;
    for (std::size_t b = 0; b < source.banks.size(); ++b) {
        firstRow_.push_back(static_cast<int>(places.size()));
        for (std::size_t q = 0; q < source.banks[b].questions.size(); ++q)
            places.emplace_back(static_cast<int>(b), static_cast<int>(q));
    }
    // rows_ is sized before any thread starts, so each thread writes only its own range and none
    // resizes the vector.
    rows_.resize(places.size());
    // A school's whole bank is fifteen thousand rows to fill when it is opened; they are filled
    // on two threads, each reading the source and writing rows of its own.
    const auto fillRows = [&](std::size_t from, std::size_t to) {
        for (std::size_t r = from; r < to; ++r)
            fill(rows_[r], places[r].first, places[r].second);
    };
    // With 15000 rows, rows 7500 to 14999 are filled on the other thread and 0 to 7499 here. join
    // waits for both before views are told of the reset.
    if (places.size() < 2000) {
        fillRows(0, places.size());
    } else {
        const std::size_t half = places.size() / 2;
        std::thread other(fillRows, half, places.size());
        fillRows(0, half);
        other.join();
    }
    endResetModel();
}

namespace {

// How each byte of the source's code page shows, and how the filter compares it: a table made
// once for a fill of the whole list, so that fifteen thousand questions are decoded and folded
// byte by byte, without a text made in between.
struct ByteTable {
    std::array<QChar, 256> shown;
    std::array<QChar, 256> folded;
};

// Being thread_local, each filling thread builds and keeps its own table, with nothing shared
// between threads. The table is remade when editedCodePage() differs from the page it was made
// for. Each byte is decoded on its own, and only the first character is kept; a byte that decodes
// to nothing maps to a null QChar.
const ByteTable& byteTable() {
    static thread_local CodePage page = CodePage::Western;
    static thread_local std::optional<ByteTable> table;
    if (!table || page != editedCodePage()) {
        ByteTable made;
        for (int b = 0; b < 256; ++b) {
            const QString c = shownText(std::string(1, static_cast<char>(b)));
            made.shown[static_cast<std::size_t>(b)] = c.isEmpty() ? QChar() : c[0];
            const QString folded = QuestionTableModel::folded(c);
            made.folded[static_cast<std::size_t>(b)] = folded.isEmpty() ? QChar() : folded[0];
        }
        table = made;
        page = editedCodePage();
    }
    return *table;
}

// Each byte gives exactly one character. Casting to unsigned char makes bytes above 127 index 128
// to 255 rather than going negative.
void appendBytes(QString& out, const std::string& bytes, const std::array<QChar, 256>& map) {
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(bytes.size()));
    QChar* to = out.data() + start;
    for (const char b : bytes)
        *to++ = map[static_cast<unsigned char>(b)];
}

// The static empty string gives a missing text a reference that outlives the call.
const std::string& textOf(const std::optional<std::string>& text) {
    static const std::string none;
    return text ? *text : none;
}

} // namespace

void QuestionTableModel::fill(Row& row, int bank, int question) const {
    // The bank and question indexes are used unchecked, so they must be in range.
    const bank::BankSource& b = model_.source().banks[static_cast<std::size_t>(bank)];
    const bank::QuestionSource& q = b.questions[static_cast<std::size_t>(question)];
    const ByteTable& table = byteTable();
    row.bank = bank;
    row.index = question;
    row.bankName = shownText(b.name);
    row.number = q.number;
    row.level = shownText(textOf(q.level));
    row.points = shownText(textOf(q.points));
    bool ok = false;
    // Points that do not parse as a number give -1: " 2.5 " gives 2.5, "" gives -1.
    row.pointsValue = row.points.trimmed().toDouble(&ok);
    if (!ok)
        row.pointsValue = -1;
    row.area = shownText(textOf(q.area));
    row.figures = static_cast<int>(bank::SourceModel::figuresShownBy(q).size());
    const std::optional<bank::Severity> worst = checker_.worstFor({b.name, q.number});
    // 0 means no finding, 1 the worst is below an error, 2 an error.
    row.findings = !worst ? 0 : *worst == bank::Severity::Error ? 2 : 1;

    const std::string& text = textOf(q.question);
    // The question, the comments, each answer with its newline, and 8 spare characters; reserving
    // them lets the appends below run without reallocation.
    std::size_t length = text.size() + textOf(q.comments).size() + 8;
    if (q.answers) {
        for (const std::optional<std::string>& answer : *q.answers)
            length += textOf(answer).size() + 1;
    }
    row.searchable.clear();
    row.searchable.reserve(static_cast<qsizetype>(length));
    // The question, each answer after a newline, then the comments after a newline, all folded, so
    // one search covers every text of the question.
    appendBytes(row.searchable, text, table.folded);
    if (q.answers) {
        for (const std::optional<std::string>& answer : *q.answers) {
            row.searchable += QLatin1Char('\n');
            appendBytes(row.searchable, textOf(answer), table.folded);
        }
    }
    row.searchable += QLatin1Char('\n');
    appendBytes(row.searchable, textOf(q.comments), table.folded);
    row.areaFolded = folded(row.area);
    // The table shows one line of a question; the form shows all of it.
    row.question.clear();
    row.question.reserve(static_cast<qsizetype>(std::min<std::size_t>(text.size(), 300)));
    // Carriage returns are dropped and line feeds become spaces, up to 300 characters: "A\r\nB"
    // shows as "A B".
    for (std::size_t i = 0; i < text.size() && row.question.size() < 300; ++i) {
        const char c = text[i];
        if (c != '\r')
            row.question += c == '\n' ? QChar(u' ') : table.shown[static_cast<unsigned char>(c)];
    }
}

// Rows whose findings changed are tracked from the first to the last, and one dataChanged covers
// that span of the findings column, unchanged rows between included. Rows of a bank that no longer
// exists are skipped.
void QuestionTableModel::updateFindings() {
    int first = -1;
    int last = -1;
    const bank::DataSource& source = model_.source();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        if (static_cast<std::size_t>(row.bank) >= source.banks.size())
            continue;
        const std::optional<bank::Severity> worst =
            checker_.worstFor({source.banks[static_cast<std::size_t>(row.bank)].name, row.number});
        const int findings = !worst ? 0 : *worst == bank::Severity::Error ? 2 : 1;
        if (findings == row.findings)
            continue;
        row.findings = findings;
        if (first < 0)
            first = static_cast<int>(r);
        last = static_cast<int>(r);
    }
    if (first >= 0)
        emit dataChanged(index(first, FindingsColumn), index(last, FindingsColumn));
}

int QuestionTableModel::rowOf(int bank, int question) const {
    if (bank < 0 || bank >= static_cast<int>(firstRow_.size()))
        return -1;
    // A question index past its bank's end would land in the next bank, so the row's bank is
    // checked. With firstRow_ {0, 3}, bank 0 question 4 gives row 4, which belongs to bank 1, so
    // -1 is returned.
    const int r = firstRow_[static_cast<std::size_t>(bank)] + question;
    if (question < 0 || r >= static_cast<int>(rows_.size()) ||
        rows_[static_cast<std::size_t>(r)].bank != bank)
        return -1;
    return r;
}

int QuestionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuestionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case BankColumn:
            return r.bankName;
        case NumberColumn:
            return int(r.number);
        case LevelColumn:
            return r.level;
        case PointsColumn:
            return r.points;
        case AreaColumn:
            return r.area;
        case FiguresColumn:
            // Zero figures shows an empty cell rather than "0".
            return r.figures == 0 ? QVariant() : QVariant(r.figures);
        case QuestionColumn:
            return r.question;
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == FindingsColumn && r.findings > 0)
        return QApplication::style()->standardIcon(r.findings == 2 ? QStyle::SP_MessageBoxCritical
                                                                   : QStyle::SP_MessageBoxWarning);
    if (role == Qt::ToolTipRole && index.column() == FindingsColumn && r.findings > 0)
        return r.findings == 2 ? tr("The checker found an error in this question")
                               : tr("The checker has a warning about this question");
    // Accessible text is given even without a finding, as an empty string.
    if (role == Qt::AccessibleTextRole && index.column() == FindingsColumn)
        return r.findings == 2 ? tr("error") : r.findings == 1 ? tr("warning") : QString();
    return {};
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers have text; rows have no header labels.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case BankColumn:
        return tr("Bank");
    case NumberColumn:
        return tr("No.");
    case LevelColumn:
        return tr("Level");
    case PointsColumn:
        return tr("Points");
    case AreaColumn:
        return tr("Area");
    case FiguresColumn:
        return tr("Figures");
    case FindingsColumn:
        return tr("!");
    case QuestionColumn:
        return tr("Question");
    default:
        return {};
    }
}

} // namespace examtrainer::editor
