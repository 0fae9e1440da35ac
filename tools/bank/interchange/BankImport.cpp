#include "BankImport.h"

#include "FigureFiles.h"
#include "FormatUnit.h"
#include "SourceModel.h"
#include "TreeBuilder.h"
#include "TreeCheck.h"
#include "TreeFiles.h"
#include "platform/AnsiText.h"
#include "platform/DataFile.h"
#include "platform/HostFiles.h"
#include "platform/TreeMap.h"
#include "review/FigureStore.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace examtrainer::bank {

namespace {

// A text as the trees store it, into out: bytes in the source's code page, CR LF between
// lines. Why the question cannot be taken when the code page cannot hold the text.
std::optional<QString> stored(const QString& text, const QString& what, CodePage page,
                              std::string& out) {
    const QString normal = text.normalized(QString::NormalizationForm_C);
    const std::optional<std::string> bytes = toAnsi(normal, page);
    if (!bytes)
        return QStringLiteral("its %1 holds the character %2, which %3 cannot store")
            .arg(what, characterName(*firstUnstorable(normal, page)), codePageName(page));
    out.clear();
    for (const char b : *bytes) {
        if (b == '\n')
            out += '\r';
        out += b;
    }
    return std::nullopt;
}

// A data file field cannot hold a straight double quote, so the area and background texts
// take the typographic ones, which the code page holds.
QString withoutStraightQuotes(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            out += text[i];
            continue;
        }
        const bool opening =
            i == 0 || text[i - 1].isSpace() || QStringLiteral("([{").contains(text[i - 1]);
        out += QChar(char16_t(opening ? 0x201C : 0x201D));
    }
    return out;
}

// The start of a JFIF file after its start-of-image marker: the application segment that the
// figure store expects at byte 2.
const QByteArray kJfifSegment("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
const QByteArray kJpegStart("\xFF\xD8\xFF", 3);

// Transparent parts of a picture over white, as the page they were drawn for shows them: JPEG
// has no transparency, and Qt would turn them black.
QImage onWhite(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(blend(qRed(line[x])), blend(qGreen(line[x])), blend(qBlue(line[x])));
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The trainer shows no figure file larger than the figure cap, and the check would refuse the
// whole import for it: only the question that shows the picture is left behind.
std::optional<QString> oversized(const ForeignPicture& picture, const QByteArray& stored) {
    if (static_cast<std::size_t>(stored.size()) <= tree::kFigureFileByteLimit)
        return std::nullopt;
    return QStringLiteral("its picture \"%1\" would make a figure file of %2 bytes, larger "
                          "than the %3 MiB the trainer shows")
        .arg(picture.fileName)
        .arg(stored.size())
        .arg(tree::kFigureFileByteLimit / (1024 * 1024));
}

// The picture as the figure store keeps it: a JPEG that starts FF D8 FF E0. A JPEG keeps its
// own bytes; one that starts with another segment (Exif) gets the JFIF segment put in front of
// it, which changes no pixel. Any other picture is converted. The figure goes into out; why
// the question cannot be taken when the picture cannot be stored.
std::optional<QString> storablePicture(const ForeignPicture& picture, std::string& out) {
    QByteArray bytes = picture.bytes;
    if (bytes.startsWith(kJpegStart)) {
        if (static_cast<unsigned char>(bytes[3]) != 0xE0)
            bytes = bytes.left(2) + kJfifSegment + bytes.mid(2);
        if (std::optional<QString> tooLarge = oversized(picture, bytes))
            return tooLarge;
        const FigureDecoding decoding = decodeFigure(bytes.toStdString());
        if (!decoding.shows)
            return QStringLiteral("its picture \"%1\" is a JPEG that cannot be read (%2)")
                .arg(picture.fileName, QString::fromStdString(decoding.complaint));
        out = bytes.toStdString();
        return std::nullopt;
    }
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return QStringLiteral("its file \"%1\" is not a picture the tool can read")
            .arg(picture.fileName);
    if (image.hasAlphaChannel())
        image = onWhite(image);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90) || !jpeg.startsWith(kJpegStart + '\xE0'))
        return QStringLiteral("its picture \"%1\" cannot be converted to JPEG")
            .arg(picture.fileName);
    if (std::optional<QString> tooLarge = oversized(picture, jpeg))
        return tooLarge;
    out = jpeg.toStdString();
    return std::nullopt;
}

