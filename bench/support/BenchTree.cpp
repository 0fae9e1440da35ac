/*
 * Builds the synthetic data tree the benchmarks draw tests from, below a given folder.
 * writeBenchTree writes three groups of twelve banks, one group per test size, through TreeWriter,
 * which places each data path below the folder. Each shape from growthShapes then gets a settings
 * file and a link file under its testName, and the category list, test list and disabled list
 * finish the tree. Every test is worth the same 75 points, so a question's points decide how many
 * questions a drawing gives. The links only ever name questions that writeBanks wrote.
 */
#include "BenchTree.h"

#include "platform/DataRoot.h"
#include "platform/TreeMap.h"
#include "textstore/TextCipher.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace examtrainer::bench {

namespace {

const char* const kSubjects[] = {"AirLaw",      "Meteorology",    "Navigation",  "Radio",
                                 "Performance", "Principles",     "Instruments", "HumanFactors",
                                 "Operations",  "FlightPlanning", "Systems",     "Communications"};
// Links go round the banks in kSubjects order, so link i names bank i % 12.
constexpr int kBanks = 12;
const char* const kLevels[] = {"High", "Medium", "Low"};
// Every test is worth 75 points (level code 5: 150 minutes); a question's points make the
// drawing give the test size.
const char* const kSettings = "Bench,30,40,30,5,75\r\n";

// Writes files below one folder, turning data paths into paths under it.
class TreeWriter {
public:
    explicit TreeWriter(std::string folder) : folder_(std::move(folder)) {}

