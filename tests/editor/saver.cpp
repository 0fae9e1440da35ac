// Saves a source folder over and over, each time with a change, for the test that kills the
// editor's saving at random moments: "saved N" follows each save on standard output.
//
//   saver SOURCE

#include "SourceModel.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    examtrainer::bank::SourceModel model;
    model.open(QString::fromLocal8Bit(argv[1]));
    for (int n = 1;; ++n) {
        examtrainer::bank::QuestionSource q = model.question(0, 0);
        q.question = "Saved " + std::to_string(n);
        model.setQuestion(0, 0, q, QStringLiteral("Change"));
        // A figure of its own each time, so that every save writes a large file too.
        model.setFigure("saved",
                        std::string("\xFF\xD8\xFF\xE0", 4) + std::string(1 << 20, char(n)));
        model.save();
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
