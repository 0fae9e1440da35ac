/*
 * Keeps a stack of in-memory data file stores for each thread: each DataFileMemory installs itself
 * on construction and puts back the one it displaced on destruction, so find walks from the
 * innermost memory outward. Recording saves and restores the flag it sets in the same way.
 * Memories on one thread must therefore end in the reverse order of their start, and so must
 * recordings on one memory.
 */
#include "DataFileMemory.h"

namespace examtrainer {

namespace {
thread_local DataFileMemory* installed = nullptr;
}

DataFileMemory::DataFileMemory() : previous_(installed) {
    installed = this;
}

DataFileMemory::~DataFileMemory() {
    installed = previous_;
}

DataFileMemory::Recording::Recording(DataFileMemory& memory)
    : memory_(memory), previous_(memory.recording_) {
    memory_.recording_ = true;
}

DataFileMemory::Recording::~Recording() {
    memory_.recording_ = previous_;
}

const DataFileMemory::Kept* DataFileMemory::find(const std::string& dataPath) const {
    const auto found = files_.find(dataPath);
    if (found != files_.end())
        return &found->second;
    return previous_ ? previous_->find(dataPath) : nullptr;
}

void DataFileMemory::keep(const std::string& dataPath, std::string bytes) {
    // A later keep or keepFault for the same path replaces the earlier entry, so the newest bytes
    // or fault wins.
    files_[dataPath] = Kept{std::move(bytes), {}, false};
}

void DataFileMemory::keepFrom(const DataFileMemory& other, const std::string& dataPath) {
    if (const Kept* kept = other.find(dataPath))
        files_[dataPath] = *kept;
}

void DataFileMemory::keepFault(const std::string& dataPath, std::string fault) {
    files_[dataPath] = Kept{{}, std::move(fault), true};
}

DataFileMemory* installedDataFileMemory() {
    return installed;
}

} // namespace examtrainer