// A figure name from the name of the picture's file: its stem, with what a file name on
// Windows or the code page cannot hold made "_".
QString figureStem(const QString& fileName, CodePage page) {
    QString stem = fileName.section(QLatin1Char('/'), -1).normalized(QString::NormalizationForm_C);
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        stem.truncate(dot);
    QString name;
    for (const QChar c : stem) {
        const bool unfit = c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c) ||
                           !toAnsi(QString(c), page);
        name += unfit ? QLatin1Char('_') : c;
    }
    name = name.left(80).trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("figure") : name;
}

// The stem, or the stem with "-2", "-3" ... when a name in taken (in lower case) has it.
QString unusedName(const QString& stem, const std::set<QString>& taken) {
    QString name = stem;
    for (int k = 2; taken.count(name.toLower()); ++k)
        name = stem + QStringLiteral("-%1").arg(k);
    return name;
}

// Names the figures of the imported questions in the source's figure store: a picture the
// store already holds keeps its name there, a new one takes the name of its file, made unique
// without regard to letter case, as the trees are authored on Windows.
class FigureNaming {
public:
    // The figures going are taken out of the store by the import: their names are free.
    FigureNaming(const std::map<std::string, FileContent>& figures,
                 const std::set<std::string>& going, CodePage page)
        : figures_(figures), going_(going), page_(page) {
        for (const auto& [name, content] : figures_) {
            if (!going_.count(name))
                taken_.insert(fromAnsi(name, page_).toLower());
        }
    }

    std::string name(const QString& fileName, const std::string& bytes) {
        // Only the pictures of the same size are read to compare: the store may hold hundreds
        // of megabytes. Their sizes are looked up once a picture comes.
        if (!sized_) {
            for (const auto& [known, content] : figures_) {
                if (!going_.count(known))
                    bySize_.emplace(content.size(), known);
            }
            sized_ = true;
        }
        const auto [first, last] = bySize_.equal_range(static_cast<qint64>(bytes.size()));
        for (auto known = first; known != last; ++known) {
            const auto added = added_.find(known->second);
            if ((added != added_.end() ? added->second : figures_.at(known->second).bytes()) ==
                bytes)
                return known->second;
        }
        const QString name = unusedName(figureStem(fileName, page_), taken_);
        const std::string ansi = *toAnsi(name, page_);
        taken_.insert(name.toLower());
        bySize_.emplace(static_cast<qint64>(bytes.size()), ansi);
        added_[ansi] = bytes;
        return ansi;
    }

    // The pictures the store does not hold yet, by the names given them.
    std::map<std::string, std::string>& added() { return added_; }

private:
    const std::map<std::string, FileContent>& figures_;
    const std::set<std::string>& going_;
    const CodePage page_;
    std::set<QString> taken_;
    std::multimap<qint64, std::string> bySize_;
    bool sized_ = false;
    std::map<std::string, std::string> added_;
};

// A question made ready for the bank, its figures converted but not yet named.
struct Converted {
    QuestionSource question;
    std::vector<std::pair<QString, std::string>> figures;
    std::vector<std::pair<QString, std::string>> answerFigures;
    bool levelGiven = false;
};

