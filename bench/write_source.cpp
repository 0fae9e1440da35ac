// Writes the readable source of a school's whole bank for the bank tool's benchmarks, or a Moodle
// XML file of generated questions to import:
//
//   write_source SOURCE PARTS [FIGURE_KIB]   1/PARTS of the whole bank into the folder SOURCE
//   write_source --moodle FILE COUNT         COUNT questions into the Moodle XML file FILE
//
// The whole bank is the size of the public ATPL syllabus: 14 banks of 1,072 questions (15,008),
// 3,000 figures of FIGURE_KIB KiB each (120: 352 MiB in all) and 42 test sets of 300 to 1,500
// links. A part of it has the same shape with a PARTSth of the questions, figures and test sets.

#include "DataSource.h"
#include "SourceJson.h"
#include "TreeFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

using namespace examtrainer::bank;

namespace {

constexpr int kBanks = 14;
constexpr int kQuestionsPerBank = 1072;
constexpr int kFigures = 3000;
constexpr int kTestSets = 42;
const char* const kLevels[] = {"High", "Medium", "Low"};

std::string sentence(const char* start, int n, int words) {
    static const char* const kWords[] = {"aircraft",  "altitude",    "pressure", "runway",
                                         "clearance", "heading",     "airspace", "visibility",
                                         "frequency", "transponder", "cloud",    "wind"};
    std::string text = std::string(start) + " " + std::to_string(n);
    for (int w = 0; w < words; ++w)
        text += std::string(" ") + kWords[(n * 7 + w * 3) % 12];
    return text;
}

// A small real JPEG made as large as asked with comment segments of its own number, so that
// every figure is a picture of its own that decodes as fast as a small one.
std::string figure(int n, int kib) {
    static const QByteArray picture = [] {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return bytes;
    }();
    // After the start of image and the JFIF segment.
    const int jfifEnd = 4 + ((static_cast<unsigned char>(picture[4]) << 8) |
                             static_cast<unsigned char>(picture[5]));
    std::string bytes(picture.constData(), static_cast<std::size_t>(jfifEnd));
    std::size_t padding = static_cast<std::size_t>(kib) * 1024;
    const std::string fill = "figure " + std::to_string(n) + " ";
    while (padding > 0) {
        const std::size_t part = std::min<std::size_t>(padding, 60000);
        bytes += "\xFF\xFE";
        bytes += static_cast<char>(((part + 2) >> 8) & 0xFF);
        bytes += static_cast<char>((part + 2) & 0xFF);
        for (std::size_t i = 0; i < part; ++i)
            bytes += fill[i % fill.size()];
        padding -= part;
    }
    bytes.append(picture.constData() + jfifEnd, static_cast<std::size_t>(picture.size() - jfifEnd));
    return bytes;
}

DataSource wholeBank(int parts, int figureKib) {
    DataSource source;
    const int perBank = kQuestionsPerBank / parts;
    const int figures = kFigures / parts;
    int figureNumber = 0;
    for (int b = 0; b < kBanks; ++b) {
        BankSource bank;
        bank.name = "Subject" + std::to_string(b + 1);
        for (int n = 1; n <= perBank; ++n) {
            QuestionSource q;
            q.number = static_cast<int16_t>(n);
            q.level = kLevels[n % 3];
            q.points = std::to_string(1 + n % 3);
            q.question = sentence("Question", n, 20) + "?";
            q.answers = std::vector<std::optional<std::string>>{
                sentence("First", n, 5), sentence("Second", n, 5), sentence("Third", n, 5),
                sentence("Fourth", n, 5)};
            q.key = std::string(1, static_cast<char>('a' + n % 4));
            q.area = "Area " + std::to_string(n % 40);
            q.comments = sentence("Background", n, 50);
            // Every fifth question shows a figure, until the figures run out.
            if (n % 5 == 0 && figureNumber < figures)
                q.figures = FigureList{{"fig" + std::to_string(++figureNumber)}, false};
            bank.questions.push_back(std::move(q));
        }
        source.banks.push_back(std::move(bank));
    }
    for (int f = 1; f <= figureNumber; ++f)
        source.figures["fig" + std::to_string(f)] = figure(f, figureKib);

    // Test sets of 300 to 1,500 links, each over the questions of a run of banks.
    CategorySource category{"ATPL", std::vector<TestSetSource>{}};
    const int tests = (kTestSets + parts - 1) / parts;
    for (int t = 0; t < tests; ++t) {
        TestSetSource test;
        test.name = "Test " + std::to_string(t + 1);
        test.settings = std::array<std::string, 6>{"T" + std::to_string(t + 1), "30", "40", "30",
                                                   std::to_string(1 + t % 6),   "75"};
        test.links.emplace();
        const int links = 300 + (t * 300) % 1500;
        for (int k = 0; k < links; ++k) {
            const int at = t * 97 + k;
            const int bank = (t + at / perBank) % kBanks;
            test.links->push_back({static_cast<int16_t>(k + 1), source.banks[bank].name,
                                   static_cast<int16_t>(1 + at % perBank), 0});
        }
        category.tests->push_back(std::move(test));
    }
    source.categories.push_back(std::move(category));
    source.disabled = std::vector<DisabledRecord>{{3, "Subject1"}, {7, "Subject2"}};
    return source;
}

QByteArray moodle(int count) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int n = 1; n <= count; ++n) {
        const QByteArray k = QByteArray::number(n);
        const auto text = [&](const char* start, int words) {
            return QByteArray::fromStdString(sentence(start, n, words));
        };
        out += "<question type=\"multichoice\"><name><text>Q" + k +
               "</text></name><questiontext format=\"html\"><text><![CDATA[<p>" +
               text("Question", 20) +
               "?</p>]]></text></questiontext><generalfeedback format=\"html\"><text>" +
               text("Background", 50) + "</text></generalfeedback><defaultgrade>" +
               QByteArray::number(1 + n % 3) + "</defaultgrade><single>true</single>";
        for (int a = 0; a < 4; ++a)
            out += "<answer fraction=\"" + QByteArray(a == n % 4 ? "100" : "0") + "\"><text>" +
                   text("Answer", 5) + "</text></answer>";
        out += "<tags><tag><text>" + QByteArray(kLevels[n % 3]) + "</text></tag></tags>" +
               "</question>\n";
    }
    return out + "</quiz>\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        if (argc == 4 && std::string(argv[1]) == "--moodle") {
            QFile file(QString::fromLocal8Bit(argv[2]));
            const QByteArray bytes = moodle(std::atoi(argv[3]));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
            return 0;
        }
        if (argc == 3 || argc == 4) {
            const int parts = std::atoi(argv[2]);
            const int kib = argc == 4 ? std::atoi(argv[3]) : 120;
            if (parts < 1 || kib < 1)
                throw std::runtime_error("PARTS and FIGURE_KIB are whole numbers from 1");
            writeSource(wholeBank(parts, kib), QString::fromLocal8Bit(argv[1]));
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_source: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s SOURCE PARTS [FIGURE_KIB] | --moodle FILE COUNT\n", argv[0]);
    return 2;
}
