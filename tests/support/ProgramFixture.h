#pragma once

#include "app/WindowRegistry.h"
#include "support/DataTree.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPictures.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedRandom.h"

#include <memory>
#include <string>

namespace examtrainer::testing {

// The whole program on the data tree of the moment, with its messages, printing and pictures
// recorded and its random numbers from Random.
template <typename Random> struct ProgramFixture {
    RecordingMessages messages;
    Random random;
    FixedScreen screen;
    RecordingPrinter printer;
    RecordingPictures pictures;
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    WindowRegistry windows{*state, HostServices{&messages, &random, &screen, &printer, &pictures}};
};

// A test already drawn and answered, in a data tree of its own, waiting for the registry to
// grade it: each slot is filled in with slot(), then openWindows() starts the registry on it.
struct GradedTestFixture {
    DataTree tree;
    RecordingMessages messages;
    FixedScreen screen;
    ScriptedRandom random;
    RecordingPictures pictures;
    std::unique_ptr<ExamState> state = std::make_unique<ExamState>();
    std::unique_ptr<WindowRegistry> windows;

    // Slot s holds Low question number of bank worth points, its key "a" shown at shown.
    void slot(int s, const std::string& bank, int number, const std::string& points,
              const std::string& shown) {
        const auto i = static_cast<std::size_t>(s);
        state->slotLevel[i] = "Low";
        state->slotPoints[i] = points;
        state->slotBank[i] = bank;
        state->slotQuestionNumber[i] = static_cast<int16_t>(number);
        state->slotKeyLetter[i] = "a";
        state->slotShownCorrectLetter[i] = shown;
    }
    void openWindows() {
        windows = std::make_unique<WindowRegistry>(*state, HostServices{.messages = &messages,
                                                                        .random = &random,
                                                                        .screen = &screen,
                                                                        .pictures = &pictures});
    }
};

} // namespace examtrainer::testing