// The pictures of one figure list as the figure store keeps them, into converted; why the
// question cannot be taken when they cannot be.
std::optional<QString> storablePictures(const std::vector<ForeignPicture>& pictures,
                                        const char* where,
                                        std::vector<std::pair<QString, std::string>>& converted) {
    if (pictures.size() > tree::kFigureListFields)
        return QStringLiteral("its %1 shows %2 pictures; a figure list holds 11")
            .arg(QLatin1String(where))
            .arg(pictures.size());
    for (const ForeignPicture& picture : pictures) {
        std::string bytes;
        if (std::optional<QString> reason = storablePicture(picture, bytes))
            return reason;
        converted.emplace_back(picture.fileName, std::move(bytes));
    }
    return std::nullopt;
}

// The question made ready for the bank, into c; why it cannot be taken when it cannot.
std::optional<QString> convert(const ForeignQuestion& foreign, int16_t number,
                               const ImportRequest& request, CodePage page, Converted& c) {
    QuestionSource& q = c.question;
    q.number = number;
    if (foreign.text.trimmed().isEmpty())
        return QStringLiteral("it has no question text");
    if (std::optional<QString> reason =
            stored(foreign.text, QStringLiteral("question text"), page, q.question.emplace()))
        return reason;
    q.answers.emplace();
    for (std::size_t i = 0; i < foreign.answers.size(); ++i) {
        if (std::optional<QString> reason =
                stored(foreign.answers[i].text, QStringLiteral("answer %1").arg(char('a' + i)),
                       page, q.answers->emplace_back().emplace()))
            return reason;
    }
    q.key = std::string(1, static_cast<char>('a' + rightAnswer(foreign.answers)));

    if (foreign.points) {
        const std::optional<QString> points = pointsText(*foreign.points);
        if (!points)
            return QStringLiteral("it gives %1 points; a bank question gives a whole number "
                                  "of points from 1")
                .arg(*foreign.points);
        q.points = points->toStdString();
    } else {
        q.points = request.points.toStdString();
    }
    c.levelGiven = foreign.level || request.level;
    q.level = foreign.level.value_or(request.level.value_or(QString())).toStdString();
    if (foreign.area && !foreign.area->trimmed().isEmpty()) {
        if (std::optional<QString> reason =
                stored(withoutStraightQuotes(foreign.area->trimmed()),
                       QStringLiteral("area of knowledge"), page, q.area.emplace()))
            return reason;
    }
    if (std::optional<QString> reason =
            stored(withoutStraightQuotes(foreign.background.value_or(QString())),
                   QStringLiteral("background text"), page, q.comments.emplace()))
        return reason;
    if (std::optional<QString> reason = storablePictures(foreign.figures, "text", c.figures))
        return reason;
    return storablePictures(foreign.answerFigures, "background text and answers", c.answerFigures);
}

std::optional<FigureList> figureList(const std::vector<std::pair<QString, std::string>>& pictures,
                                     FigureNaming& naming) {
    if (pictures.empty())
        return std::nullopt;
    FigureList list;
    for (const auto& [fileName, bytes] : pictures)
        list.names.push_back(naming.name(fileName, bytes));
    return list;
}

std::set<std::string> figuresOf(const BankSource& bank) {
    std::set<std::string> names;
    for (const QuestionSource& q : bank.questions) {
        for (const std::optional<FigureList>& list : {q.figures, q.answerFigures}) {
            if (list)
                names.insert(list->names.begin(), list->names.end());
        }
    }
    return names;
}

