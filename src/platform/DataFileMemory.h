#pragma once

#include <string>
#include <unordered_map>

namespace examtrainer {

// Data files held in memory and served from there, in front of the data root, while the memory
// is installed on this thread. The bank checker reads a tree once and then draws each test set
// hundreds of times with the trainer's own generator, which asks for the same files at every
// drawing: served from here, they cost no further reading.
class DataFileMemory {
public:
    // What is kept for one data path: its bytes, or the sentence of the fault that kept it from
    // being read.
    struct Kept {
        std::string bytes;
        std::string fault;
        bool failed = false;
    };

    // Installs the memory for this thread until it is destroyed; memories nest, and a file the
    // innermost does not know is looked for in the ones around it.
    DataFileMemory();
    ~DataFileMemory();
    DataFileMemory(const DataFileMemory&) = delete;
    DataFileMemory& operator=(const DataFileMemory&) = delete;

    // While one lives, every data file read from the host (within the usual size limit) is kept,
    // and so is the fault of one that could not be read.
    class Recording {
    public:
        explicit Recording(DataFileMemory& memory);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        DataFileMemory& memory_;
        bool previous_;
    };

    // The memory then holds a whole tree: a path it does not know is a missing file, and the host
    // is never asked.
    void seal() { sealed_ = true; }
    bool sealed() const { return sealed_ || (previous_ && previous_->sealed()); }

    bool recording() const { return recording_; }
    // Nothing when neither this memory nor one around it knows the path: it is then read from
    // the host.
    const Kept* find(const std::string& dataPath) const;
    void keep(const std::string& dataPath, std::string bytes);
    // What other keeps for the path, if anything.
    void keepFrom(const DataFileMemory& other, const std::string& dataPath);
    void keepFault(const std::string& dataPath, std::string fault);

private:
    std::unordered_map<std::string, Kept> files_;
    bool recording_ = false;
    bool sealed_ = false;
    DataFileMemory* previous_;
};

// The memory installed on this thread, if any.
DataFileMemory* installedDataFileMemory();

} // namespace examtrainer
