// The floor of start-up and memory: a bare Qt program that shows one empty window of the start
// screen's size, and ends once it is painted and idle. With --text the window shows one line of
// text: the first text a program draws makes Qt read the system's font configuration, which the
// empty window never does before it ends. With --stay it stays up, titled, until it is ended:
// the window a compositor's report is watched for.

#include "support/QuietRaise.h"
#include "support/ReadyWhenIdle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    qInstallMessageHandler(examtrainer::bench::quietRaise);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(374, 569);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        new QLabel(QStringLiteral("Exam Trainer"), &window);
    if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) {
        window.setWindowTitle(QStringLiteral("Bare Qt window"));
        window.show();
        return QApplication::exec();
    }
    window.show();
    examtrainer::bench::ReadyWhenIdle ready([] { QApplication::quit(); });
    return QApplication::exec();
}