// The part of a source in which importing bank can change what the check finds: the test sets
// that link the bank by its name in any letter case (the trainer finds a bank's folder whatever
// its case), the questions they link and the figures those show, the disabled list, and the bank
// itself. The rest of a school's source is not built or checked for an import.
DataSource touchedPart(const DataSource& source, const std::string& bank) {
    const CodePage page = codePageOf(source);
    const auto sameBank = [&](const std::string& name) {
        return fromAnsi(name, page).compare(fromAnsi(bank, page), Qt::CaseInsensitive) == 0;
    };
    DataSource part;
    part.codePage = source.codePage;
    part.disabled = source.disabled;
    std::set<std::pair<QString, int16_t>> linked;
    for (const CategorySource& category : source.categories) {
        if (!category.tests)
            continue;
        CategorySource touched{category.name, std::vector<TestSetSource>{}};
        for (const TestSetSource& test : *category.tests) {
            if (!test.links || std::none_of(test.links->begin(), test.links->end(),
                                            [&](const LinkRecord& l) { return sameBank(l.bank); }))
                continue;
            for (const LinkRecord& link : *test.links)
                linked.insert({fromAnsi(link.bank, page).toLower(), link.question});
            touched.tests->push_back(test);
        }
        if (!touched.tests->empty())
            part.categories.push_back(std::move(touched));
    }
    std::set<std::string> shown;
    for (const BankSource& whole : source.banks) {
        BankSource kept{whole.name, {}};
        for (const QuestionSource& q : whole.questions) {
            if (sameBank(whole.name) ||
                linked.count({fromAnsi(whole.name, page).toLower(), q.number}))
                kept.questions.push_back(q);
        }
        const std::set<std::string> figures = figuresOf(kept);
        shown.insert(figures.begin(), figures.end());
        if (!kept.questions.empty())
            part.banks.push_back(std::move(kept));
    }
    for (const std::string& name : shown) {
        if (const auto figure = source.figures.find(name); figure != source.figures.end())
            part.figures.insert(*figure);
    }
    return part;
}

QByteArray readInput(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw BankError(path.toStdString() + ": cannot be read");
    return file.readAll();
}

ForeignBank readForeign(const ImportRequest& request) {
    const QByteArray bytes = readInput(request.file);
    return formatUnit(request.format).read(bytes, request.file);
}

bool sameFinding(const Finding& a, const Finding& b) {
    return a.file == b.file && a.severity == b.severity && a.message == b.message;
}

// The findings as report lines, as check gives them but for the paths in the built tree; a
// sentence found in many files is given once, with the first file and how many more.
QStringList findingLines(const std::vector<Finding>& findings) {
    std::vector<std::pair<const Finding*, int>> groups;
    for (const Finding& finding : findings) {
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
            return group.first->severity == finding.severity &&
                   group.first->message == finding.message;
        });
        if (same == groups.end())
            groups.emplace_back(&finding, 0);
        else
            ++same->second;
    }
    QStringList lines;
    for (const auto& [finding, more] : groups) {
        const QString file =
            more == 0 ? finding->file
                      : QStringLiteral("%1 (and %2 more like it)").arg(finding->file).arg(more);
        lines << QStringLiteral("check: %1: %2: %3")
                     .arg(file,
                          QLatin1String(finding->severity == Severity::Error ? "error" : "warning"),
                          finding->message);
    }
    return lines;
}

TreeFiles treeFiles(const DataSource& source, const char* what) {
    try {
        return buildTreeFiles(source);
    } catch (const BankError& error) {
        throw BankError(std::string(what) + " cannot be built: " + error.what());
    }
}

QString builtTree(const DataSource& source, const QString& folder, const char* what) {
    const TreeFiles files = treeFiles(source, what);
    makeFolder(QFile::encodeName(folder).toStdString());
    writeFilesInto(files, folder, codePageOf(source));
    return folder;
}

// The import of the request into the source the model holds: checks the request against the
// source, converts and checks the bank and changes the model, one step a method.
class SourceImport {
public:
    SourceImport(const ImportRequest& request, SourceModel& model, ImportOutcome& outcome)
        : request_(request), model_(model), outcome_(outcome) {}

