// The floor of start-up and memory: a bare Qt program that shows one empty window of the start
// screen's size, and ends once it is painted and idle.

#include "support/QuietRaise.h"
#include "support/ReadyWhenIdle.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    qInstallMessageHandler(examtrainer::bench::quietRaise);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(374, 569);
    window.show();
    examtrainer::bench::ReadyWhenIdle ready([] { QApplication::quit(); });
    return QApplication::exec();
}
