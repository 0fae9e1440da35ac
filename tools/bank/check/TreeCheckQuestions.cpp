// The files of each question a drawing can reach: level, points, texts and references.
#include "TreeChecker.h"

namespace examtrainer::bank::checking {

// Memoises each question by bank and number. The first call locates and reads the level and points
// files and reports their faults. Later calls return the stored entry, so a question linked by
// several records or test sets is checked and reported once.
const QuestionInfo& TreeChecker::question(const std::string& bank, int16_t number) {
    const QuestionKey key{bank, number};
    if (const auto known = questions_.find(key); known != questions_.end())
        return known->second;
    // The entry is stored before anything is read, so a question found missing below is also
    // remembered, with exists left false, and is not looked up again.
    QuestionInfo& info = questions_[key];
    const std::string levelPath = tree::bankFile(bank, tree::BankFile::Level, number);
    const std::string pointsPath = tree::bankFile(bank, tree::BankFile::Points, number);
    const bool levelFile = locate(levelPath) == Presence::Present;
    const bool pointsFile = locate(pointsPath) == Presence::Present;
    // One present file is enough to count the question as existing. The read of the absent partner
    // below then carries the fault, rather than the link being called a missing question.
    info.exists = levelFile || pointsFile;
    if (!info.exists)
        return info;
    const QString failing =
        QStringLiteral(" Every test that links this question shows %1.").arg(kNotPrepared);
    const DataFileMemory::Recording recording(memory_);
    try {
        // The level and points are read in separate try blocks, so a failed level read does not
        // hide a points fault. A failed read leaves its optional empty, and checkLinkedQuestions
        // treats that as an unreadable question.
        info.level = readQuestionLevel(bank, number);
        checkLevel(*info.level, where(levelPath));
    } catch (const DataError& error) {
        report_.error(where(levelPath), problemOf(error) + failing);
    }
    try {
        info.points = readQuestionPoints(bank, number);
        checkPoints(*info.points, where(pointsPath));
    } catch (const DataError& error) {
        report_.error(where(pointsPath), problemOf(error) + failing);
    }
    return info;
}

// Only the exact texts High, Medium and Low pass. For example "medium" gets the letter-case
// warning, and "Top" or "2" falls through to the last warning.
void TreeChecker::checkLevel(const std::string& level, const QString& file) {
    if (level == "High" || level == "Medium" || level == "Low")
        return;
    // An empty level is tested before the case-insensitive loop, because its consequence is
    // different: it stops later questions from counting too, not just this one.
    if (level.empty()) {
        report_.warning(file, QStringLiteral("The level is empty, so the question is never "
                                             "drawn, and neither it nor any question linked "
                                             "after it counts as available."));
        return;
    }
    for (const char* known : {"High", "Medium", "Low"}) {
        if (q(level).compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
            report_.warning(file, QStringLiteral("The level %1 differs from \"%2\" in letter "
                                                 "case, which matters: the question is never "
                                                 "drawn, and its points count as Low.")
                                      .arg(inQuotes(level), QLatin1String(known)));
            return;
        }
    }
    report_.warning(file, QStringLiteral("The level %1 is not \"High\", \"Medium\" or \"Low\", "
                                         "so the question is never drawn, and its points "
                                         "count as Low.")
                              .arg(inQuotes(level)));
}

// Unparseable points are an error because a drawing of the question fails. Parseable but odd
// values are only warned about: "0", "-3" and "2.5" each warn, while "4" passes silently.
void TreeChecker::checkPoints(const std::string& points, const QString& file) {
    const std::optional<double> value = strictNumber(points);
    if (!value)
        report_.error(file, QStringLiteral("The points %1 are not a number, so a test that "
                                           "draws this question fails: the trainer shows %2.")
                                .arg(inQuotes(points), kNotPrepared));
    else if (*value <= 0 || *value != std::floor(*value))
        report_.warning(
            file,
            QStringLiteral("The points %1 are not a whole number above 0.").arg(inQuotes(points)));
}

// The texts, references and figures of a question that a drawing can reach.
void TreeChecker::checkQuestionFiles(const std::string& bank, int16_t number) {
    // insert returns false in second for a pair already in filesChecked_. A question reached from
    // several pools or test sets therefore has its texts and references checked once.
    if (!filesChecked_.insert({bank, number}).second)
        return;
    checkTexts(bank, number);
    checkReferences(bank, number);
}

// The six paths are used as: 0 the question, 1 to 4 answers a to d, 5 the key. A text that cannot
// be read or deciphered stays an empty optional, and the checks below skip it because its fault is
// already reported.
void TreeChecker::checkTexts(const std::string& bank, int16_t number) {
    const std::array<std::string, 6> paths = questionTextPaths(bank, number);
    std::array<std::optional<std::string>, 6> texts;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        // The result is ignored; the call is made for its letter-case reports. A missing file is
        // reported by the read that follows.
        locate(paths[k]);
        try {
            std::string text = readWholeFile(paths[k]);
            textCipher(text, kCipherKey);
            texts[k] = std::move(text);
        } catch (const DataError& error) {
            report_.error(where(paths[k]),
                          problemOf(error) + QStringLiteral(" A test that draws this question "
                                                            "fails as its exam opens, with %1.")
                                                 .arg(kNotPrepared));
        }
    }
    const std::optional<std::string>& question = texts[0];
    if (question && question->empty())
        report_.error(where(paths[0]),
                      QStringLiteral("The question file is empty: in a test that draws this "
                                     "question, its texts and those of every later question "
                                     "stay enciphered."));
    const auto answerEmpty = [&](std::size_t k) { return texts[k] && texts[k]->empty(); };
    // Answers a and b (indices 1 and 2) are always required. Answer d may be empty, which gives a
    // three-answer question.
    for (std::size_t k : {1u, 2u}) {
        if (answerEmpty(k))
            report_.error(where(paths[k]),
                          QStringLiteral("Answer %1 is empty: a question needs three or four "
                                         "answers.")
                              .arg(QLatin1Char(static_cast<char>('a' + k - 1))));
    }
    // An empty c is reported one of two ways, depending on whether d still holds text. Each is one
    // error on c's file.
    if (answerEmpty(3)) {
        if (texts[4] && !texts[4]->empty())
            report_.error(where(paths[3]),
                          QStringLiteral("Answer c is empty while answer d is not: the exam "
                                         "shows four answers with c) disabled."));
        else
            report_.error(where(paths[3]), QStringLiteral("Answer c is empty: a question "
                                                          "needs three or four answers."));
    }
    const std::optional<std::string>& key = texts[5];
    // An unreadable key was reported in the loop above, so nothing more can be said about it here.
    if (!key)
        return;
    if (key->empty()) {
        report_.error(where(paths[5]),
                      QStringLiteral("The key file is empty: in a test that draws this "
                                     "question, no correct answer is placed for it or for any "
                                     "later question."));
    } else if (key->size() != 1 || (*key)[0] < 'a' || (*key)[0] > 'd') {
        report_.error(where(paths[5]),
                      QStringLiteral("The key %1 is not exactly one of \"a\", \"b\", \"c\" or "
                                     "\"d\", so the exam and the review show the answers in "
                                     "the wrong places.")
                          .arg(inQuotes(*key)));
    } else if (answerEmpty(static_cast<std::size_t>((*key)[0] - 'a') + 1)) {
        report_.error(where(paths[5]),
                      QStringLiteral("The key \"%1\" names answer %1, which is empty.")
                          .arg(QLatin1Char((*key)[0])));
    }
}