    // False when nothing is to be written. work is a folder for the check's trees.
    bool run(const QString& work) {
        openSource();
        const ForeignBank foreign = readForeign(request_);
        // Only the part the check needs of the source as it was is kept: a school's source holds
        // tens of thousands of texts.
        const DataSource touched = touchedPart(model_.source(), bankName_);
        const std::set<std::string> going = figuresGoing();
        FigureNaming naming(model_.source().figures, going, page_);
        convertQuestions(foreign, naming);
        if (bank_.questions.empty()) {
            outcome_.lines << QStringLiteral("%1: no question can be imported; nothing is written")
                                  .arg(request_.file);
            return false;
        }
        model_.beginStep(QStringLiteral("Import %1").arg(request_.file));
        for (const std::string& name : going)
            model_.setFigure(name, std::nullopt);
        model_.putBank(bank_, oldBank_, QString());
        for (auto& [name, bytes] : naming.added())
            model_.setFigure(name, FileContent(std::move(bytes)));
        model_.endStep();
        progress("Checking the import");
        if (addsErrors(touched, work)) {
            outcome_.lines << QStringLiteral("%1: the import would leave the errors above; "
                                             "nothing is written")
                                  .arg(request_.file);
            return false;
        }
        progress("Writing the source");
        return true;
    }

    // The line that says what was written, once it is.
    void written() {
        outcome_.written = true;
        outcome_.lines << QStringLiteral("%1: imported %2 into bank \"%3\" (%4/%5); skipped %6")
                              .arg(request_.file)
                              .arg(counted(static_cast<std::size_t>(outcome_.imported), "question",
                                           "questions"))
                              .arg(request_.bank, request_.source, model_.bankFile(bankName_))
                              .arg(outcome_.skipped);
    }

    void progress(const char* what) const {
        if (request_.progress)
            request_.progress(QString::fromLatin1(what), 0, 0);
    }

private:
    // The code page of the source and the bank's name in it, and the bank that is there already
    // under that name.
    void openSource() {
        const DataSource& source = model_.source();
        // A new source is in the code page asked for; an existing one keeps its own, which every
        // text already in it is written in.
        if (model_.folder().isEmpty()) {
            DataSource fresh;
            fresh.codePage = request_.codePage;
            model_.replaceSource(std::move(fresh), QStringLiteral("Code page"));
        } else if (request_.codePage && *request_.codePage != codePageOf(source)) {
            throw ImportUsageError(QStringLiteral("%1 holds texts in %2, not in %3; leave "
                                                  "--code-page out to import in its code page")
                                       .arg(request_.source, codePageName(codePageOf(source)),
                                            codePageName(*request_.codePage))
                                       .toStdString());
        }
        page_ = codePageOf(source);

        const std::optional<std::string> nameBytes = toAnsi(request_.bank, page_);
        if (!nameBytes)
            throw ImportUsageError(
                QStringLiteral("the bank name holds the character %1, which %2 "
                               "cannot store")
                    .arg(characterName(*firstUnstorable(request_.bank, page_)), codePageName(page_))
                    .toStdString());
        bankName_ = *nameBytes;
        try {
            checkedName(bankName_, "the bank name");
            checkedName(bankName_ + std::string(tree::kReferenceSuffix), "the bank name");
        } catch (const BankError& error) {
            throw ImportUsageError(error.what());
        }

        const auto existing =
            std::find_if(source.banks.begin(), source.banks.end(), [&](const BankSource& b) {
                return fromAnsi(b.name, page_).compare(request_.bank, Qt::CaseInsensitive) == 0;
            });
        if (existing == source.banks.end())
            return;
        if (!request_.replace)
            throw BankError(QStringLiteral("%1 already holds the bank \"%2\" (%3): give "
                                           "--replace to replace it")
                                .arg(request_.source, fromAnsi(existing->name, page_),
                                     model_.bankFile(existing->name))
                                .toStdString());
        oldBank_ = static_cast<int>(existing - source.banks.begin());
    }

