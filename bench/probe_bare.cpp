// The floor of start-up and memory: a bare Qt program that shows one empty window of the start
// screen's size, and ends once it is painted and idle. With --text the window shows one line of
// text: the first text a program draws makes Qt read the system's font configuration, which the
// empty window never does before it ends.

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
    window.show();
    examtrainer::bench::ReadyWhenIdle ready([] { QApplication::quit(); });
    return QApplication::exec();
}