void TreeChecker::checkReferences(const std::string& bank, int16_t number) {
    // The second argument picks the severity: Area faults are warnings and Comments faults are
    // errors. The two figure lists are checked by checkFigureList.
    checkReferenceText(tree::referenceFile(bank, number, tree::ReferenceFile::Area), false);
    checkReferenceText(tree::referenceFile(bank, number, tree::ReferenceFile::Comments), true);
    checkFigureList(tree::referenceFile(bank, number, tree::ReferenceFile::Figures));
    checkFigureList(tree::referenceFile(bank, number, tree::ReferenceFile::AnswerFigures));
}

// Area.txt (optional: the results show an empty cell) or Comments.txt (required: without
// it the review refuses the question). Only the first field of either is ever shown.
void TreeChecker::checkReferenceText(const std::string& path, bool comments) {
    const QString consequence =
        comments ? QStringLiteral(" The review refuses this question with %1.").arg(kNoReference)
                 : QStringLiteral(" The results show no area of knowledge for this question.");
    // Every fault found in this function goes through this lambda. It picks the severity from
    // comments and appends the consequence chosen above.
    const auto fault = [&](const QString& file, const QString& problem) {
        report_.add(comments ? Severity::Error : Severity::Warning, file, problem + consequence);
    };
    // Missing and outside the data root are both reported as a missing file.
    if (locate(path) != Presence::Present) {
        fault(where(path), QStringLiteral("The file is missing."));
        return;
    }
    std::string bytes;
    std::string text;
    try {
        bytes = readDataFile(path);
        // Only the first field is parsed, since that is all that is ever shown. A read or parse
        // failure ends the checks for this file.
        text = FieldReader(bytes, path).next();
    } catch (const DataError& error) {
        fault(where(path), problemOf(error));
        return;
    }
    if (text.empty())
        report_.warning(where(path), comments ? QStringLiteral("The background text is empty.")
                                              : QStringLiteral("The area of knowledge is "
                                                               "empty."));
    // cutOfFirstField says why the first field ended early, if it did. Both cuts show the user a
    // truncated text, quoted in the warning so the author can see what survives.
    switch (cutOfFirstField(bytes)) {
    case Cut::Comma:
        report_.warning(where(path), QStringLiteral("The text is cut at a comma outside "
                                                    "quotes: only %1 is shown. Put the text "
                                                    "in double quotes.")
                                         .arg(inQuotes(text)));
        break;
    case Cut::LineEnd:
        report_.warning(where(path), QStringLiteral("The text runs over more than one line "
                                                    "outside quotes: only its first line, %1, "
                                                    "is shown. Put the text in double quotes.")
                                         .arg(inQuotes(text)));
        break;
    case Cut::None:
        break;
    }
}

} // namespace examtrainer::bank::checking