    // The figures that only the bank the import replaces shows: they go with it.
    std::set<std::string> figuresGoing() const {
        if (!oldBank_)
            return {};
        const std::vector<BankSource>& banks = model_.source().banks;
        const BankSource& old = banks[static_cast<std::size_t>(*oldBank_)];
        std::set<std::string> othersShow;
        for (const BankSource& bank : banks) {
            if (bank.name != old.name) {
                const std::set<std::string> shown = figuresOf(bank);
                othersShow.insert(shown.begin(), shown.end());
            }
        }
        std::set<std::string> going;
        for (const std::string& name : figuresOf(old)) {
            if (!othersShow.count(name) && model_.source().figures.count(name))
                going.insert(name);
        }
        return going;
    }

    // The file's questions into the new bank, numbered in file order; a line in file order for
    // each question skipped or with something left out.
    void convertQuestions(const ForeignBank& foreign, FigureNaming& naming) {
        struct Line {
            int ordinal;
            QString text;
        };
        std::vector<Line> fileLines;
        const auto label = [&](int ordinal, int line, const QString& title) {
            return malformed(request_.file, line, questionLabel(ordinal, title, QString()));
        };
        for (const SkippedQuestion& s : foreign.skipped)
            fileLines.push_back({s.ordinal, label(s.ordinal, s.line, s.title) +
                                                QStringLiteral(": skipped: ") + s.reason});

        bank_.name = bankName_;
        QStringList unleveled;
        int skipped = static_cast<int>(foreign.skipped.size());
        for (const ForeignQuestion& q : foreign.questions) {
            const QString name = label(q.ordinal, q.line, q.title.isEmpty() ? q.text : q.title);
            Converted c;
            const std::optional<QString> reason =
                bank_.questions.size() >= 32767
                    ? QStringLiteral("a bank holds at most 32767 questions")
                    : convert(q, static_cast<int16_t>(bank_.questions.size() + 1), request_, page_,
                              c);
            if (reason) {
                fileLines.push_back({q.ordinal, name + QStringLiteral(": skipped: ") + *reason});
                ++skipped;
                continue;
            }
            c.question.figures = figureList(c.figures, naming);
            c.question.answerFigures = figureList(c.answerFigures, naming);
            if (!c.levelGiven)
                unleveled << name;
            bank_.questions.push_back(std::move(c.question));
            for (const QString& part : q.leftOut)
                fileLines.push_back({q.ordinal, name + QStringLiteral(": left out: ") + part});
        }
        if (!unleveled.isEmpty())
            throw ImportUsageError(
                QStringLiteral("%1 %2 no level (%3): give --level High, Medium or "
                               "Low")
                    .arg(unleveled.size())
                    .arg(QLatin1String(unleveled.size() == 1 ? "question names" : "questions name"))
                    .arg(unleveled.first())
                    .toStdString());
        std::stable_sort(fileLines.begin(), fileLines.end(),
                         [](const Line& a, const Line& b) { return a.ordinal < b.ordinal; });

        outcome_.imported = static_cast<int>(bank_.questions.size());
        outcome_.skipped = skipped;
        for (const Line& line : fileLines)
            outcome_.lines << line.text;
    }

