#pragma once

// The source model and its checker by name alone, for the headers of the views that work on
// them.
namespace examtrainer::bank {
class SourceChecker;
class SourceModel;
} // namespace examtrainer::bank
