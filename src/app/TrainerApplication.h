#pragma once

#include "platform/FigurePictures.h"
#include "platform/HostServices.h"
#include "platform/QtHostServices.h"
#include "platform/QtPrinter.h"
#include "platform/RandomSource.h"

#include <memory>

namespace examtrainer {

// Sets up the running application as every run of the trainer has it: its name and version, the
// desktop entry and window icon its windows carry, the one dialog font, and that only "End" ends
// the program. Called once the QApplication exists.
void configureTrainerApplication();

// The host services of a real run: modal message boxes, the clock-seeded random source, the
// screen, the default printer (or the PDF that EXAMTRAINER_PRINT_TO_PDF names) and Qt's JPEG
// decoder for the figures.
class TrainerServices {
public:
    HostServices services() { return {&messages_, &random_, &screen_, &printer_, &pictures_}; }

private:
    QtMessageService messages_;
    ClockSeededRandom random_;
    QtScreenMeasure screen_;
    QtPrinter printer_;
    QtFigurePictures pictures_;
};

class ExamState;
class WindowRegistry;

// One run of the trainer: its exam state, the host services of a real run and the windows, the
// start screen not opened yet. Made once the application is configured.
class TrainerRun {
public:
    TrainerRun();
    ~TrainerRun();
    TrainerRun(const TrainerRun&) = delete;
    TrainerRun& operator=(const TrainerRun&) = delete;

    ExamState& state() { return *state_; }
    WindowRegistry& windows() { return *windows_; }

private:
    // Its tables hold every slot of a test: too large for the stack.
    std::unique_ptr<ExamState> state_;
    TrainerServices services_;
    std::unique_ptr<WindowRegistry> windows_;
};

} // namespace examtrainer