    // What the trainer would meet: the new bank as though a test set linked it, and whatever
    // the import changes for the whole source: test sets that link the bank's name already,
    // links prepared before the bank, the disabled list, and with --replace the bank that was
    // there. A fault the source had before the import is its author's to mend and refuses
    // nothing; it is only counted, so that a source that does not pass check says why. The
    // findings the import adds become lines; true when an error is among them.
    bool addsErrors(const DataSource& touched, const QString& work) {
        // The bank alone is checked in memory; the test sets that link it are built and checked
        // beside the source, with the questions they link.
        const DataSource& source = model_.source();
        DataSource alone;
        alone.codePage = source.codePage;
        alone.banks.push_back(bank_);
        for (const std::string& name : figuresOf(bank_))
            alone.figures.insert(*source.figures.find(name));
        std::vector<int16_t> numbers;
        for (const QuestionSource& q : bank_.questions)
            numbers.push_back(q.number);
        std::vector<Finding> findings =
            checkQuestions(treeFiles(alone, "the imported bank"), bankName_, numbers).findings();
        std::size_t oldErrors = 0;
        std::size_t oldWarnings = 0;
        if (!touched.categories.empty()) {
            const QString afterTree =
                builtTree(touchedPart(source, bankName_), work + QStringLiteral("/after"),
                          "the source with the imported bank");
            const QString beforeTree =
                builtTree(touched, work + QStringLiteral("/before"), "the source");
            const std::vector<Finding> old = testSetFindings(beforeTree);
            for (const Finding& finding : testSetFindings(afterTree)) {
                const auto in = [&](const std::vector<Finding>& list) {
                    return std::any_of(list.begin(), list.end(),
                                       [&](const Finding& f) { return sameFinding(f, finding); });
                };
                if (in(findings))
                    continue;
                if (in(old))
                    ++(finding.severity == Severity::Error ? oldErrors : oldWarnings);
                else
                    findings.push_back(finding);
            }
        }
        outcome_.lines << findingLines(findings);
        if (oldErrors + oldWarnings > 0)
            outcome_.lines << QStringLiteral("check: the test sets that link the bank had %1 and "
                                             "%2 before the import, which it leaves as they were "
                                             "(examtrainer-bank check on the built tree lists "
                                             "them)")
                                  .arg(counted(oldErrors, "error", "errors"),
                                       counted(oldWarnings, "warning", "warnings"));
        return std::any_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.severity == Severity::Error; });
    }

    // What the check finds in the test sets of a part of the source, built as a tree.
    static std::vector<Finding> testSetFindings(const QString& tree) {
        CheckOptions options;
        options.drawings = 50;
        // The disabled list is checked against every test set's links, which the part checked
        // here does not hold all of; an import changes nothing of what is found there.
        const QString disabledList =
            QString::fromStdString(tree::belowRoot(tree::disabledList())).replace('\\', '/');
        std::vector<Finding> all = checkTree(tree, options).findings();
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const Finding& f) { return f.file == disabledList; }),
                  all.end());
        return all;
    }

    const ImportRequest& request_;
    SourceModel& model_;
    ImportOutcome& outcome_;
    CodePage page_{};
    std::string bankName_;
    // Where the bank the import replaces stands among the source's banks, when it replaces one.
    std::optional<int> oldBank_;
    BankSource bank_;
};

} // namespace

std::optional<QString> pointsText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 1 || value > 32767 || value != std::floor(value))
        return std::nullopt;
    return QString::number(static_cast<int>(value));
}

ImportOutcome importBank(const ImportRequest& request) {
    // What a stopped import left beside the source is finished or removed before the source is
    // read: a source caught between the two renames of a swap is put back first.
    ImportOutcome outcome;
    SourceModel model;
    SourceImport import(request, model, outcome);
    import.progress("Reading the source");
    if (model.update(request.source, [&](const QString& work) { return import.run(work); }))
        import.written();
    return outcome;
}

std::string storedFigure(const QString& fileName, const QByteArray& bytes) {
    std::string stored;
    if (const std::optional<QString> reason = storablePicture({fileName, bytes}, stored))
        throw BankError(reason->toStdString());
    return stored;
}

std::string figureNameFor(const std::map<std::string, FileContent>& figures,
                          const QString& fileName, const std::string& bytes, CodePage page) {
    std::set<QString> taken;
    for (const auto& [name, stored] : figures) {
        // Only a picture of the same size is read to compare: the store may be large.
        if (stored.size() == static_cast<qint64>(bytes.size()) && stored.bytes() == bytes)
            return name;
        taken.insert(fromAnsi(name, page).toLower());
    }
    return *toAnsi(unusedName(figureStem(fileName, page), taken), page);
}

} // namespace examtrainer::bank