    // Writes bytes at a data path ("C:\Com\...").
    void write(const std::string& dataPath, const std::string& bytes) {
        // The part of the data path below its root, with backslashes turned into '/', is joined to
        // the folder. Missing folders are made first, and an existing file is overwritten.
        std::string relative = tree::belowRoot(dataPath);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path path = std::filesystem::path(folder_) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream failed, and it throws so that the tree is never
        // left short of a file.
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    std::string folder_;
};

std::string pointsFor(int questions) {
    switch (questions) {
    case 10:
        return "7.5";
    case 50:
        return "1.5";
    case 100:
        return "0.75";
    }
    throw std::invalid_argument("no bank group for tests of " + std::to_string(questions));
}

std::string bankName(int bank, int questions) {
    return std::string(kSubjects[bank]) + "Q" + std::to_string(questions);
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Repeats the filler until the text reaches size, then cuts it to exactly size, so each text has a
// fixed length whatever its number.
std::string padded(std::string text, std::size_t size) {
    static const std::string filler =
        " Consider the situation described and choose the one answer that applies.";
    while (text.size() < size)
        text += filler;
    text.resize(size);
    return text;
}

// The questions of one bank group: as many per bank as the largest test set links.
void writeBanks(TreeWriter& writer, int questions) {
    // 1500 / 12 = 125 questions per bank, which is just enough: the 1500-link test's last link, i
    // = 1499, names question 1499 / 12 + 1 = 125.
    const int perBank = 1500 / kBanks;
    const std::string points = pointsFor(questions) + "\r\n";
    for (int b = 0; b < kBanks; ++b) {
        const std::string bank = bankName(b, questions);
        for (int n = 1; n <= perBank; ++n) {
            const auto number = static_cast<int16_t>(n);
            // Levels rotate with bank and number: bank 0, question 1 gets Medium, because (0 + 1)
            // % 3 = 1.
            writer.write(tree::bankFile(bank, tree::BankFile::Level, number),
                         std::string(kLevels[(b + n) % 3]) + "\r\n");
            writer.write(tree::bankFile(bank, tree::BankFile::Points, number), points);
            // Every fourth question has three answers. Its fourth answer is empty and its key
            // comes from the first three letters: question 4 gets 'b' (4 % 3 = 1), and question 5
            // also gets 'b' (5 % 4 = 1).
            const bool threeAnswers = n % 4 == 0;
            std::vector<std::string> plain = {
                padded("Question " + std::to_string(n) + " of " + bank + ":", 160),
                padded("First answer of question " + std::to_string(n), 48),
                padded("Second answer of question " + std::to_string(n), 52),
                padded("Third answer of question " + std::to_string(n), 44),
                threeAnswers ? std::string() : padded("Fourth answer", 40),
                std::string(1, "abcd"[n % (threeAnswers ? 3 : 4)])};
            // The results pages read one of these for every row they show.
            writer.write(tree::referenceFile(bank, number, tree::ReferenceFile::Area),
                         "\"Area of knowledge " + std::to_string(n % 40) + ", " + bank + "\"\r\n");
            // And the review of a row reads these.
            std::string comment = "\"Background to question " + std::to_string(n) + ".";
            // The comment text is padded to 601 characters before its closing quote and line end.
            comment = padded(comment, 601) + "\"\r\n";
            writer.write(tree::referenceFile(bank, number, tree::ReferenceFile::Comments), comment);
            writer.write(tree::referenceFile(bank, number, tree::ReferenceFile::Figures),
                         "fig" + std::to_string(n % 7) + "\r\n");
            writer.write(tree::referenceFile(bank, number, tree::ReferenceFile::AnswerFigures),
                         "ans" + std::to_string(n % 5) + "\r\n");
            // Each text is ciphered in place and written to the path at the same position, so
            // plain must list the texts in the order questionTextPaths gives their files.
            const auto paths = questionTextPaths(bank, number);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                textCipher(plain[i], kCipherKey);
                writer.write(paths[i], plain[i]);
            }
        }
    }
}

// One line per link: its number, the bank, the question within the bank and a 0. For example, link
// 14 (i = 13) of a 100-question test reads "14,MeteorologyQ100,2,0".
std::string linkFile(const TestShape& shape) {
    std::string file;
    for (int i = 0; i < shape.links; ++i) {
        std::string bank = bankName(i % kBanks, shape.questions);
        if (shape.otherCase)
            bank = lowerCase(bank);
        file +=
            std::to_string(i + 1) + "," + bank + "," + std::to_string(i / kBanks + 1) + ",0\r\n";
    }
    return file;
}

} // namespace

// Eight shapes pair every link count with every question count it exceeds, so 100 links pair only
// with 10 and 50. The headline pair is then added once more with the other letter case.
std::vector<TestShape> growthShapes() {
    std::vector<TestShape> shapes;
    for (int links : {100, 500, 1500}) {
        for (int questions : {10, 50, 100}) {
            if (links > questions)
                shapes.push_back({links, questions});
        }
    }
    shapes.push_back({1500, 100, true});
    return shapes;
}

// For example, {1500, 100, true} is named "L1500Q100Case".
std::string testName(const TestShape& shape) {
    std::string name = "L";
    name += std::to_string(shape.links);
    name += "Q";
    name += std::to_string(shape.questions);
    if (shape.otherCase)
        name += "Case";
    return name;
}

void writeBenchTree(const std::string& folder) {
    TreeWriter writer(folder);
    for (int questions : {10, 50, 100})
        writeBanks(writer, questions);

    std::string testList;
    for (const TestShape& shape : growthShapes()) {
        const std::string name = testName(shape);
        testList += name + "\r\n";
        writer.write(tree::testSettings(kCategory, name), kSettings);
        writer.write(tree::questionLinks(kCategory, name), linkFile(shape));
    }
    writer.write(tree::categoryList(), std::string(kCategory) + "\r\n");
    // The test list names every shape in growthShapes order, one per CRLF line.
    writer.write(tree::testList(kCategory), testList);

    // Questions no test links: the list is read and searched, and changes no drawing.
    std::string disabled;
    // Numbers 400 to 419 lie above the 125 questions each bank has, so no link can reach them.
    for (int k = 0; k < 20; ++k)
        disabled += std::to_string(400 + k) + "," + bankName(k % kBanks, 100) + "\r\n";
    writer.write(tree::disabledList(), disabled);
}

} // namespace examtrainer::bench
